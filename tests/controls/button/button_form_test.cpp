// The button among others: option groups, access keys and the form's Enter and Esc, the
// form's activation, the drop-down menu and the tooltip.
#include <windows.h>
#include <commctrl.h>

#include "controls/button/button_access_key.h"
#include "controls/button/button_dropdown.h"
#include "forms/controls.h"
#include "tests/controls/button/button_fixture.h"

namespace delmo::controls::testing {
namespace {

// The expected key is in lower case, beyond ASCII too. A doubled ampersand is a literal one, so
// "&&&x" is a literal followed by the key x, and a lone ampersand at the end names no key. The row
// with two doubled pairs pins down that a later "&d" then gives none.
TEST(ButtonAccessKey, Table) {
  const struct {
    const wchar_t* caption;
    wchar_t key;
  } cases[] = {
      {L"Start S&can", L'c'}, {L"&Fix", L'f'},     {L"a&&b", 0},      {L"&", 0},         {L"x&", 0},
      {L"a&&b&c", L'c'},      {L"a&&b&&c&d", 0},   {L"a&&b&", 0},     {L"", 0},          {L"ab", 0},
      {L"&&&x", L'x'},        {L"\u00C9&\u00C9", L'\u00E9'},
  };
  for (const auto& c : cases) EXPECT_EQ(ButtonAccessKey(c.caption), c.key) << c.caption;
}

// Positions are relative to a button 75 wide and 23 high, so (0, 23) is its bottom left corner and
// (75, 0) its top right. In rows 1, 4 and 6 the expected flags lack F: there the alignment
// replaces the flags passed in, while rows 2 and 5 add to them. Values outside 0 to 7 show no
// menu.
TEST(ButtonDropDown, PlacementByAlign) {
  const UINT F = TPM_RIGHTBUTTON;
  const struct {
    int align;
    bool show;
    int x, y;
    UINT flags;
    bool keep;
  } cases[] = {
      {0, true, 0, 23, F, false},          {1, true, 0, 0, 32, true},           {2, true, 0, 0, F | 8, true},
      {3, true, 75, 0, F, false},          {4, true, 0, 0, 40, true},           {5, true, 0, 23, F | 8, true},
      {6, true, 75, 0, 32, true},          {7, true, 75, 23, F, false},         {8, false, 0, 0, 0, false},
      {-1, false, 0, 0, 0, false},
  };
  for (const auto& c : cases) {
    const DropDownPlacement p = PlaceDropDown(c.align, F, 75, 23);
    EXPECT_EQ(p.show, c.show) << c.align;
    // With no menu to show, the position and flags carry no promise and are not compared.
    if (!c.show) continue;
    EXPECT_EQ(p.x, c.x) << c.align;
    EXPECT_EQ(p.y, c.y) << c.align;
    EXPECT_EQ(p.flags, c.flags) << c.align;
    EXPECT_EQ(p.keep_flags, c.keep) << c.align;
  }
}

TEST_F(ButtonTest, OptionGroupsFollowTheirContainer) {
  forms::Frame left, right;
  ASSERT_TRUE(left.Create(form_.hwnd, 5, 5, 190, 200, L"left"));
  ASSERT_TRUE(right.Create(form_.hwnd, 205, 5, 190, 200, L"right"));
  auto a1 = MakeButton(10, 20, 75, 23, left.hwnd);
  auto a2 = MakeButton(10, 60, 75, 23, left.hwnd);
  auto toggle = MakeButton(10, 100, 75, 23, left.hwnd);
  auto b1 = MakeButton(10, 20, 75, 23, right.hwnd);
  // Mode 2 makes an option button and mode 1 a toggle. The toggle shares the left frame with a1
  // and a2 to show that clearing siblings passes it by.
  for (auto* b : {a1.get(), a2.get(), b1.get()}) b->SetMode(2);
  toggle->SetMode(1);
  for (auto* b : {a1.get(), a2.get(), b1.get(), toggle.get()}) b->SetValue(true);
  // Values set from code leave the siblings alone.
  EXPECT_TRUE(a1->Value() && a2->Value() && b1->Value());

  // All four buttons are on at this point, so whatever is off after the click was cleared by it.
  MoveTo(a1->hwnd, {30, 10});
  Mouse(MOUSEEVENTF_LEFTDOWN);
  Mouse(MOUSEEVENTF_LEFTUP);
  EXPECT_TRUE(a1->Value());
  EXPECT_FALSE(a2->Value()) << "its frame-mate is cleared";
  EXPECT_TRUE(b1->Value()) << "another container's option stays";
  EXPECT_TRUE(toggle->Value()) << "a toggle button is no option";

  // The access key path must clear the siblings just as the mouse does; a1 was the one left on.
  a2->AccessKeyPress(L'x');
  EXPECT_TRUE(a2->Value());
  EXPECT_FALSE(a1->Value());
  // Parks the pointer off the buttons and lets the double-click time run out, so this press cannot
  // pair with a later one.
  MoveTo(form_.hwnd, kAway);
  WaitOutDoubleClick();
}

TEST_F(ButtonTest, AltLetterClicksTheOwnerOfTheKey) {
  auto scan = MakeButton(20, 20);
  auto fix = MakeButton(20, 60);
  scan->SetCaption(L"Start S&can");
  fix->SetCaption(L"&Fix");
  int fix_clicks = 0;
  // Replaces the logging handler, so a "Click" in the shared log can only come from scan, and a
  // click on the wrong button shows up in fix_clicks.
  fix->Click = [&] { ++fix_clicks; };
  fix->KeyDown = nullptr;  // the focused button sees Alt and C go by
  EXPECT_EQ(scan->AccessKeys(), L"c");
  fix->SetFocus();
  Pump();
  // Alt stays down around the tap, so the letter arrives as an Alt combination. It reaches scan
  // through the form's PreTranslate although fix has the focus.
  Key(VK_MENU, false);
  Tap('C');
  Key(VK_MENU, true);
  EXPECT_EQ(Joined(), L"Click");
  EXPECT_EQ(fix_clicks, 0);

  // Mode 0 answers Enter and Esc as a default or cancel button; a toggle ignores them.
  log_.clear();
  for (wchar_t k : {L'\r', L'\x1b'}) scan->AccessKeyPress(k);
  EXPECT_EQ(Joined(), L"Click, Click");
  log_.clear();
  scan->SetMode(1);
  for (wchar_t k : {L'\r', L'\x1b'}) scan->AccessKeyPress(k);
  EXPECT_EQ(Joined(), L"");
  EXPECT_FALSE(scan->Value());
  // The toggle that ignored Enter and Esc still answers its own letter, and its value flips on.
  scan->AccessKeyPress(L'c');
  EXPECT_TRUE(scan->Value());
}

TEST_F(ButtonTest, EnterGoesToTheDefaultButtonUnlessAButtonHasTheFocus) {
  auto ok = MakeButton(20, 20);
  auto other = MakeButton(20, 60);
  int other_clicks = 0;
  other->Click = [&] { ++other_clicks; };
  // Without this, Enter on the focused button would put a KeyDown entry into the shared log, which
  // must stay empty below.
  other->KeyDown = nullptr;
  forms::TextBox box;
  ASSERT_TRUE(box.Create(form_.hwnd, 150, 20, 100, 22));
  // One button serves as both default and cancel, so Enter and Esc from the text box should give
  // two clicks in the log.
  form_.DefaultButton = ok.get();
  form_.CancelButton = ok.get();

  box.SetFocus();
  Pump();
  Tap(VK_RETURN);
  Tap(VK_ESCAPE);
  EXPECT_EQ(Joined(), L"Click, Click");

  log_.clear();
  other->SetFocus();
  Pump();
  Tap(VK_RETURN);
  EXPECT_EQ(Joined(), L"") << "the focused button takes Enter";
  EXPECT_EQ(other_clicks, 1);
  // form_ belongs to the fixture and outlives ok, a local of this test, so the pointers are
  // cleared before the button is destroyed.
  form_.DefaultButton = form_.CancelButton = nullptr;
}

TEST_F(ButtonTest, DeactivationResetsTheButton) {
  auto b = MakeButton();
  // The low word of wp says how the form is activated and the high word whether it is minimised.
  // The second and fourth rows set the high word to show that only the low word decides.
  const struct {
    WPARAM wp;
    bool active;
  } cases[] = {
      {MAKEWPARAM(WA_INACTIVE, 0), false},
      {MAKEWPARAM(WA_INACTIVE, 1), false},  // minimised while deactivated
      {MAKEWPARAM(WA_ACTIVE, 0), true},
      {MAKEWPARAM(WA_CLICKACTIVE, 1), true},
  };
  for (const auto& c : cases) {
    b->SetFocus();
    MoveTo(b->hwnd, {30, 10});
    // Space is held with the pointer over the button, so each case starts from a pressed state;
    // the next assertion makes sure of it.
    Key(VK_SPACE, false);
    ASSERT_EQ(b->Model().mButtonState, 2);
    // The message is sent straight to the form, so the button sees the change although no other
    // window has really been activated.
    SendMessageW(form_.hwnd, WM_ACTIVATE, c.wp, 0);
    EXPECT_EQ(b->Model().mParentActive, c.active) << c.wp;
    EXPECT_EQ(b->Model().mButtonState, 0) << c.wp;
    // The button state goes back to 0 in every case, but the space, focus and capture checks apply
    // only to a real deactivation.
    if (!c.active) {
      EXPECT_FALSE(b->Model().mSpaceDown);
      EXPECT_FALSE(b->Model().mHasFocus);
      EXPECT_NE(GetCapture(), b->hwnd) << "the press is over";
    }
    // Lets go of Space so the next case does not begin with the key already down, then brings the
    // form back to the front.
    Key(VK_SPACE, true);
    SetForegroundWindow(form_.hwnd);
    Pump();
  }
}

TEST_F(ButtonTest, SubclassCallbackActsOnlyAfterTheWindow) {
  auto b = MakeButton();
  // The rows share one button and build on each other. The first expects the active state left by
  // the setup, and the WM_NCACTIVATE row with TRUE has to undo the deactivation before it.
  const struct {
    bool before;
    UINT msg;
    WPARAM wp;
    bool active_after;
  } cases[] = {
      {true, WM_ACTIVATE, WA_INACTIVE, true},    // no before stage: nothing happens
      {false, WM_ACTIVATE, WA_INACTIVE, false},
      {false, WM_NCACTIVATE, TRUE, true},
      {false, WM_NCACTIVATE, FALSE, false},
      {false, WM_ACTIVATE, WA_ACTIVE, true},
  };
  for (const auto& c : cases) {
    bool handled = false;
    // An arbitrary marker: if the callback wrote a result of its own, the comparison below would
    // show it.
    LRESULT result = 1234;
    HWND h = form_.hwnd;
    UINT msg = c.msg;
    WPARAM wp = c.wp;
    LPARAM lp = 0;
    b->Subclass_WndProc(c.before, handled, result, h, msg, wp, lp);
    EXPECT_EQ(b->Model().mParentActive, c.active_after) << c.msg << " " << c.wp;
    EXPECT_EQ(result, 1234) << "the window's own result stands";
  }
}

// Closes whatever menu is up a moment after it opened.
void CALLBACK CloseMenu(HWND, UINT, UINT_PTR id, DWORD) {
  // A timer set by SetTimer repeats until killed, so it is stopped at its first tick. EndMenu
  // works here because the callback runs on the thread that owns the menu.
  KillTimer(nullptr, id);
  EndMenu();
}
void CALLBACK ChooseFirstItem(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(nullptr, id);
  INPUT in[4] = {};
  // Four events in order: Down pressed and released, then Enter pressed and released. Odd indexes
  // are the releases. They are only queued here; the menu's own loop reads them after the callback
  // returns.
  for (auto& i : in) i.type = INPUT_KEYBOARD;
  in[0].ki.wVk = in[1].ki.wVk = VK_DOWN;
  in[2].ki.wVk = in[3].ki.wVk = VK_RETURN;
  in[1].ki.dwFlags = in[3].ki.dwFlags = KEYEVENTF_KEYUP;
  SendInput(4, in, sizeof(INPUT));
}

TEST_F(ButtonTest, DropDownMenuReplacesTheClickEvents) {
  auto b = MakeButton();
  forms::Menu menu;
  int chosen = 0;
  bool menu_closed = false;
  menu.Add(L"First", [&] {
    ++chosen;
    // #32768 is the system's window class for menus. No such window, or a hidden one, means the
    // menu had gone before the handler ran.
    HWND popup = FindWindowW(L"#32768", nullptr);
    menu_closed = !popup || !IsWindowVisible(popup);
  });
  b->SetPopupMenu(&menu, 7, 0);

  // A timer ends the menu: nothing is raised and the button is released.
  SetTimer(nullptr, 0, 300, CloseMenu);
  // The timer must already be running: the press opens a menu whose modal loop holds this thread
  // until something ends it.
  MoveTo(b->hwnd, {30, 10});
  Mouse(MOUSEEVENTF_LEFTDOWN);
  Mouse(MOUSEEVENTF_LEFTUP);
  EXPECT_EQ(Joined(), L"");
  EXPECT_EQ(b->Model().mButtonState, 0);
  EXPECT_EQ(chosen, 0);
  MoveTo(form_.hwnd, kAway);
  EXPECT_EQ(Joined(), L"MouseLeave") << "a real leave once the menu is gone";
  log_.clear();
  WaitOutDoubleClick();

  // An item chosen runs its handler after the menu has closed.
  SetTimer(nullptr, 0, 300, ChooseFirstItem);
  MoveTo(b->hwnd, {30, 10});
  Mouse(MOUSEEVENTF_LEFTDOWN);
  Mouse(MOUSEEVENTF_LEFTUP);
  EXPECT_TRUE(delmo::testing::PumpUntil([&] { return chosen > 0; }, 10000, &forms::PreTranslate));
  // The wait above stops at the first call, so this further pump gives a mistaken second one time
  // to arrive before the count is compared with 1.
  Pump();
  EXPECT_EQ(chosen, 1);
  EXPECT_TRUE(menu_closed) << "the item's handler runs after the menu loop";
  EXPECT_EQ(Joined(), L"");

  b->UnsetPopupMenu();
  MoveTo(form_.hwnd, kAway);
  EXPECT_EQ(Joined(), L"MouseLeave");
  log_.clear();
  WaitOutDoubleClick();
  MoveTo(b->hwnd, {30, 10});
  Mouse(MOUSEEVENTF_LEFTDOWN);
  Mouse(MOUSEEVENTF_LEFTUP);
  // Without a menu the ordinary events are back, and Click comes before MouseUp.
  EXPECT_EQ(Joined(), L"MouseDown 1, Click, MouseUp 1");
  b->SetPopupMenu(nullptr);  // not a menu: ignored
  log_.clear();
  // BM_CLICK raises Click without mouse events, and the Click also shows that the null menu left
  // the button an ordinary one.
  SendMessageW(b->hwnd, BM_CLICK, 0, 0);
  EXPECT_EQ(Joined(), L"Click");
  MoveTo(form_.hwnd, kAway);
  WaitOutDoubleClick();
}

BOOL CALLBACK CountTooltip(HWND h, LPARAM count) {
  wchar_t cls[64] = {};
  GetClassNameW(h, cls, 64);
  // Window class names are not case sensitive, hence lstrcmpiW. The counter travels as a pointer
  // in the LPARAM.
  if (lstrcmpiW(cls, TOOLTIPS_CLASSW) == 0) ++*reinterpret_cast<int*>(count);
  return TRUE;
}
int Tooltips() {
  int n = 0;
  EnumThreadWindows(GetCurrentThreadId(), CountTooltip, reinterpret_cast<LPARAM>(&n));
  return n;
}

TEST_F(ButtonTest, TooltipCarriesItsSettingsAndIsMadeOnce) {
  // Other tooltips may already exist on this thread, so later counts are compared with this one
  // and not with fixed numbers.
  const int before = Tooltips();
  auto b = MakeButton();
  b->SetToolTip(L"Scan the chosen folders");
  b->SetTooltipTitle(L"Scan");
  b->SetToolTipIcon(2);
  b->SetTooltipBackColor(RGB(10, 20, 30));
  for (int i = 0; i < 4; ++i) {  // each turn to hot brings the tooltip up to date
    MoveTo(b->hwnd, {30, 10});
    MoveTo(form_.hwnd, kAway);
    // State 0 confirms the pointer has really left; otherwise the next move would not be a new
    // turn to hot.
    ASSERT_EQ(b->Model().mButtonState, 0);
  }
  MoveTo(b->hwnd, {30, 10});
  HWND tip = b->TooltipWindow();
  ASSERT_NE(tip, nullptr);
  EXPECT_EQ(Tooltips(), before + 1);

  wchar_t text[80] = {};
  TOOLINFOW ti{};
  ti.cbSize = sizeof(ti);
  // A tool is identified by hwnd and uId together; here both are the button's handle. The 80 sent
  // with the message is the size of text in characters.
  ti.hwnd = b->hwnd;
  ti.uId = reinterpret_cast<UINT_PTR>(b->hwnd);
  ti.lpszText = text;
  SendMessageW(tip, TTM_GETTEXTW, 80, reinterpret_cast<LPARAM>(&ti));
  EXPECT_STREQ(text, L"Scan the chosen folders");
  // Wine's tooltip answers TTM_GETTITLE with nothing: the title and icon cannot be read back.
  EXPECT_EQ(SendMessageW(tip, TTM_GETMAXTIPWIDTH, 0, 0), 240);
  EXPECT_EQ(static_cast<COLORREF>(SendMessageW(tip, TTM_GETTIPBKCOLOR, 0, 0)), RGB(10, 20, 30));

  // The shadow is a style of the window class, not of the window, so it is read from the class.
  EXPECT_NE(GetClassLongPtrW(tip, GCL_STYLE) & CS_DROPSHADOW, 0u);

  // A new text shows from the next turn to hot.
  b->SetToolTip(L"Stop the scan");
  MoveTo(form_.hwnd, kAway);
  ASSERT_EQ(b->Model().mButtonState, 0);
  MoveTo(b->hwnd, {30, 10});
  SendMessageW(tip, TTM_GETTEXTW, 80, reinterpret_cast<LPARAM>(&ti));
  EXPECT_STREQ(text, L"Stop the scan");

  // The balloon and the reading order are window styles: the tooltip is made again, still one.
  b->SetToolTipType(1);
  // The handle is asked for again because tip may no longer name the tooltip once it has been
  // remade.
  EXPECT_NE(GetWindowLongW(b->TooltipWindow(), GWL_STYLE) & TTS_BALLOON, 0);
  b->SetRightToLeft(true);
  EXPECT_NE(GetWindowLongW(b->TooltipWindow(), GWL_EXSTYLE) & WS_EX_LAYOUTRTL, 0);
  EXPECT_EQ(Tooltips(), before + 1);
  b.reset();
  EXPECT_EQ(Tooltips(), before) << "the tooltip goes with its button";
  MoveTo(form_.hwnd, kAway);
}

// A back colour of 0 means the system's tooltip colour, not black. The pointer is put over the
// button first, so that there is a tooltip to ask.
TEST_F(ButtonTest, TooltipKeepsTheSystemColourForZero) {
  auto b = MakeButton();
  b->SetTooltipBackColor(0);
  MoveTo(b->hwnd, {30, 10});
  ASSERT_NE(b->TooltipWindow(), nullptr);
  EXPECT_EQ(static_cast<COLORREF>(SendMessageW(b->TooltipWindow(), TTM_GETTIPBKCOLOR, 0, 0)),
            GetSysColor(COLOR_INFOBK));
  MoveTo(form_.hwnd, kAway);
}

}  // namespace
}  // namespace delmo::controls::testing
