// A control without a window, as the scanner tests use it: the model members work, the
// window-only members give their defaults, and errors are raised by name.
#include <gtest/gtest.h>

#include "controls/listview/result_list_adapter.h"
#include "controls/listview/uc_hyper_list_ng.h"

namespace delmo::controls {
namespace {

// Drives the control with no window created, so that rows, ticks, icons and sorting have to work
// from the model alone. Columns are added before the rows whose cells need them, and members that
// would ask a window are expected to return fixed defaults. Sorting is checked for numbers, dates
// and words, and the last test writes through the adapter's engine::ResultList interface and reads
// the same rows back from both sides.
TEST(StandaloneList, ItemMembersWorkWithoutAWindow) {
  ucHyperListNG list;
  std::vector<std::pair<std::wstring, int32_t>> errors;
  list.eHErrCond = [&](const std::wstring& r, int32_t e) { errors.emplace_back(r, e); };
  list.ListMode(2);
  for (const wchar_t* c : {L"Name", L"Path", L"Size", L"Status"}) list.ColumnAdd(list.ColumnCount(), c, 100);
  EXPECT_EQ(list.ColumnCount(), 4);
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(list.ItemAdd(i, L"", L"Virus" + std::to_wstring(i), 2, 0));
    EXPECT_TRUE(list.SubItemsAdd(i, 1, L"C:\\f" + std::to_wstring(i)));
  }
  // Four columns have the indexes 0 to 3, so 4 is refused. The refusal is only the false result;
  // the log compared at the end has no entry for it.
  EXPECT_FALSE(list.SubItemsAdd(0, 4, L"x"));
  list.ItemIcon(1, 7);
  list.ItemGhosted(2, true);
  EXPECT_EQ(list.count(), 3);
  EXPECT_EQ(list.SubItemText(1, 1), L"C:\\f1");
  EXPECT_EQ(list.ItemIcon(1), 7);
  EXPECT_TRUE(list.ItemGhosted(2));
  list.CheckAll();  // "FIX All" without a window
  EXPECT_TRUE(list.Checked(0) && list.Checked(1) && list.Checked(2));
  list.UnCheckAll();
  EXPECT_FALSE(list.Checked(1));
  EXPECT_FALSE(list.ItemSelected(0));
  EXPECT_EQ(list.ItemTopIndex(), 0);
  EXPECT_EQ(list.HitTestItem(), -1);
  // The stored text is "Virus1", so the search ignores case.
  EXPECT_EQ(list.Find(L"virus1"), 1);
  // Three different names leave nothing to remove, and that still counts as success.
  EXPECT_TRUE(list.RemoveDuplicates());
  EXPECT_EQ(list.count(), 3);
  EXPECT_TRUE(list.ItemRemove(0));
  // Removal does not keep the row order: Virus0 goes, Virus2 takes index 0 and Virus1 stays at 1.
  // An index kept from before a removal may name another row.
  EXPECT_EQ(list.ItemText(0), L"Virus2");  // the last row moved into the gap
  list.SubItemIcon(5, 1, 3);
  // Two rows are left, so row 5 is out of range and is reported with code 9 under the member's
  // name.
  EXPECT_EQ(errors, (std::vector<std::pair<std::wstring, int32_t>>{{L"SubItemIcon", 9}}));
}

TEST(StandaloneList, SortDetectsTypesThroughTheUserLocale) {
  ucHyperListNG list;
  list.ListMode(2);
  list.ColumnAdd(0, L"Value", 100, 0, -1, 3);
  list.ItemsSorted(true);
  for (const wchar_t* t : {L"10", L"9", L"100", L"-2.5"}) list.ItemAdd(static_cast<int32_t>(list.count()), L"", t, 0, 0);
  EXPECT_EQ(list.DetectColumnType(0), 2);
  ASSERT_TRUE(list.Sort_Control(1, 0));
  EXPECT_EQ(list.ItemText(0), L"-2.5");
  // As text "9" would come last, after "10" and "100"; by value the order is -2.5, 9, 10, 100.
  EXPECT_EQ(list.ItemText(3), L"100");

  ucHyperListNG dates;
  dates.ListMode(2);
  dates.ColumnAdd(0, L"When", 100, 0, -1, 1);
  dates.ItemsSorted(true);
  for (const wchar_t* t : {L"2024-01-01 18:00:00", L"2024-01-02 06:00:00", L"2024-01-01 06:00:00"})
    dates.ItemAdd(static_cast<int32_t>(dates.count()), L"", t, 0, 0);
  // These texts have the same order as plain strings, so the sort result alone would not show that
  // they were recognised as dates.
  EXPECT_EQ(dates.DetectColumnType(0), 1);
  ASSERT_TRUE(dates.Sort_Control(1, 0));  // times past noon stay on their day
  EXPECT_EQ(dates.ItemText(0), L"2024-01-01 06:00:00");
  // 18:00 is three quarters of a day; rounded to whole days it would count as 2 January.
  EXPECT_EQ(dates.ItemText(1), L"2024-01-01 18:00:00");
  EXPECT_EQ(dates.ItemText(2), L"2024-01-02 06:00:00");

  ucHyperListNG words;
  words.ListMode(2);
  words.ColumnAdd(0, L"Name", 100);
  words.ItemsSorted(true);
  words.InsensitiveSort(true);
  for (const wchar_t* t : {L"b", L"A", L"a", L"B"}) words.ItemAdd(static_cast<int32_t>(words.count()), L"", t, 0, 0);
  ASSERT_TRUE(words.Sort_Control(1, 0));
  // Texts that differ only in case count as equal and keep the order in which they were added: A
  // before a, b before B.
  EXPECT_EQ(words.ItemText(0) + words.ItemText(1) + words.ItemText(2) + words.ItemText(3), L"AabB");
}

TEST(StandaloneList, ScannersWriteThroughTheResultListView) {
  ucHyperListNG list;
  list.ListMode(2);
  for (const wchar_t* c : {L"Name", L"Path", L"Size", L"Status"}) list.ColumnAdd(list.ColumnCount(), c, 100);
  ResultListAdapter results(list);
  // The writes below go through the interface, while the first row and its tick are set on the
  // control directly, so both must share one set of rows.
  engine::ResultList& rows = results;
  list.ItemAdd(0, L"", L"first", 2, 0);
  list.Checked(0, true);
  rows.ItemAdd(rows.count(), L"", L"Virus", 3, 0);  // adding keeps the earlier tick
  rows.SubItemsAdd(1, 1, std::wstring(300, L'p'));
  rows.SetSubItemText(1, 3, L"Wait to Normalize");
  rows.SetItemGhosted(1, true);
  rows.SetItemIcon(1, 12);
  EXPECT_EQ(rows.count(), 2);
  EXPECT_TRUE(list.Checked(0));
  // A text of 300 characters, longer than MAX_PATH (260), must come back whole.
  EXPECT_EQ(rows.SubItemText(1, 1).size(), 300u);
  EXPECT_EQ(rows.SubItemText(1, 3), L"Wait to Normalize");
  EXPECT_TRUE(rows.ItemGhosted(1));
  EXPECT_EQ(rows.ItemIcon(1), 12);
  EXPECT_EQ(rows.ItemText(1), L"Virus");
}

}  // namespace
}  // namespace delmo::controls
