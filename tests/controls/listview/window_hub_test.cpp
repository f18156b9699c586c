// The control's message hub with real windows: mouse clicks and keys through SendInput (the
// form in the foreground), header and label notifications as the list sends them.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "controls/listview/uc_hyper_list_ng.h"
#include "forms/property_bag.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/input.h"
#include "tests/support/pump.h"

namespace delmo::controls {
namespace {

using delmo::testing::MouseClick;
using delmo::testing::PressKey;
using delmo::testing::ScriptedPrompts;
using delmo::testing::PumpUntil;
using delmo::testing::PumpUntilIdle;

// One visible form for every test: each new top-level window costs seconds under Xvfb.
HWND Form() {
  // The initialiser runs on the first call and the form then lasts as long as the process. Child
  // windows a test puts on it must be destroyed by that test, or later ones would meet them in
  // focus and tab order.
  static HWND form = [] {
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"DelmoHubTestForm";
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    RegisterClassW(&wc);
    HWND h = CreateWindowExW(0, L"DelmoHubTestForm", L"hub", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20,
                             20, 520, 320, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    PumpUntilIdle();
    return h;
  }();
  return form;
}

// Gives each test a fresh control with three columns and three rows on the shared form, and
// records the events it raises. The helpers come in two kinds: Click and Key give real input,
// while SendListNotify hands the hub a hand-made notification. Rows are meant as display rows,
// except in DataChecks.
class Hub : public ::testing::Test {
 protected:
  void SetUp() override {
    c_ = std::make_unique<ucHyperListNG>();
    ASSERT_TRUE(c_->Create(Form(), 10, 10, 480, 240));
    // An empty bag leaves the properties at their defaults. The list window is looked for only
    // after this call.
    c_->ReadProperties(forms::PropertyBag{});
    ASSERT_NE(c_->ListHwnd(), nullptr);
    // In mode 2 the control answers from the texts stored below; the tests for host-supplied rows
    // switch to mode 1.
    c_->ListMode(2);
    const wchar_t* names[] = {L"Name", L"Path", L"Size"};
    for (int i = 0; i < 3; ++i) c_->ColumnAdd(i, names[i], 120);
    // Data order; sorting by Name ascending shows alpha (1), charlie (2), delta (0).
    const wchar_t* cells[][3] = {{L"delta", L"d1", L"4"}, {L"alpha", L"a1", L"1"},
                                 {L"charlie", L"c1", L"3"}};
    for (auto& row : cells) {
      // A row is appended at the current count, so its sub items then belong to count - 1.
      c_->ItemAdd(static_cast<int32_t>(c_->count()), L"", row[0], 0, 0);
      for (int s = 1; s < 3; ++s) c_->SubItemsAdd(static_cast<int32_t>(c_->count()) - 1, s, row[s]);
    }
    c_->eHItemClick = [this](int32_t i) { clicks_.push_back(i); };
    c_->eHItemCheck = [this](int32_t i) { checks_.push_back(i); };
    c_->eHColumnClick = [this](int32_t i) { columnClicks_.push_back(i); };
    PumpUntilIdle();
  }
  void TearDown() override {
    // The control is destroyed and the queue drained before the prompts are checked, so an error
    // message raised during teardown also fails the test. A test may call this itself: resetting
    // an empty pointer does nothing when the framework calls it again.
    c_.reset();
    PumpUntilIdle();
    const std::wstring first = prompts_.asked.empty() ? L"" : prompts_.asked[0].title + L": " + prompts_.asked[0].text;
    EXPECT_TRUE(prompts_.asked.empty()) << std::string(first.begin(), first.end());
  }

  ucHyperListNG& c() { return *c_; }
  HWND list() { return c_->ListHwnd(); }

  // Afterwards display rows 0, 1, 2 are alpha, charlie, delta, that is data rows 1, 2, 0. No
  // display row equals its data row, so a mix-up of the two cannot go unnoticed.
  void SortByName() {
    c().ItemsSorted(true);
    ASSERT_TRUE(c().Sort_Control(1, 0));
    PumpUntilIdle();
  }

  // Reads what the list would show, so the text travels through the notification hooks and the row
  // map and not straight from the model.
  std::wstring Shown(int row, int column = 0) {
    wchar_t buf[512];
    LVITEMW it{};
    it.iSubItem = column;
    it.pszText = buf;
    it.cchTextMax = 512;
    SendMessageW(list(), LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(&it));
    return buf;
  }
  std::vector<std::wstring> ShownNames() {
    return {Shown(0), Shown(1), Shown(2)};
  }

  // Keys go to the active window: none may be sent before the form is.
  void BringFormForward() {
    SetForegroundWindow(Form());
    EXPECT_TRUE(delmo::testing::PumpUntil([this] { return GetForegroundWindow() == Form(); }));
    PumpUntilIdle();
  }
  // Input as a user gives it, to the form in the foreground. Two clicks at one place in
  // quick succession would make a double click: the second waits.
  void Click(HWND w, POINT at) {
    // The point comes in client coordinates of w and is converted to screen coordinates, which
    // both SetCursorPos and the comparison with the last click need.
    BringFormForward();
    ClientToScreen(w, &at);
    // Unsigned subtraction gives the right distance even when the tick counter wraps. With a
    // double-click time of 500 ms and 200 ms gone, the wait is 500 - 200 + 50 = 350 ms.
    const DWORD since = GetTickCount() - lastClickTick_;
    if (std::abs(at.x - lastClick_.x) <= GetSystemMetrics(SM_CXDOUBLECLK) &&
        std::abs(at.y - lastClick_.y) <= GetSystemMetrics(SM_CYDOUBLECLK) &&
        since <= GetDoubleClickTime()) {
      Sleep(GetDoubleClickTime() - since + 50);
    }
    SetCursorPos(at.x, at.y);
    MouseClick();
    lastClick_ = at;
    lastClickTick_ = GetTickCount();
  }
  void Key(WORD vk) {
    BringFormForward();
    PressKey(vk);
  }
  RECT ItemRect(int row, int part) {
    RECT rc{};
    // LVM_GETITEMRECT reads the wanted part from the left field and then overwrites it with the
    // rectangle.
    rc.left = part;
    SendMessageW(list(), LVM_GETITEMRECT, row, reinterpret_cast<LPARAM>(&rc));
    return rc;
  }
  POINT LabelPoint(int row) {
    const RECT rc = ItemRect(row, LVIR_LABEL);
    return {rc.left + 10, (rc.top + rc.bottom) / 2};
  }
  // Where the hit test finds the row's check box.
  POINT CheckBoxPoint(int row) {
    const RECT rc = ItemRect(row, LVIR_BOUNDS);
    // Walks along the middle of the row until the hit test reports the state icon, then goes three
    // pixels further in so the click does not land on the edge. If none is found the test is
    // marked failed and goes on with 0, 0.
    for (LONG x = rc.left; x < rc.right; ++x) {
      LVHITTESTINFO hit{};
      hit.pt = {x, (rc.top + rc.bottom) / 2};
      SendMessageW(list(), LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
      if (hit.iItem == row && (hit.flags & LVHT_ONITEMSTATEICON)) return {x + 3, hit.pt.y};
    }
    ADD_FAILURE() << "no check box on row " << row;
    return {0, 0};
  }
  // The index is the data row, whatever the sort order, so expected values are built with
  // Model().DataRow.
  std::vector<bool> DataChecks() {
    std::vector<bool> v;
    for (int r = 0; r < c().count(); ++r) v.push_back(c().IsItemChecked(r));
    return v;
  }
  LRESULT SendListNotify(UINT code, void* nm, HWND target = nullptr) {
    // The cast relies on NMHDR being the first member of every notification structure. The default
    // target is the control window, the list's parent, where the list sends its own notifications.
    // SendMessageW returns after handling, so results can be checked at once.
    auto* hdr = static_cast<NMHDR*>(nm);
    hdr->hwndFrom = list();
    hdr->idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(list()));
    hdr->code = code;
    return SendMessageW(target ? target : c().m_hControl(), WM_NOTIFY, hdr->idFrom,
                        reinterpret_cast<LPARAM>(nm));
  }

  std::unique_ptr<ucHyperListNG> c_;
  ScriptedPrompts prompts_;
  std::vector<int32_t> clicks_, checks_, columnClicks_;
  // Starts far from any point the tests click, so the first click never waits.
  POINT lastClick_{-100, -100};
  DWORD lastClickTick_ = 0;
};

TEST_F(Hub, CreateListMakesTheWindowsAndCanRunAgain) {
  c().CheckBoxes(true);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    const LONG_PTR style = GetWindowLongPtrW(list(), GWL_STYLE);
    EXPECT_EQ(style & (LVS_TYPEMASK | LVS_OWNERDATA | LVS_SINGLESEL | LVS_SHAREIMAGELISTS),
              LVS_REPORT | LVS_OWNERDATA | LVS_SINGLESEL | LVS_SHAREIMAGELISTS);
    EXPECT_EQ(GetParent(list()), c().m_hControl());
    ASSERT_NE(c().EditHwnd(), nullptr);
    EXPECT_EQ(GetParent(c().EditHwnd()), list());
    EXPECT_FALSE(IsWindowVisible(c().EditHwnd()));
    EXPECT_EQ(SendMessageW(list(), LVM_GETCALLBACKMASK, 0, 0), LVIS_STATEIMAGEMASK | LVIS_CUT);
    EXPECT_EQ(SendMessageW(list(), CCM_GETUNICODEFORMAT, 0, 0), TRUE);
    EXPECT_TRUE(SendMessageW(list(), LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0) & LVS_EX_CHECKBOXES);
    EXPECT_EQ(SendMessageW(list(), LVM_GETITEMCOUNT, 0, 0), 3);
    EXPECT_EQ(Shown(1, 2), L"1");  // answered through the new hooks
    // The second round repeats the checks on the windows made here. Rows, texts and the check box
    // setting must therefore survive the rebuild, and the callback mask and Unicode format must be
    // set again.
    ASSERT_TRUE(c().CreateList());
    PumpUntilIdle();
  }
}

TEST_F(Hub, DisplayAnswersComeFromTheModelThroughTheRowMap) {
  // The text is 300 + 1 = 301 characters long and belongs to delta, so after the sort it has to
  // appear in display row 2.
  c().SubItemText(0, 1, std::wstring(300, L'p') + L"!");
  EXPECT_EQ(ShownNames(), (std::vector<std::wstring>{L"delta", L"alpha", L"charlie"}));
  EXPECT_EQ(Shown(0, 1).size(), 301u);  // whole, no 255-character cut
  SortByName();
  EXPECT_EQ(ShownNames(), (std::vector<std::wstring>{L"alpha", L"charlie", L"delta"}));
  EXPECT_EQ(Shown(2, 1).size(), 301u);
  c().ItemGhosted(1, true);  // display row 1 = data row 2
  EXPECT_TRUE(c().Model().IsGhosted(2));
  for (int row = 0; row < 3; ++row)
    EXPECT_EQ(SendMessageW(list(), LVM_GETITEMSTATE, row, LVIS_CUT) != 0, row == 1) << row;
}

TEST_F(Hub, IndirectRowsComeFromTheHost) {
  ucHyperListNG& ctl = c();
  ctl.ClearList();
  ctl.ListMode(1);
  // The callback is in place before rows exist, so a request caused by adding them already finds
  // it.
  ctl.eHIndirect = [](int32_t row, int32_t sub, uint32_t, std::wstring& text, int32_t&) {
    text = L"r" + std::to_wstring(row) + L"c" + std::to_wstring(sub);
  };
  ctl.ItemAdd(0, L"", L"", 0, 0);
  ctl.ItemAdd(1, L"", L"", 0, 0);
  PumpUntilIdle();
  EXPECT_EQ(Shown(1, 2), L"r1c2");
}

TEST_F(Hub, ColumnClicksSortDescendingAscendingDescending) {
  c().ItemsSorted(true);
  const std::vector<std::wstring> descending{L"delta", L"charlie", L"alpha"};
  const std::vector<std::wstring> ascending{L"alpha", L"charlie", L"delta"};
  // Icon 1 goes with descending order and icon 0 with ascending. The first click on an unsorted
  // column gives descending.
  struct Step { int icon; std::vector<std::wstring> order; } steps[] = {
      {1, descending}, {0, ascending}, {1, descending}};
  // The rectangle is in header coordinates, which is why the clicks go to the header window. All
  // three hit the same spot, and the wait in Click keeps them from becoming double clicks.
  RECT header{};
  SendMessageW(c().HeaderHwnd(), HDM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&header));
  for (const Step& s : steps) {
    Click(c().HeaderHwnd(), {(header.left + header.right) / 2, (header.top + header.bottom) / 2});
    EXPECT_EQ(c().ColumnIcon(0), s.icon);
    EXPECT_EQ(ShownNames(), s.order);
  }
  EXPECT_EQ(columnClicks_, (std::vector<int32_t>{0, 0, 0}));
}

TEST_F(Hub, ColumnClicksDoNothingUnlessItemsSorted) {
  // ItemsSorted is left at the default that SetUp gives. The click must neither raise the event
  // nor move a row.
  RECT header{};
  SendMessageW(c().HeaderHwnd(), HDM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&header));
  Click(c().HeaderHwnd(), {(header.left + header.right) / 2, (header.top + header.bottom) / 2});
  EXPECT_TRUE(columnClicks_.empty());
  EXPECT_EQ(ShownNames(), (std::vector<std::wstring>{L"delta", L"alpha", L"charlie"}));
}

TEST_F(Hub, CheckBoxClickTogglesTheDataRowBehindTheClickedRow) {
  for (bool sorted : {false, true}) {
    SCOPED_TRACE(sorted ? "sorted" : "store order");
    c().CheckBoxes(true);
    c().UnCheckAll();
    if (sorted) SortByName();
    PumpUntilIdle();
    // Display row 1 is data row 1 in store order but data row 2 when sorted, so the second pass
    // fails if the display row is used as the index.
    const int32_t data = c().Model().DataRow(1);
    Click(list(), CheckBoxPoint(1));
    std::vector<bool> want(3, false);
    want[static_cast<size_t>(data)] = true;
    EXPECT_EQ(DataChecks(), want);
    // The row's painting request shows the tick.
    LVITEMW it{};
    // LVIF_IMAGE is needed along with the state: the display tests expect no check image in the
    // reply to a request for state alone.
    it.mask = LVIF_IMAGE | LVIF_STATE;
    it.iItem = 1;
    it.stateMask = LVIS_STATEIMAGEMASK;
    SendMessageW(list(), LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&it));
    EXPECT_EQ(it.state & LVIS_STATEIMAGEMASK, 0x2000u);
    // A click on the label selects without touching the tick.
    Click(list(), LabelPoint(1));
    EXPECT_EQ(DataChecks(), want);
    Click(list(), CheckBoxPoint(1));
    EXPECT_EQ(DataChecks(), std::vector<bool>(3, false));
  }
}

TEST_F(Hub, SpaceTogglesTheFocusedRowAfterArrowKeys) {
  for (bool sorted : {false, true}) {
    SCOPED_TRACE(sorted ? "sorted" : "store order");
    c().CheckBoxes(true);
    c().UnCheckAll();
    if (sorted) SortByName();
    // The click sets the focus on row 0, from which two steps down reach row 2. Space ticks it,
    // then one step up and Space tick row 1; the first tick must stay, so want collects both.
    Click(list(), LabelPoint(0));
    Key(VK_DOWN);
    Key(VK_DOWN);
    EXPECT_EQ(c().CurrentItem(), 2);
    Key(VK_SPACE);
    std::vector<bool> want(3, false);
    want[static_cast<size_t>(c().Model().DataRow(2))] = true;
    EXPECT_EQ(DataChecks(), want);
    Key(VK_UP);
    Key(VK_SPACE);
    want[static_cast<size_t>(c().Model().DataRow(1))] = true;
    EXPECT_EQ(DataChecks(), want);
  }
}

// The focus set by a click, then the rows change under it before Space: the tick must land on
// the data row of the row focused when the key comes (none when no row has the focus).
TEST_F(Hub, SpaceTicksTheRowFocusedAtTheKey) {
  struct Case {
    const char* name;
    int clicked;
    bool refill;  // ClearList and new rows before the sort
  } cases[] = {{"sorted after the click", 0, false}, {"cleared and refilled after the click", 2, true}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // Every case needs its own control. This replaces the one in place, and the TearDown at the
    // end of the loop also runs the prompt check for each case.
    SetUp();
    c().CheckBoxes(true);
    Click(list(), LabelPoint(k.clicked));
    if (k.refill) {
      c().ClearList();
      for (const wchar_t* name : {L"golf", L"fox", L"echo"})
        c().ItemAdd(static_cast<int32_t>(c().count()), L"", name, 0, 0);
      PumpUntilIdle();
    }
    SortByName();
    if (!k.refill) {
      // Confirms the starting point: display row 0 was data row 0 at the click and is data row 1
      // now, so a row remembered from the click would tick the wrong one.
      ASSERT_EQ(c().Model().DataRow(0), 1);  // alpha now shows where delta was clicked
    }
    // The list is asked which row has the focus just before the key, since clearing and sorting
    // may move or drop it. The answer is -1 when no row has it, and then no tick is expected.
    const auto focused = static_cast<int32_t>(
        SendMessageW(list(), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
    Key(VK_SPACE);
    std::vector<bool> want(static_cast<size_t>(c().count()), false);
    if (focused >= 0) want[static_cast<size_t>(c().Model().DataRow(focused))] = true;
    EXPECT_EQ(DataChecks(), want) << "focused " << focused;
    TearDown();
  }
}

// Tab walks a form's tab stops: the control window is one of them.
TEST_F(Hub, TabReachesTheControl) {
  HWND before = CreateWindowExW(0, L"BUTTON", L"before", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 260,
                                80, 24, Form(), nullptr, GetModuleHandleW(nullptr), nullptr);
  // Tab order among child windows follows their z-order. With the button on top, the control is
  // the next tab stop after it.
  SetWindowPos(before, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(GetNextDlgTabItem(Form(), before, FALSE), c().m_hControl());
  DestroyWindow(before);
}

TEST_F(Hub, ClickingARowRaisesItemClickWithTheDisplayRow) {
  c().CheckBoxes(true);  // sends a change for row -1, which is no row
  PumpUntilIdle();
  EXPECT_TRUE(clicks_.empty());
  SortByName();
  // The click event carries display row 2, while the row's data index is 0; the two checks below
  // keep these apart.
  Click(list(), LabelPoint(2));
  EXPECT_EQ(clicks_, std::vector<int32_t>{2});
  EXPECT_EQ(c().CurrentItem(), 2);
  EXPECT_EQ(c().CurrentDataItem(), 0);  // delta
  // Empty space below the rows changes neither the current row nor a tick.
  const RECT last = ItemRect(2, LVIR_BOUNDS);
  Click(list(), {last.left + 40, last.bottom + 30});
  EXPECT_EQ(c().CurrentItem(), 2);
  EXPECT_EQ(DataChecks(), std::vector<bool>(3, false));
  EXPECT_TRUE(checks_.empty());
}

TEST_F(Hub, ItemChangesRaiseCheckAndClickAndMoveTheCurrentRow) {
  SortByName();
  // A check event needs a state image in both old and new state. A click event needs LVIS_SELECTED
  // to be newly set, and the current row moves when LVIS_FOCUSED is newly set, each without the
  // other: the fourth case clicks without moving, the sixth moves without clicking. Events report
  // the display row.
  struct Case { int item; UINT oldState, newState; std::vector<int32_t> checks, clicks; int current; } cases[] = {
      {1, 0x1000, 0x2000, {1}, {}, 0},
      {1, 0, 0x2000, {}, {}, 0},  // no old state: not a check change
      {2, 0, LVIS_SELECTED | LVIS_FOCUSED, {}, {2}, 2},
      {1, LVIS_FOCUSED, LVIS_FOCUSED | LVIS_SELECTED, {}, {1}, 0},
      {1, 0x1000 | LVIS_SELECTED, 0x2000 | LVIS_SELECTED, {1}, {}, 0},
      {2, LVIS_SELECTED, LVIS_SELECTED | LVIS_FOCUSED, {}, {}, 2},
      {-1, 0, LVIS_SELECTED | LVIS_FOCUSED, {}, {}, 0},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(::testing::Message() << k.item << " " << k.oldState << " -> " << k.newState);
    checks_.clear();
    clicks_.clear();
    // Puts the current row back to 0 before each case, so a wanted 0 means the notification did
    // not move it. It runs after the lists are cleared and must raise no event itself.
    c().SetCurrentRow(0);
    NMLISTVIEW nm{};
    nm.iItem = k.item;
    nm.uOldState = k.oldState;
    nm.uNewState = k.newState;
    nm.uChanged = LVIF_STATE;
    SendListNotify(LVN_ITEMCHANGED, &nm);
    EXPECT_EQ(checks_, k.checks);
    EXPECT_EQ(clicks_, k.clicks);
    EXPECT_EQ(c().CurrentItem(), k.current);
    if (k.current == 2) {
      EXPECT_EQ(c().CurrentDataItem(), 0);  // delta
    }
  }
}

TEST_F(Hub, FocusOnTheControlGoesToTheListAndSelectsTheTopRow) {
  // Focus starts on the form so that the next SetFocus is a real change, and the recorded clicks
  // are cleared so that only the automatic selection of row 0 is counted.
  SetFocus(Form());
  PumpUntilIdle();
  clicks_.clear();
  SetFocus(c().m_hControl());
  PumpUntilIdle();
  EXPECT_EQ(GetFocus(), list());
  EXPECT_TRUE(c().ItemSelected(0));
  EXPECT_EQ(clicks_, std::vector<int32_t>{0});
}

TEST_F(Hub, HeaderWidthChangesRefusedByRule) {
  // A result of 1 refuses the change. Width changes are refused with the cursor left of x = 35 in
  // the list, or anywhere when widths are fixed; 34 and 35 test the border. Changes without
  // HDI_WIDTH, such as a format, pass in either case.
  struct Case { bool fixed; int cursorX; UINT mask; LRESULT want; } cases[] = {
      {false, 34, HDI_WIDTH, 1}, {false, 35, HDI_WIDTH, 0}, {false, 200, HDI_WIDTH, 0},
      {true, 200, HDI_WIDTH, 1}, {false, 10, HDI_FORMAT, 0}, {true, 10, HDI_FORMAT, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(::testing::Message() << "fixed " << k.fixed << " x " << k.cursorX << " mask " << k.mask);
    c().HeaderFixedWidth(k.fixed);
    POINT at{k.cursorX, 5};
    ClientToScreen(list(), &at);
    SetCursorPos(at.x, at.y);
    HDITEMW item{};
    item.mask = k.mask;
    item.cxy = 50;
    NMHEADERW nm{};
    nm.hdr.hwndFrom = c().HeaderHwnd();
    nm.hdr.idFrom = 0;
    nm.hdr.code = HDN_ITEMCHANGINGW;
    nm.iItem = 1;
    nm.pitem = &item;
    // The header is a child of the list, so its notifications go to the list window and not to the
    // control.
    EXPECT_EQ(SendMessageW(list(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&nm)), k.want);
  }
  // The control's own changes pass wherever the cursor is.
  c().HeaderFixedWidth(true);
  POINT at{5, 5};
  ClientToScreen(list(), &at);
  SetCursorPos(at.x, at.y);
  c().ColumnWidth(1, 77);
  EXPECT_EQ(c().ColumnWidth(1), 77);
  c().ColumnIcon(1, 1);
  EXPECT_EQ(c().ColumnIcon(1), 1);
}

TEST_F(Hub, EndOfALabelEditStoresOneCharacterOrMore) {
  // A null text is how the list reports a cancelled edit. It and an empty text keep alpha, while a
  // single character is already enough to be stored, in both the W and the A form.
  struct Case { bool wide; const char* text; std::wstring want; } cases[] = {
      {true, nullptr, L"alpha"}, {true, "", L"alpha"}, {true, "x", L"x"}, {true, "xy", L"xy"},
      {false, nullptr, L"alpha"}, {false, "", L"alpha"}, {false, "z", L"z"}, {false, "zw", L"zw"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(::testing::Message() << (k.wide ? "W " : "A ") << (k.text ? k.text : "null"));
    c().ItemText(1, L"alpha");
    // Set by hand, because no real edit is running; the check after the notification then shows
    // that the handler cleared it.
    c().EditActive(true);
    if (k.wide) {
      std::wstring w = k.text ? std::wstring(k.text, k.text + strlen(k.text)) : L"";
      NMLVDISPINFOW nm{};
      nm.item.iItem = 1;
      nm.item.pszText = k.text ? w.data() : nullptr;
      SendListNotify(LVN_ENDLABELEDITW, &nm);
    } else {
      std::string a = k.text ? k.text : "";
      NMLVDISPINFOA nm{};
      nm.item.iItem = 1;
      nm.item.pszText = k.text ? a.data() : nullptr;
      SendListNotify(LVN_ENDLABELEDITA, &nm);
    }
    EXPECT_EQ(c().ItemText(1), k.want);
    EXPECT_FALSE(c().EditActive());
  }
  // Mode 1 hands the text to the host with the data row.
  std::vector<std::pair<int32_t, std::wstring>> changes;
  c().eHLabelChange = [&](int32_t row, int32_t, const std::wstring& s) { changes.push_back({row, s}); };
  c().ItemText(1, L"alpha");
  // Sorting puts alpha, data row 1, in display row 0. The notification names row 0, so the host
  // must be given 1.
  SortByName();
  c().ListMode(1);
  std::wstring w = L"q";
  NMLVDISPINFOW nm{};
  nm.item.iItem = 0;
  nm.item.pszText = w.data();
  SendListNotify(LVN_ENDLABELEDITW, &nm);
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0].first, 1);
  EXPECT_EQ(changes[0].second, L"q");
}

TEST_F(Hub, DoubleClickEditsTheLabelAndStoresIntoTheDataRow) {
  c().LabelEdit(true);
  SortByName();  // display row 1 is charlie, data row 2
  Click(list(), LabelPoint(1));
  // The second click of a double click, at once and at the same place.
  POINT at = LabelPoint(1);
  ClientToScreen(list(), &at);
  lastClick_ = {-100, -100};
  // Calls MouseClick directly, because Click would wait until the double-click time is over. The
  // cursor is still where the first click left it.
  MouseClick();
  EXPECT_TRUE(c().EditActive());
  // The list returns its edit window only while a label is being edited, so a null here means no
  // edit was started.
  HWND editor = reinterpret_cast<HWND>(SendMessageW(list(), LVM_GETEDITCONTROL, 0, 0));
  ASSERT_NE(editor, nullptr);
  wchar_t shown[32] = {};
  GetWindowTextW(editor, shown, 32);
  EXPECT_STREQ(shown, L"charlie");
  SetWindowTextW(editor, L"k");
  Key(VK_RETURN);
  EXPECT_FALSE(c().EditActive());
  ASSERT_NE(c().Model().TextRef(2, 0), nullptr);
  EXPECT_EQ(*c().Model().TextRef(2, 0), L"k");  // data row of the edited display row
  EXPECT_EQ(Shown(1), L"k");
}

TEST_F(Hub, HeaderTimerRunsDuringASkinnedColumnDragAndStopsAtTeardown) {
  c().HeadersSkinned(true);
  c().HeaderDragDrop(true);
  NMHEADERW nm{};
  nm.hdr.hwndFrom = c().HeaderHwnd();
  nm.hdr.code = HDN_BEGINDRAG;
  nm.iItem = 2;
  // Beginning a drag starts the timer and stores the dragged column from iItem. Ending it must
  // stop the timer and leave the tick count at 0, which the wait further down relies on.
  SendMessageW(list(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&nm));
  EXPECT_TRUE(c().HeaderTimerRunning());
  EXPECT_EQ(c().DragColumn(), 2);
  nm.hdr.code = HDN_ENDDRAG;
  SendMessageW(list(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&nm));
  EXPECT_FALSE(c().HeaderTimerRunning());
  EXPECT_EQ(c().HotTicks(), 0);
  // The ticks track the cursor over the header every 10 ms.
  POINT over{60, 8};
  ClientToScreen(c().HeaderHwnd(), &over);
  SetCursorPos(over.x, over.y);
  nm.hdr.code = HDN_BEGINDRAG;
  SendMessageW(list(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&nm));
  // Timer ticks arrive as messages, so the queue has to be pumped until the first one counts. The
  // drag is deliberately left open when the test ends.
  EXPECT_TRUE(PumpUntil([&] { return c().HotTicks() > 0; }, 2000));
  EXPECT_TRUE(c().HeaderTimerRunning());
  // Torn down in the middle of a drag: no error from the subclassing (checked in TearDown).
}

TEST_F(Hub, UnskinnedHeadersStartNoTimer) {
  // Headers are unskinned by default here, so the same notification that starts the timer in the
  // test above must do nothing.
  NMHEADERW nm{};
  nm.hdr.hwndFrom = c().HeaderHwnd();
  nm.hdr.code = HDN_BEGINDRAG;
  SendMessageW(list(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&nm));
  EXPECT_FALSE(c().HeaderTimerRunning());
}

TEST_F(Hub, EscapeAndTabLeaveTheList) {
  // The focus is put on the list directly, so no row has to be clicked first. Escape hands it back
  // to the form.
  SetFocus(list());
  Key(VK_ESCAPE);
  EXPECT_EQ(GetFocus(), Form());
  // Tab goes to the next window after the control, here a button on the form.
  HWND button = CreateWindowExW(0, L"BUTTON", L"next", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 10,
                                260, 60, 24, Form(), nullptr, GetModuleHandleW(nullptr), nullptr);
  // Places the button right behind the control in z-order, which makes it the next stop for Tab.
  SetWindowPos(button, c().m_hControl(), 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  SetFocus(list());
  Key(VK_TAB);
  EXPECT_EQ(GetFocus(), button);
  // The form is shared, so a button left behind would change the tab order for later tests.
  DestroyWindow(button);
}

}  // namespace
}  // namespace delmo::controls
