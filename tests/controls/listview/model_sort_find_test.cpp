// Sort map (types, detection, stable ties), Find's rules and BlendColor.
#include <gtest/gtest.h>

#include "controls/listview/core/blend_color.h"
#include "controls/listview/core/list_model.h"

namespace delmo::controls {
namespace {

// One column of texts in ListMode 2 with the given sort tag; each row's sub text 1 = its index.
void Fill(ListModel& m, std::initializer_list<const wchar_t*> texts, int32_t tag) {
  m.SetMode(ListMode::Records);
  m.InsertColumn(0, Column{L"A", 100, 0, -1, tag});
  m.InsertColumn(1, Column{L"Row"});
  for (const wchar_t* t : texts) {
    // Passing the current count as the position appends, so rows keep the order given. Column 1
    // then holds the row's store index, which lets a test read back which stored row a display
    // position shows.
    const int32_t p = m.ItemAdd(m.Count(), L"", t, 0, 0);
    m.SubItemsAdd(p, 1, std::to_wstring(p));
  }
  // The flag alone orders nothing: Sort must still run, and clearing the flag later brings store
  // order back.
  m.SetItemsSorted(true);
}

// Reads by display position, so the result follows the sort map while one is in force. Column 1
// gives store indexes instead of texts.
std::vector<std::wstring> Shown(const ListModel& m, int column = 0) {
  std::vector<std::wstring> out;
  for (int p = 0; p < m.Count(); ++p) out.push_back(m.CellText(p, column));
  return out;
}

struct SortCase {
  const char* name;
  // The backing arrays live as long as the cases array because that is built with nested braces. A
  // SortCase copied out of the test would point into arrays that are gone.
  std::initializer_list<const wchar_t*> texts;
  // Order 1 is ascending and 2 descending. Tag 0 compares text, 1 dates and 2 numbers. The tag 3
  // rows fit a type chosen from the first text: 10 first gives numbers, with abc at key 0, while
  // word first gives the text order 10, 100, 9.
  int32_t tag, order;
  bool insensitive;
  std::vector<std::wstring> expected;  // texts in display order
};

TEST(Sort, OrdersByColumnType) {
  const SortCase cases[] = {
      {"binary puts B before a", {L"a", L"B", L"c"}, 0, 1, false, {L"B", L"a", L"c"}},
      {"insensitive puts a first", {L"a", L"B", L"c"}, 0, 1, true, {L"a", L"B", L"c"}},
      {"text descending", {L"a", L"B", L"c"}, 0, 2, true, {L"c", L"B", L"a"}},
      {"order 0 counts as 1", {L"b", L"c", L"a"}, 0, 0, false, {L"a", L"b", L"c"}},
      {"numbers beyond 32 bits", {L"5000000000", L"-3", L"4294967296", L"7"}, 2, 1, false,
       {L"-3", L"7", L"4294967296", L"5000000000"}},
      {"non-numbers key 0", {L"5", L"x", L"-1", L"0"}, 2, 1, false, {L"-1", L"x", L"0", L"5"}},
      {"times within a day", {L"2024-01-01 18:00", L"2024-01-01 06:00", L"2023-12-31 23:59"}, 1,
       1, false, {L"2023-12-31 23:59", L"2024-01-01 06:00", L"2024-01-01 18:00"}},
      {"tag 3 number", {L"10", L"9", L"abc", L"100"}, 3, 1, false, {L"abc", L"9", L"10", L"100"}},
      {"tag 3 word sorts text", {L"word", L"9", L"10", L"100"}, 3, 1, false,
       {L"10", L"100", L"9", L"word"}},
      {"tag 3 date sorts by date", {L"2024-03-01", L"2023-12-31 23:00", L"2024-01-15"}, 3, 1,
       false, {L"2023-12-31 23:00", L"2024-01-15", L"2024-03-01"}},
      {"tag 3 empty sorts text", {L"", L"9", L"10", L"100"}, 3, 1, false, {L"", L"10", L"100", L"9"}},
  };
  PlainTextRules rules;
  for (const SortCase& c : cases) {
    ListModel m;
    Fill(m, c.texts, c.tag);
    ASSERT_TRUE(m.Sort(c.order, 0, 0, c.insensitive, rules).ok()) << c.name;
    EXPECT_EQ(Shown(m), c.expected) << c.name;
  }
}

TEST(Sort, TiesKeepStoreOrderBothWays) {
  PlainTextRules rules;
  ListModel m;
  // Store rows 0, 2 and 4 hold 1; rows 1 and 3 hold 2. Descending swaps the two groups but keeps
  // store order inside each, so reversing the ascending result to 3, 1, 4, 2, 0 would fail.
  Fill(m, {L"1", L"2", L"1", L"2", L"1"}, 2);
  ASSERT_TRUE(m.Sort(1, 0, 0, false, rules).ok());
  EXPECT_EQ(Shown(m, 1), (std::vector<std::wstring>{L"0", L"2", L"4", L"1", L"3"}));
  ASSERT_TRUE(m.Sort(2, 0, 0, false, rules).ok());
  EXPECT_EQ(Shown(m, 1), (std::vector<std::wstring>{L"1", L"3", L"0", L"2", L"4"}));
}

TEST(Sort, RefusalsLeaveOrder) {
  PlainTextRules rules;
  ListModel two;
  // Two rows are refused, while three sort in the tests below. The error number stays 0, so a
  // caller has to look at the status.
  Fill(two, {L"b", L"a"}, 0);
  Outcome o = two.Sort(1, 0, 0, false, rules);
  EXPECT_EQ(o.status, Outcome::Status::Failed);
  EXPECT_EQ(o.err, 0);
  EXPECT_FALSE(two.Sorted());

  ListModel badTag;
  // Tag 7 is not kept: the column reads back -1. With three rows present, the row count cannot be
  // the cause of the refusal.
  Fill(badTag, {L"b", L"a", L"c"}, 7);
  EXPECT_EQ(badTag.ColumnTag(0), -1);
  EXPECT_EQ(badTag.Sort(1, 0, 0, false, rules).status, Outcome::Status::Failed);
  EXPECT_EQ(Shown(badTag), (std::vector<std::wstring>{L"b", L"a", L"c"}));
}

TEST(Sort, StoreStaysAndMapOnlyWhileItemsSorted) {
  PlainTextRules rules;
  ListModel m;
  Fill(m, {L"c", L"a", L"b"}, 0);
  ASSERT_TRUE(m.Sort(1, 0, 0, false, rules).ok());
  // TextRef goes to the store row and bypasses the map: row 0 is still c although a is shown
  // first.
  EXPECT_EQ(*m.TextRef(0, 0), L"c");
  m.SetItemsSorted(false);
  EXPECT_EQ(Shown(m), (std::vector<std::wstring>{L"c", L"a", L"b"}));
}

TEST(Find, Rules) {
  PlainTextRules rules;
  ListModel m;
  Fill(m, {L"alpha", L"beta", L"alphabet"}, 0);
  // The steps share one model and run in order, because a step with next set continues from the
  // position the step before it left. A fresh search that fails leaves position 0; a continued one
  // that runs off the end leaves 3, the row count.
  struct Step { const wchar_t* text; bool matchCase, exact, descending, next; int32_t result, pos; };
  const Step steps[] = {
      {L"alpha", false, false, false, false, 0, 0},
      {L"alpha", false, false, false, true, 2, 2},
      {L"alpha", false, false, false, true, -1, 3},  // no wrap; the position moved on
      {L"alpha", false, true, false, false, 0, 0},
      {L"ALPHA", false, true, false, false, -1, 0},   // exact is binary
      {L"ALPHA", false, false, false, false, 0, 0},   // partial ignores case
      {L"ALPHA", true, false, false, false, -1, 0},
      {L"alpha", false, false, true, false, 2, 2},    // descending fresh: the last match
      {L"alpha", false, false, true, true, 0, 0},     // then 1 and 0 only
      {L"", false, false, false, false, 0, 0},        // empty matches any non-empty cell
  };
  for (const Step& s : steps) {
    EXPECT_EQ(m.Find(s.text, 0, s.matchCase, s.exact, s.descending, s.next, rules), s.result)
        << static_cast<const void*>(&s);
    EXPECT_EQ(m.FindPosition(), s.pos);
  }
  EXPECT_EQ(m.Find(L"1", 1, false, true, false, false, rules), 1);  // sub-item column
  EXPECT_EQ(m.Find(L"alpha", 5, false, false, false, false, rules), -1);

  ASSERT_TRUE(m.Sort(2, 0, 0, false, rules).ok());  // beta, alphabet, alpha
  // The result is a display position: alpha is store row 0 but stands last in descending order.
  EXPECT_EQ(m.Find(L"alpha", 0, false, true, false, false, rules), 2);  // a position
}

TEST(Find, EmptyCellsAndLimits) {
  PlainTextRules rules;
  ListModel m;
  Fill(m, {L"", L"x"}, 0);
  EXPECT_EQ(m.Find(L"", 0, false, true, false, false, rules), 0);   // exact: empty cell
  EXPECT_EQ(m.Find(L"", 0, false, false, false, false, rules), 1);  // partial: not empty
  ListModel big;
  big.SetMode(ListMode::Indirect);
  // The exact search for empty text found row 0 in the small list above; two rows over the limit
  // it must give -1. Indirect mode stores no row data, which keeps this many rows cheap.
  for (int i = 0; i < kFindRowLimit + 2; ++i) big.ItemAdd(i, L"", L"", 0, 0);
  EXPECT_EQ(big.Find(L"", 0, false, true, false, false, rules), -1);
}

TEST(BlendColor, MixesTowardWhite) {
  // A black channel becomes the alpha itself, so 128 gives 0x80, and a channel at 255 stays there.
  // Alpha 0 returns the colour unchanged and 255 gives white.
  EXPECT_EQ(BlendColor(0x000000, 128), 0x808080);
  EXPECT_EQ(BlendColor(0x0000FF, 190), 0xBEBEFF);
  EXPECT_EQ(BlendColor(0x123456, 0), 0x123456);
  EXPECT_EQ(BlendColor(0x123456, 255), 0xFFFFFF);
  EXPECT_EQ(BlendColor(0x000000, 120), 0x787878);
  EXPECT_EQ(BlendColor(0x9C541F, 190), BlendColor(0x9C541F, 190) & 0xFFFFFF);
}

}  // namespace
}  // namespace delmo::controls
