// The item API mirrored into a real owner-data list under Xvfb: the row count, the texts the
// list shows, selection, column-click sorting with header icons, Find's display, clipboard.
#include <gtest/gtest.h>

#include "tests/controls/listview/api_fixture.h"
#include "tests/support/pixels.h"

namespace delmo::controls::testing {
namespace {

using delmo::testing::PumpUntilIdle;

TEST(ListWindow, MirrorsTheModelRowCountAndShowsWholeTexts) {
  ListOnWindow w;
  w.AddRows(50);
  ASSERT_TRUE(PumpUntilIdle());
  EXPECT_EQ(w.WindowCount(), 50);
  EXPECT_EQ(w.Shown(3, 1), L"r3.1");
  const std::wstring path = L"C:\\" + std::wstring(300, L'p');
  w.list->SubItemText(7, 1, path);
  EXPECT_EQ(w.list->SubItemText(7, 1), path);  // no cut at 255
  EXPECT_EQ(w.Shown(7, 1), path);
  ASSERT_TRUE(w.list->ItemRemove(0));
  w.list->ClearList();  // the count goes to the window at once
  EXPECT_EQ(w.WindowCount(), 0);
  w.list->ItemAdd(0, L"", L"fresh", 0, 0);
  ASSERT_TRUE(PumpUntilIdle());
  EXPECT_EQ(w.WindowCount(), 1);
  EXPECT_EQ(w.Shown(0), L"fresh");
  EXPECT_EQ(w.Shown(0, 1), L"");
  EXPECT_TRUE(w.errors.empty());
}

LRESULT CALLBACK CountSetItemCount(HWND h, UINT m, WPARAM w, LPARAM l, UINT_PTR, DWORD_PTR ref) {
  if (m == LVM_SETITEMCOUNT) ++*reinterpret_cast<int*>(ref);
  return DefSubclassProc(h, m, w, l);
}

TEST(ListWindow, SendsOneRowCountPerBatch) {
  ListOnWindow w;
  int sent = 0;
  ASSERT_TRUE(SetWindowSubclass(w.list->ListHwnd(), CountSetItemCount, 1, reinterpret_cast<DWORD_PTR>(&sent)));
  w.AddRows(100);  // 100 rows and 300 sub items between two pumps
  ASSERT_TRUE(PumpUntilIdle());
  EXPECT_EQ(sent, 1);
  EXPECT_EQ(w.WindowCount(), 100);
  w.list->ItemText(5, L"changed");  // a Let changes no count
  w.list->ItemRemove(0);
  w.list->ItemAdd(0, L"", L"back", 0, 0);  // the count ends where it was: nothing to send
  ASSERT_TRUE(PumpUntilIdle());
  EXPECT_EQ(sent, 1);
  RemoveWindowSubclass(w.list->ListHwnd(), CountSetItemCount, 1);
}

TEST(ListWindow, SelectionAndFocusFollowTheRules) {
  ListOnWindow w;
  w.AddRows(5);  // no pump: row queries send the pending count first
  w.list->ItemSelected(2, true);
  EXPECT_TRUE(w.list->ItemSelected(2));
  EXPECT_TRUE(w.list->ItemFocused(2));
  w.list->ItemSelected(-1, false);
  EXPECT_FALSE(w.list->ItemSelected(2));
  w.list->ItemGhosted(3, true);  // kept by the model: owner data drops LVIS_CUT
  EXPECT_TRUE(w.list->ItemGhosted(3));
  EXPECT_TRUE(w.list->ItemEnsureVisible(4));
}

TEST(ListWindow, OutOfRangeMembersReportErrorNineAndChangeNothing) {
  ListOnWindow w;
  w.AddRows(2);
  w.list->ItemText(9, L"x");
  EXPECT_FALSE(w.list->ItemRemove(5));
  w.list->SubItemText(-1, 1, L"x");
  EXPECT_FALSE(w.list->SubItemsAdd(0, 4, L"x"));  // column >= ColumnCount: false, no event
  EXPECT_FALSE(w.list->Sort_Control(1, 0));       // two rows are never sorted
  EXPECT_EQ(w.errors, (ErrorLog{{L"ItemText", 9}, {L"ItemRemove", 9}, {L"SubItemText", 9},
                                {L"Sort_Control", 0}}));
  EXPECT_EQ(w.list->count(), 2);

  // Window members outside the rows and columns answer their defaults.
  RECT rc{};
  EXPECT_FALSE(w.list->GetCellRect(99, rc, 1));
  EXPECT_FALSE(w.list->IconDisabled(99, 0));
  EXPECT_FALSE(w.list->ItemSelected(99));
  EXPECT_FALSE(w.list->ItemEnsureVisible(-5));
  EXPECT_EQ(w.list->ColumnWidth(99), 0);
  EXPECT_EQ(w.list->GetColumnText(99), L"");
  w.list->InvalidateItem(99, true);
  w.list->ColumnIcon(99, 1);
  w.list->ColumnWidth(-1, 10);
  EXPECT_FALSE(w.list->ColumnRemove(4));
  EXPECT_EQ(w.errors.back(), (std::pair<std::wstring, int32_t>{L"ColumnRemove", 9}));
  EXPECT_EQ(w.list->ColumnCount(), 4);
}

TEST(ListWindow, ColumnsKeepTheirAlignmentRulesAndTags) {
  ListOnWindow w(false);
  ASSERT_TRUE(w.list->ColumnAdd(0, L"Name", 180, 2));
  ASSERT_TRUE(w.list->ColumnAdd(1, L"Size", 80, 1, -1, 7));
  ASSERT_TRUE(w.list->ColumnAdd(1, L"Path", 80, 0, -1, 2));  // a duplicate index just inserts
  EXPECT_EQ(w.list->ColumnAlign(0), 0);  // column 0 stays left-aligned
  EXPECT_EQ(w.list->ColumnAlign(2), 1);
  EXPECT_EQ(w.list->ColumnTag(1), 2);    // tags move with their columns
  EXPECT_EQ(w.list->ColumnTag(2), -1);   // outside 0..3
  EXPECT_EQ(w.list->GetColumnText(2), L"Size");
  EXPECT_TRUE(w.list->ColumnRemove(1));
  EXPECT_EQ(w.list->ColumnTag(1), -1);
  EXPECT_EQ(w.list->ColumnCount(), 2);
  EXPECT_EQ(SendMessageW(w.list->HeaderHwnd(), HDM_GETITEMCOUNT, 0, 0), 2);
  EXPECT_TRUE(w.errors.empty());
}

// A user's click on a header item, as the header receives it.
void ClickHeader(HWND header, int column) {
  RECT rc{};
  SendMessageW(header, HDM_GETITEMRECT, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&rc));
  const LPARAM at = MAKELPARAM((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
  SendMessageW(header, WM_LBUTTONDOWN, MK_LBUTTON, at);
  SendMessageW(header, WM_LBUTTONUP, 0, at);
  PumpUntilIdle();
}

struct HeaderImage {
  bool shown;
  int index;
};

HeaderImage HeaderIcon(HWND header, int column) {
  HDITEMW item{};
  item.mask = HDI_FORMAT | HDI_IMAGE;
  SendMessageW(header, HDM_GETITEMW, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&item));
  return {(item.fmt & HDF_IMAGE) != 0, item.iImage};
}

TEST(ListWindow, ColumnClicksSortWithHeaderIcons) {
  ListOnWindow w(false);
  ASSERT_TRUE(w.list->InitImlHeader());
  HICON icon = LoadIconW(nullptr, IDI_APPLICATION);
  w.list->ImlHeaderAddIcon(icon);
  w.list->ImlHeaderAddIcon(icon);
  w.list->ColumnAdd(0, L"Name", 120);
  w.list->ColumnAdd(1, L"Size", 120, 1, -1, 2);
  w.list->ItemsSorted(true);
  for (const wchar_t* t : {L"b", L"c", L"a"}) {
    const int row = static_cast<int>(w.list->count());
    w.list->ItemAdd(row, L"", t, 0, 0);
    w.list->SubItemsAdd(row, 1, std::to_wstring(10 - row));
  }
  std::vector<int32_t> clicked;
  w.list->eHColumnClick = [&](int32_t c) { clicked.push_back(c); };
  ASSERT_TRUE(PumpUntilIdle());
  const HWND header = w.list->HeaderHwnd();
  auto shown = [&] { return std::vector<std::wstring>{w.Shown(0), w.Shown(1), w.Shown(2)}; };

  ClickHeader(header, 0);  // the first click sorts descending
  EXPECT_EQ(shown(), (std::vector<std::wstring>{L"c", L"b", L"a"}));
  EXPECT_EQ(w.list->ColumnIcon(0), 1);
  EXPECT_TRUE(HeaderIcon(header, 0).shown);
  ClickHeader(header, 0);
  EXPECT_EQ(shown(), (std::vector<std::wstring>{L"a", L"b", L"c"}));
  EXPECT_EQ(w.list->ColumnIcon(0), 0);
  ClickHeader(header, 1);  // numeric column, descending: 10, 9, 8
  EXPECT_EQ(shown(), (std::vector<std::wstring>{L"b", L"c", L"a"}));
  EXPECT_FALSE(HeaderIcon(header, 0).shown);  // the flag goes, the index stays
  EXPECT_EQ(HeaderIcon(header, 0).index, 0);
  EXPECT_TRUE(HeaderIcon(header, 1).shown);
  EXPECT_EQ(clicked, (std::vector<int32_t>{0, 0, 1}));

  // Lets and the check state follow the sorted positions.
  w.list->ItemText(0, L"b2");
  EXPECT_EQ(w.Shown(0), L"b2");
  w.list->Checked(0, true);
  EXPECT_TRUE(w.list->IsItemChecked(0));  // data row 0 is "b"
  EXPECT_TRUE(w.errors.empty());
}

// A 16 x 16 bitmap of one colour.
HBITMAP SolidBitmap(COLORREF colour) {
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 16, 16);
  HGDIOBJ old = SelectObject(dc, bitmap);
  HBRUSH brush = CreateSolidBrush(colour);
  const RECT rc{0, 0, 16, 16};
  FillRect(dc, &rc, brush);
  DeleteObject(brush);
  SelectObject(dc, old);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
  return bitmap;
}

int CountPixels(const delmo::testing::Pixels& p, COLORREF colour) {
  int n = 0;
  for (COLORREF c : p.data) n += c == colour;
  return n;
}

// A header list made again once columns exist: the header draws from the new one.
TEST(ListWindow, HeaderImageListMadeAgainStaysDrawable) {
  ListOnWindow w(false);
  ASSERT_TRUE(w.list->InitImlHeader());
  HBITMAP red = SolidBitmap(RGB(255, 0, 0));
  HBITMAP blue = SolidBitmap(RGB(0, 0, 255));
  w.list->ImlHeaderAddBmp(red);
  w.list->ColumnAdd(0, L"Name", 160);
  w.list->ColumnIcon(0, 0);
  ASSERT_TRUE(w.list->InitImlHeader());
  w.list->ImlHeaderAddBmp(blue);
  const HWND header = w.list->HeaderHwnd();
  EXPECT_EQ(reinterpret_cast<HIMAGELIST>(SendMessageW(header, HDM_GETIMAGELIST, 0, 0)),
            w.list->m_hImlHeader());
  InvalidateRect(header, nullptr, TRUE);
  PumpUntilIdle();
  const auto shot = delmo::testing::CaptureClient(header);
  delmo::testing::SaveArtifact(shot, L"list_header_image_list_made_again");
  EXPECT_GE(CountPixels(shot, RGB(0, 0, 255)), 100);
  EXPECT_EQ(CountPixels(shot, RGB(255, 0, 0)), 0);
  DeleteObject(red);
  DeleteObject(blue);
}

// Widths the list works out itself reach the model, so a list made again keeps them.
TEST(ListWindow, FittedColumnWidthsSurviveANewList) {
  struct Case {
    const char* name;
    void (*fit)(ucHyperListNG&);
  } cases[] = {
      {"ColumnSizeToItems", [](ucHyperListNG& l) { l.ColumnSizeToItems(false); }},
      {"ColumnSizeToItems fit", [](ucHyperListNG& l) { l.ColumnSizeToItems(true); }},
      {"ColumnLastFit", [](ucHyperListNG& l) { l.ColumnLastFit(); }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    ListOnWindow w(false);
    w.list->ColumnAdd(0, L"Name", 20);
    w.list->ColumnAdd(1, L"Path", 20);
    w.list->ItemAdd(0, L"", L"a name long enough to widen its column", 0, 0);
    w.list->SubItemsAdd(0, 1, L"C:\\a\\path\\long\\enough\\to\\widen\\its\\column.exe");
    PumpUntilIdle();
    k.fit(*w.list);
    const int32_t widths[] = {w.list->ColumnWidth(0), w.list->ColumnWidth(1)};
    EXPECT_TRUE(widths[0] != 20 || widths[1] != 20);
    ASSERT_TRUE(w.list->CreateList());
    PumpUntilIdle();
    EXPECT_EQ(w.list->ColumnWidth(0), widths[0]);
    EXPECT_EQ(w.list->ColumnWidth(1), widths[1]);
  }
}

TEST(ListWindow, FindDisplaysTheSortedPosition) {
  ListOnWindow w;
  for (const wchar_t* t : {L"beta", L"alpha", L"gamma"}) w.list->ItemAdd(static_cast<int32_t>(w.list->count()), L"", t, 0, 0);
  w.list->ItemsSorted(true);
  ASSERT_TRUE(w.list->Sort_Control(1, 0));
  EXPECT_EQ(w.list->Find(L"gam", 0, false, false, false, false, true), 2);
  EXPECT_TRUE(w.list->ItemSelected(2));
  EXPECT_TRUE(w.list->ItemFocused(2));
  EXPECT_EQ(w.list->Find(L"zeta"), -1);
}

TEST(ListWindow, CopiesTheCurrentRowToTheClipboard) {
  ListOnWindow w;
  w.AddRows(3);
  w.list->ItemText(1, L"caf\u00e9 \u4e2d");
  w.list->SetCurrentRow(1);
  w.list->CopyItemToClipboard();
  ASSERT_TRUE(OpenClipboard(HostWindow()));
  HANDLE data = GetClipboardData(CF_UNICODETEXT);
  const std::wstring got = data ? static_cast<const wchar_t*>(GlobalLock(data)) : L"<none>";
  if (data) GlobalUnlock(data);
  CloseClipboard();
  EXPECT_EQ(got, L"caf\u00e9 \u4e2d");
  EXPECT_TRUE(w.errors.empty());
}

// Each row count costs the list ~8 ms once it scrolls: rows added one by one, as a scan adds
// them, reach it as one count per yield, not one per row. Counted, not timed: a loaded
// machine makes any time bound flaky.
TEST(ListWindow, ResultRowsIntoAVisibleListSendOneCountPerYield) {
  ListOnWindow w;
  w.list->CheckBoxes(true);
  int sent = 0;
  ASSERT_TRUE(SetWindowSubclass(w.list->ListHwnd(), CountSetItemCount, 1, reinterpret_cast<DWORD_PTR>(&sent)));
  int yields = 0;
  for (int i = 0; i < 2000; ++i) {
    w.AddRows(1);
    if (i % 100 == 0) {  // a scan yields now and then
      PumpUntilIdle(0, 1000);
      ++yields;
    }
  }
  ASSERT_TRUE(PumpUntilIdle());
  EXPECT_EQ(w.WindowCount(), 2000);
  EXPECT_GE(sent, 1);
  EXPECT_LE(sent, yields + 1);
  RemoveWindowSubclass(w.list->ListHwnd(), CountSetItemCount, 1);
}

}  // namespace
}  // namespace delmo::controls::testing
