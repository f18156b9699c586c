// The three stores, check and ghost states across row changes, and error results.
#include <gtest/gtest.h>

#include "controls/listview/core/list_model.h"
#include "controls/listview/core/store_alias.h"

namespace delmo::controls {
namespace {

// Runs each TEST_P once on the Objects store and once on the Records store, so a behaviour has to
// hold in both unless a test branches on GetParam.
class ModelTest : public ::testing::TestWithParam<ListMode> {
 protected:
  void SetUp() override {
    model.SetMode(GetParam());
    // Index 99 lies past the end on each call, and the tests count on three columns resulting: sub
    // items 1 and 2 are valid and 3 is refused.
    for (const wchar_t* name : {L"Name", L"Path", L"Size"}) model.InsertColumn(99, Column{name});
  }
  // Rows r0..r(n-1) with sub texts "rX.c".
  void AddRows(int n) {
    // The end is worked out once, before the loop, because Count grows with each add and a bound
    // read again would never be reached. Starting at Count makes a second call go on with the next
    // name, such as r4 after r0 to r3.
    for (int i = model.Count(), end = model.Count() + n; i < end; ++i) {
      const std::wstring r = L"r" + std::to_wstring(i);
      model.ItemAdd(i, L"", r, i, 0);
      model.SubItemsAdd(i, 1, r + L".1");
      model.SubItemsAdd(i, 2, r + L".2");
    }
  }
  std::vector<std::wstring> Texts() const {
    std::vector<std::wstring> t;
    for (int p = 0; p < model.Count(); ++p) t.push_back(model.ItemText(p));
    return t;
  }
  std::vector<bool> Ticks() const {
    std::vector<bool> t;
    for (int p = 0; p < model.Count(); ++p) t.push_back(model.Checked(p));
    return t;
  }
  ListModel model;
};

TEST_P(ModelTest, StoresWholeTextsIconsAndSubItems) {
  AddRows(3);
  ASSERT_EQ(model.Count(), 3);
  for (int i = 0; i < 3; ++i) {
    const std::wstring r = L"r" + std::to_wstring(i);
    EXPECT_EQ(model.ItemText(i), r);
    EXPECT_EQ(model.SubItemText(i, 1), r + L".1");
    EXPECT_EQ(model.SubItemText(i, 2), r + L".2");
    EXPECT_EQ(model.ItemIcon(i), i);
  }
  const std::wstring longPath(300, L'x');
  ASSERT_TRUE(model.SetSubItemText(1, 1, longPath).ok());
  EXPECT_EQ(model.SubItemText(1, 1), longPath);  // no cut at 255
  ASSERT_TRUE(model.SetItemIcon(2, 14).ok());
  EXPECT_EQ(model.ItemIcon(2), 14);
  EXPECT_EQ(*model.TextRef(0, 2), L"r0.2");
}

TEST_P(ModelTest, OutOfRangeGivesDefaultsAndErrorNine) {
  AddRows(2);
  EXPECT_EQ(model.ItemText(5), L"");
  EXPECT_EQ(model.ItemIcon(-1), -1);
  EXPECT_EQ(model.SubItemText(0, 7), L"");
  // All six calls run while the list is being built, before the first check. With two rows, index
  // 2 is the first one past the end. The Texts comparison further down shows that none of them
  // changed a row.
  for (Outcome o : {model.SetItemText(2, L"x"), model.SetItemIcon(-1, 1),
                    model.SetItemGhosted(9, true), model.ItemRemove(2), model.ItemRemove(-1),
                    model.SubItemsAdd(3, 1, L"x")}) {
    EXPECT_EQ(o.status, Outcome::Status::Failed);
    EXPECT_EQ(o.err, kErrSubscript);
  }
  // Here the row is valid and only the column is wrong, which gives Refused rather than Failed.
  EXPECT_EQ(model.SubItemsAdd(0, 3, L"x").status, Outcome::Status::Refused);  // column >= count
  EXPECT_EQ(Texts(), (std::vector<std::wstring>{L"r0", L"r1"}));
  model.SetChecked(7, true);  // ignored
  EXPECT_FALSE(model.ToggleItemCheck(7));
}

TEST_P(ModelTest, TicksSurviveAddsAndMoveWithRemoves) {
  AddRows(4);
  model.SetChecked(1, true);
  model.SetChecked(3, true);
  AddRows(1);  // appending keeps the ticks
  EXPECT_EQ(Ticks(), (std::vector<bool>{false, true, false, true, false}));
  model.ItemAdd(0, L"", L"new", 0, 0);  // an insert shifts them with their rows
  EXPECT_EQ(Texts(), (std::vector<std::wstring>{L"new", L"r0", L"r1", L"r2", L"r3", L"r4"}));
  EXPECT_EQ(Ticks(), (std::vector<bool>{false, false, true, false, true, false}));

  // Before this, r1 at 2 and r3 at 4 are ticked. The Objects store closes the gap, so r3 and its
  // tick slide to 3. The Records store fills slot 2 with the last row, r4, so r3 stays at 4. Code
  // that holds row indexes across a removal must allow for both.
  ASSERT_TRUE(model.ItemRemove(2).ok());  // removes r1 (ticked)
  if (GetParam() == ListMode::Objects) {
    EXPECT_EQ(Texts(), (std::vector<std::wstring>{L"new", L"r0", L"r2", L"r3", L"r4"}));
    EXPECT_EQ(Ticks(), (std::vector<bool>{false, false, false, true, false}));
  } else {  // the last row moves into the gap with its tick and sub items
    EXPECT_EQ(Texts(), (std::vector<std::wstring>{L"new", L"r0", L"r4", L"r2", L"r3"}));
    EXPECT_EQ(Ticks(), (std::vector<bool>{false, false, false, false, true}));
    EXPECT_EQ(model.SubItemText(2, 2), L"r4.2");
  }
}

TEST_P(ModelTest, MoveCarriesTickAndGhost) {
  AddRows(6);
  model.SetChecked(4, true);
  ASSERT_TRUE(model.SetItemGhosted(4, true).ok());
  // The target is the row's final position: r4 lands at 1 and r1 to r3 each go one place down, so
  // position 4 now holds r3, without a tick. Moving 1 to 4 is the exact inverse.
  ASSERT_TRUE(model.MoveStructItems(4, 1).ok());
  EXPECT_EQ(Texts(), (std::vector<std::wstring>{L"r0", L"r4", L"r1", L"r2", L"r3", L"r5"}));
  EXPECT_TRUE(model.Checked(1));
  EXPECT_TRUE(model.ItemGhosted(1));
  EXPECT_FALSE(model.Checked(4));
  ASSERT_TRUE(model.MoveStructItems(1, 4).ok());
  EXPECT_EQ(Texts(), (std::vector<std::wstring>{L"r0", L"r1", L"r2", L"r3", L"r4", L"r5"}));
  EXPECT_TRUE(model.Checked(4));
  EXPECT_EQ(model.SubItemText(4, 1), L"r4.1");
  // Six rows allow targets 0 to 5, so the count itself is not accepted as a way to move to the
  // end.
  EXPECT_EQ(model.MoveStructItems(1, 6).err, kErrSubscript);
}

TEST_P(ModelTest, RemoveDuplicatesKeepsFirstOccurrencesAndTheirTicks) {
  PlainTextRules rules;
  for (const wchar_t* t : {L"a", L"B", L"A", L"c", L"b", L"a"}) model.ItemAdd(model.Count(), L"", t, 0, 0);
  model.SetChecked(1, true);  // B
  model.SetChecked(4, true);  // b, a duplicate
  // The return value is the number of rows left. Three of six go here, so either reading would
  // fit; KeysStayWithTheirRows settles it, where five rows lose one and the result is 4.
  EXPECT_EQ(model.RemoveDuplicates(rules), 3);
  std::vector<std::wstring> texts = Texts();
  // Sorting first means the test fixes which rows stay, not their order. The comparison is binary,
  // so B comes before a.
  std::sort(texts.begin(), texts.end());
  EXPECT_EQ(texts, (std::vector<std::wstring>{L"B", L"a", L"c"}));
  // Only B may be ticked: the tick of the dropped b must neither survive on another row nor pass
  // to B's neighbours.
  for (int p = 0; p < 3; ++p) EXPECT_EQ(model.Checked(p), model.ItemText(p) == L"B");
}

// The host's key of a row (a scan keeps what FIX acts on there) follows the row through every
// change, in both stores.
TEST_P(ModelTest, KeysStayWithTheirRows) {
  PlainTextRules rules;
  // The key is derived from the text, so a row whose key and text were moved separately shows up
  // as a mismatch at any position.
  const auto keyed = [&](int at, const std::wstring& text) { model.ItemAdd(at, L"key of " + text, text, 0, 0); };
  for (const wchar_t* t : {L"a", L"b", L"c", L"b", L"b"}) keyed(model.Count(), t);
  keyed(0, L"first");  // an insert
  // Removes the first b. Objects is left with first, a, c, b, b and Records with first, a, b, c,
  // b, so the move and the duplicate removal that follow start from different orders.
  ASSERT_TRUE(model.ItemRemove(2).ok());
  ASSERT_TRUE(model.MoveStructItems(0, 2).ok());
  EXPECT_EQ(model.RemoveDuplicates(rules), 4);
  ASSERT_EQ(model.Count(), 4);
  for (int p = 0; p < model.Count(); ++p) EXPECT_EQ(model.ItemKey(p), L"key of " + model.ItemText(p)) << p;
  model.SetItemsSorted(true);
  ASSERT_TRUE(model.Sort(2, 0, 0, false, rules).ok());  // read through the sort map
  for (int p = 0; p < model.Count(); ++p) EXPECT_EQ(model.ItemKey(p), L"key of " + model.ItemText(p)) << p;
  EXPECT_EQ(model.ItemKey(model.Count()), L"");
  model.ClearList();
  // Reuses row 0 after the clear, where a key left over from the old first row would show.
  keyed(0, L"new");
  EXPECT_EQ(model.ItemKey(0), L"key of new");
}

TEST_P(ModelTest, ClearListThenAddShowsOnlyNewRows) {
  PlainTextRules rules;
  AddRows(4);
  model.SetItemsSorted(true);
  // Tag 0 makes the column sort as text, so descending order puts r3 first and a real map exists
  // for ClearList to drop.
  model.ColumnAt(0)->tag = 0;
  ASSERT_TRUE(model.Sort(2, 0, 0, false, rules).ok());
  EXPECT_EQ(model.ItemText(0), L"r3");
  model.ClearList();
  EXPECT_EQ(model.Count(), 0);
  EXPECT_FALSE(model.Sorted());
  model.ItemAdd(0, L"", L"fresh", 3, 0);
  EXPECT_EQ(Texts(), (std::vector<std::wstring>{L"fresh"}));
  EXPECT_EQ(model.SubItemText(0, 1), L"");  // no sub texts of the old row 0
  EXPECT_FALSE(model.Checked(0));
}

TEST_P(ModelTest, SortedPositionsMapForGetsAndLets) {
  PlainTextRules rules;
  for (const wchar_t* t : {L"b", L"c", L"a"}) model.ItemAdd(model.Count(), L"", t, 0, 0);
  model.SetItemsSorted(true);
  ASSERT_TRUE(model.Sort(1, 0, 0, false, rules).ok());
  EXPECT_EQ(Texts(), (std::vector<std::wstring>{L"a", L"b", L"c"}));
  // Position 0 maps to data row 2, so the write must land there. The new text does not rebuild the
  // map, and the row keeps its position.
  ASSERT_TRUE(model.SetItemText(0, L"a2").ok());  // Let and Get of one position hit one row
  EXPECT_EQ(model.ItemText(0), L"a2");
  EXPECT_EQ(model.DataRow(0), 2);
  model.SetChecked(0, true);
  // Checked and SetChecked take a display position, IsItemChecked a data row. Mixing them up goes
  // unnoticed until the list is sorted.
  EXPECT_TRUE(model.IsItemChecked(2));  // data row
  // Even an append drops the map, since the new row has no place in it. Position 0 goes back to
  // store row 0, which is b.
  model.ItemAdd(model.Count(), L"", L"0", 0, 0);  // rows change: store order again
  EXPECT_FALSE(model.Sorted());
  EXPECT_EQ(model.ItemText(0), L"b");
}

TEST_P(ModelTest, CountListenerSeesEveryChange) {
  std::vector<int32_t> seen;
  model.SetCountListener([&](int32_t n) { seen.push_back(n); });
  AddRows(2);
  ASSERT_TRUE(model.ItemRemove(0).ok());
  model.ClearList();
  // One call per change of the count: adding sub items in AddRows reports nothing, and clearing
  // the last row reports a single 0.
  EXPECT_EQ(seen, (std::vector<int32_t>{1, 2, 1, 0}));
}

INSTANTIATE_TEST_SUITE_P(Stores, ModelTest,
                         ::testing::Values(ListMode::Objects, ListMode::Records),
                         [](const auto& info) {
                           return info.param == ListMode::Objects ? "Objects" : "Records";
                         });

TEST(ModelIndirect, HostSuppliesRowsAndNothingIsStored) {
  ListModel model;
  model.SetMode(ListMode::Indirect);
  // The callback fills text and image through its reference parameters each time a cell is read;
  // ItemAdd only raises the count and its text and icon arguments are dropped.
  model.SetIndirect([](int32_t row, int32_t sub, uint32_t, std::wstring& text, int32_t& image) {
    text = L"row" + std::to_wstring(row) + L"." + std::to_wstring(sub);
    image = row + 10;
  });
  model.InsertColumn(0, Column{L"A"});
  model.ItemAdd(0, L"", L"ignored", 1, 0);
  model.ItemAdd(1, L"", L"ignored", 1, 0);
  EXPECT_EQ(model.Count(), 2);
  EXPECT_EQ(model.ItemText(1), L"row1.0");
  EXPECT_EQ(model.ItemIcon(0), 10);
  EXPECT_TRUE(model.ItemRemove(0).ok());
  EXPECT_EQ(model.Count(), 2);  // the host holds the rows
}

TEST(ModelInitList, DimensionsSpareSlotsWithoutCount) {
  ListModel model;
  model.SetMode(ListMode::Records);
  // The argument is an upper bound, not a size: 5 gives slots 0 to 5, six in all, while Count
  // stays 0 until rows are added. Without a second argument the sub texts stay undimensioned.
  ASSERT_TRUE(model.InitList(5).ok());
  EXPECT_EQ(model.Count(), 0);
  EXPECT_EQ(model.Records()->texts.Size(), 6u);
  EXPECT_FALSE(model.Records()->subs.At(0)->texts.Dimensioned());
  ASSERT_TRUE(model.InitList(2, 3).ok());
  EXPECT_EQ(model.Records()->subs.At(2)->texts.Upper(), 3);
  EXPECT_EQ(model.InitList(-1).err, kErrSubscript);
}

TEST(StoreAliases, ViewsFollowTheStoreUntilCut) {
  ListModel model;
  model.SetMode(ListMode::Records);
  StoreAliases aliases(model);
  // Taken before the store exists, this view tests false now and becomes valid once ItemAdd
  // creates the store, because a view looks its store up through the alias instead of keeping a
  // pointer.
  const StoreView<RecordStore> early = aliases.Records();
  EXPECT_FALSE(early);  // no record store yet
  model.ItemAdd(0, L"", L"a", 0, 0);
  const StoreView<RecordStore> copy = aliases.Records();
  ASSERT_TRUE(early);
  EXPECT_EQ(*copy.get()->texts.At(0), L"a");
  const StoreView<ListModel::ItemStore> items = aliases.Items();
  EXPECT_EQ(aliases.Count(), 2u);  // one alias per store, however many views

  model.EraseItemStore();  // the store goes: the view reads nothing, never freed memory
  EXPECT_FALSE(copy);
  // A new store under the same alias brings the old view back to life, now reading b.
  model.ItemAdd(0, L"", L"b", 0, 0);
  EXPECT_EQ(*copy.get()->texts.At(0), L"b");

  EXPECT_FALSE(aliases.Cut(L"m_cListItem"));
  // Cutting an alias is final for the views made from it, early and copy alike, though the record
  // store itself still exists. The item view has its own alias and stays valid until CutAll.
  EXPECT_TRUE(aliases.Cut(StoreAliases::kRecordsKey));
  EXPECT_FALSE(early);
  EXPECT_FALSE(copy);
  ASSERT_TRUE(items);
  aliases.CutAll();
  EXPECT_FALSE(items);
  EXPECT_EQ(aliases.Count(), 0u);
}

TEST(ListItem, RowObjectRules) {
  clsListItem item;
  EXPECT_EQ(item.SubItemCount, -1);
  EXPECT_EQ(item.BackColor(), -1);
  EXPECT_EQ(item.ForeColor, -1);
  // Writing sub item 3 raises the count from -1 to 3 at once, and the skipped ones read as empty
  // text.
  item.SubItem(3, L"c");
  EXPECT_EQ(item.SubItemCount, 3);
  EXPECT_EQ(item.SubItemText(1), L"");
  EXPECT_EQ(item.SubItemText(3), L"c");
  // SubIcon leaves SubItemCount alone, while SubItemIcon, called with the same arguments, raises
  // it to 5.
  item.SubIcon(5, 7);
  EXPECT_EQ(item.SubItemCount, 3);
  item.SubItemIcon(5, 7);
  EXPECT_EQ(item.SubItemCount, 5);
  EXPECT_EQ(item.SubItemIcon(5), 7);
  item.XPColors = true;
  // With XPColors set, the stored colour is shifted on the way in or out: black reads back as
  // 0xB0B0B0, as XPShift gives for 0 and 176.
  item.BackColor(0);
  EXPECT_EQ(item.BackColor(), 0xB0B0B0);
  item.CellBackColor(3, 0);
  item.CellBackColor(1, 0);
  item.CellForeColor(1, 0);
  item.CellCustom = true;
  EXPECT_TRUE(item.HasCellColors(1));
  EXPECT_FALSE(item.HasCellColors(3));  // cut back to 0..1
  // The flag was set to true just above and only HasCellColors ran since, so that query can itself
  // clear it. The order of these checks therefore matters.
  EXPECT_FALSE(item.CellCustom);
}

}  // namespace
}  // namespace delmo::controls
