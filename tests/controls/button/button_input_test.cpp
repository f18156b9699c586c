// What a user's mouse and keyboard make of a button: events in order, final state and value.
#include <string>
#include <vector>

#include "tests/controls/button/button_fixture.h"
#include "tests/support/pixels.h"
#include "tests/support/slowness.h"
#include "forms/clock.h"

namespace delmo::controls::testing {
namespace {

// One step of a user's input; points are in the button's pixels (75 x 23).
enum class Act { Move, Down, Up, RightDown, RightUp, KeyDown, KeyUp, Steal, Release };
// Down, Up and the other button acts carry no point of their own: they happen wherever the last
// Move left the cursor. A key act uses x alone, so y stays 0.
struct Step {
  Act act;
  int x = 0;  // Move: point; KeyDown/KeyUp: virtual key
  int y = 0;
};

struct Sequence {
  const char* name;
  // The case names below give the meanings: 0 is a push button, 1 a toggle, 2 an option button.
  long mode;
  std::vector<Step> steps;
  // The whole log joined with ", ", so one extra event or two swapped ones fail the case.
  const wchar_t* events;
  int state;   // mButtonState afterwards: the cursor rests where the steps left it
  bool value;  // Value afterwards
};

// Well inside the 75 x 23 pixels, so a press after it hits the button.
const Step kIn{Act::Move, 30, 10};
const Step kDown{Act::Down};
const Step kUp{Act::Up};

// The right and bottom edges are outside: x 75 is one past the last pixel, 74, so the release
// there raises MouseUp but no Click. A release at x 0 raises no Click either, although the cursor
// has not left. Space clicks on release, and another key in between voids it. Enter raises Click
// before its KeyDown, gives no KeyUp, and leaves a toggle or option button's value False. The
// second press of a double click still raises its own Click.
const Sequence kSequences[] = {
    {"release inside", 0, {kIn, kDown, kUp}, L"MouseDown 1, Click, MouseUp 1", 1, false},
    {"release at x 0", 0, {kIn, kDown, {Act::Move, 0, 10}, kUp}, L"MouseDown 1, MouseUp 1", 1, false},
    // A move off the button, held or not, is told to it (MouseLeave) before the next step.
    {"release on the right edge", 0, {kIn, kDown, {Act::Move, 75, 10}, kUp}, L"MouseDown 1, MouseLeave, MouseUp 1",
     0, false},
    {"release on the bottom edge", 0, {kIn, kDown, {Act::Move, 30, 23}, kUp}, L"MouseDown 1, MouseLeave, MouseUp 1",
     0, false},
    {"drag out and back", 0, {kIn, kDown, {Act::Move, 120, 60}, kIn, kUp},
     L"MouseDown 1, MouseLeave, Click, MouseUp 1", 1, false},
    {"toggle click", 1, {kIn, kDown, kUp}, L"MouseDown 1, Click, MouseUp 1", 2, true},
    {"option click", 2, {kIn, kDown, kUp}, L"MouseDown 1, Click, MouseUp 1", 2, true},
    {"right click", 0, {kIn, {Act::RightDown}, {Act::RightUp}}, L"MouseUp 2", 1, false},
    {"space", 1, {kIn, {Act::KeyDown, VK_SPACE}, {Act::KeyUp, VK_SPACE}}, L"KeyDown 32, Click, KeyUp 32", 2, true},
    {"space then another key", 0,
     {kIn, {Act::KeyDown, VK_SPACE}, {Act::KeyDown, 'A'}, {Act::KeyUp, 'A'}, {Act::KeyUp, VK_SPACE}},
     L"KeyDown 32, KeyDown 65, KeyUp 32", 1, false},
    {"enter on a push button", 0, {kIn, {Act::KeyDown, VK_RETURN}, {Act::KeyUp, VK_RETURN}}, L"Click, KeyDown 13", 1,
     false},
    {"enter on a toggle button", 1, {kIn, {Act::KeyDown, VK_RETURN}, {Act::KeyUp, VK_RETURN}}, L"Click, KeyDown 13",
     1, false},
    {"enter on an option button", 2, {kIn, {Act::KeyDown, VK_RETURN}, {Act::KeyUp, VK_RETURN}},
     L"Click, KeyDown 13", 1, false},
    {"double click", 0, {kIn, kDown, kUp, kDown, kUp},
     L"MouseDown 1, Click, MouseUp 1, MouseDown 1, DblClick, Click, MouseUp 1", 1, false},
    {"capture stolen mid-press", 0, {kIn, kDown, {Act::Steal}, kUp, {Act::Release}}, L"MouseDown 1", 1, false},
};

// Turns a case name into the letters, digits and underscores that googletest accepts, so "release
// at x 0" becomes "release_at_x_0". Two names that differ only in punctuation would give the same
// slug, and googletest needs each name to be unique.
std::string Slug(std::string n) {
  // isalnum is undefined for a negative char, hence the cast to unsigned char.
  for (char& ch : n)
    if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return n;
}

// WithParamInterface adds only the parameter, since ButtonTest already brings the test base class.
// The leading :: is needed because the enclosing namespace is itself called testing.
class InputSequences : public ButtonTest, public ::testing::WithParamInterface<Sequence> {};

TEST_P(InputSequences, EventsAndFinalState) {
  const Sequence& c = GetParam();
  auto b = MakeButton();
  b->SetMode(c.mode);
  // Something that can take the mouse away from the button.
  HWND thief = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 300, 150, 40, 40, form_.hwnd, nullptr,
                               nullptr, nullptr);
  // Focus is set and its messages are pumped before the log is cleared, so the log holds only what
  // the steps cause.
  b->SetFocus();
  Pump();
  log_.clear();
  for (const Step& s : c.steps) {
    switch (s.act) {
      case Act::Move: MoveTo(b->hwnd, {s.x, s.y}); break;
      case Act::Down: Mouse(MOUSEEVENTF_LEFTDOWN); break;
      case Act::Up: Mouse(MOUSEEVENTF_LEFTUP); break;
      case Act::RightDown: Mouse(MOUSEEVENTF_RIGHTDOWN); break;
      case Act::RightUp: Mouse(MOUSEEVENTF_RIGHTUP); break;
      // The second argument of Key tells a release from a press: false presses, true releases.
      case Act::KeyDown: Key(static_cast<WORD>(s.x), false); break;
      case Act::KeyUp: Key(static_cast<WORD>(s.x), true); break;
      // Windows tells the button that it has lost the capture. The Up that follows goes to the
      // thief, which is why that case ends with "MouseDown 1" alone.
      case Act::Steal: SetCapture(thief); Pump(); break;
      case Act::Release: ReleaseCapture(); Pump(); break;
    }
  }
  EXPECT_EQ(Joined(), c.events);
  // Checked while the cursor still rests where the steps left it; moving it away first would turn
  // a 1 into a 0.
  EXPECT_EQ(b->Model().mButtonState, c.state);
  EXPECT_EQ(b->Value(), c.value);
  // No sequence may leave a press half done, not even the one whose release never reached the
  // button.
  EXPECT_FALSE(b->Model().mMouseDown);
  EXPECT_FALSE(b->Model().mSpaceDown);
  EXPECT_NE(GetCapture(), b->hwnd) << "the button must not keep the mouse";
  delmo::testing::SaveArtifact(delmo::testing::CaptureClient(b->hwnd), "button_after_" + Slug(c.name));
  DestroyWindow(thief);
  // The cursor leaves and the double-click time runs out, so a later press is not taken for the
  // second half of this one.
  MoveTo(form_.hwnd, kAway);
  WaitOutDoubleClick();
}

INSTANTIATE_TEST_SUITE_P(Button, InputSequences, ::testing::ValuesIn(kSequences),
                         [](const auto& info) { return Slug(info.param.name); });

// MouseEnter is counted in enters_ and not written to the log, which is why no sequence above
// lists it.
TEST_F(ButtonTest, HoverRaisesMouseEnterOnEveryMoveAndLeaveOnce) {
  auto b = MakeButton();
  MoveTo(b->hwnd, {10, 10});
  MoveTo(b->hwnd, {20, 10});
  MoveTo(b->hwnd, {30, 12});
  EXPECT_EQ(enters_, 3);
  EXPECT_EQ(b->Model().mButtonState, 1);
  MoveTo(form_.hwnd, kAway);
  EXPECT_EQ(Joined(), L"MouseLeave");
  EXPECT_EQ(b->Model().mButtonState, 0);
}

TEST_F(ButtonTest, ClickRunsAfterThePressIsOver) {
  // A scan runs inside Click: the mouse must be free and the button drawn released by then.
  auto b = MakeButton();
  // Both start with values that fail the checks below, so a Click that never runs cannot pass.
  bool captured = true;
  int state = -1;
  b->Click = [&] {
    captured = GetCapture() == b->hwnd;
    state = b->Model().mButtonState;
    b->SetCaption(L"Stop S&can");
    RECT pending{};
    EXPECT_FALSE(GetUpdateRect(b->hwnd, &pending, FALSE)) << "the new caption is painted at once";
  };
  MoveTo(b->hwnd, {30, 10});
  Mouse(MOUSEEVENTF_LEFTDOWN);
  Mouse(MOUSEEVENTF_LEFTUP);
  EXPECT_FALSE(captured);
  // Inside Click the state is 0 although the cursor is on the button; once the release is dealt
  // with it is 1, as in "release inside".
  EXPECT_EQ(state, 0);
  wchar_t text[32] = {};
  GetWindowTextW(b->hwnd, text, 32);
  EXPECT_STREQ(text, L"Stop S&can");
  MoveTo(form_.hwnd, kAway);
  WaitOutDoubleClick();
}

TEST_F(ButtonTest, StopClickArrivesWhileTheScanRunsInsideClick) {
  // The scan runs inside Click and pumps; Stop is a second Click on the same button.
  auto b = MakeButton();
  auto other = MakeButton(20, 60);
  int other_clicks = 0;
  other->Click = [&] { ++other_clicks; };
  b->SetCaption(L"Start S&can");
  // The first Click finds depth 0 and runs the scan. The second arrives inside it, finds depth 1,
  // and only sets the flag.
  int depth = 0;
  bool stopped = false;
  std::wstring caption_during_scan;
  b->Click = [&] {
    if (depth > 0) {
      stopped = true;
      return;
    }
    ++depth;
    b->SetCaption(L"Stop S&can");
    caption_during_scan = b->Caption();
    MoveTo(other->hwnd, {30, 10});  // the other windows take clicks meanwhile
    Mouse(MOUSEEVENTF_LEFTDOWN);
    Mouse(MOUSEEVENTF_LEFTUP);
    // The press that started the scan is still recent; without this wait the next one on the same
    // button could count as a double click.
    WaitOutDoubleClick();
    MoveTo(b->hwnd, {30, 10});
    Mouse(MOUSEEVENTF_LEFTDOWN);
    Mouse(MOUSEEVENTF_LEFTUP);
    // A Stop that never comes ends the loop at this time, so the test fails instead of hanging.
    const std::uint64_t end = forms::Milliseconds() + delmo::testing::Patience(3000);
    while (!stopped && forms::Milliseconds() < end) forms::YieldPoint();
    b->SetCaption(L"Start S&can");
    --depth;
  };
  MoveTo(b->hwnd, {30, 10});
  Mouse(MOUSEEVENTF_LEFTDOWN);
  // The checks below count on the whole scan having ended by the time this call returns.
  Mouse(MOUSEEVENTF_LEFTUP);
  EXPECT_TRUE(stopped);
  EXPECT_EQ(other_clicks, 1);
  EXPECT_EQ(caption_during_scan, L"Stop S&can");
  EXPECT_EQ(b->Caption(), L"Start S&can");
  EXPECT_FALSE(b->Model().mMouseDown);
  MoveTo(form_.hwnd, kAway);
  WaitOutDoubleClick();
}

TEST_F(ButtonTest, HandlerThatDestroysItsButton) {
  for (auto* event : {"Click", "MouseDown"}) {
    auto b = MakeButton();
    // Reaches the button until the press; after that it may dangle, so the checks look only at b
    // and the log.
    tkbutton* raw = b.get();
    auto kill = [&] { b.reset(); };
    if (std::string(event) == "Click") raw->Click = kill;
    else raw->MouseDown = [&](int, int, float, float) { kill(); };
    MoveTo(raw->hwnd, {30, 10});
    Mouse(MOUSEEVENTF_LEFTDOWN);
    Mouse(MOUSEEVENTF_LEFTUP);
    EXPECT_EQ(b, nullptr) << event;
    // MouseUp normally follows Click, so it must not appear once Click has destroyed the button.
    // The empty test comes first because back() on an empty vector is undefined.
    EXPECT_TRUE(log_.empty() || log_.back() != L"MouseUp 1") << event << ": nothing after the handler";
    log_.clear();
    MoveTo(form_.hwnd, kAway);
    WaitOutDoubleClick();
  }
}

// An open menu runs its own message loop, which still dispatches timers, so this callback can
// close it from inside.
void CALLBACK EndAnyMenu(HWND, UINT, UINT_PTR, DWORD) { EndMenu(); }

TEST_F(ButtonTest, AltSpaceRaisesNoKeyDown) {
  auto b = MakeButton();
  b->SetFocus();
  Pump();
  // The form's system menu may open: close it whatever opens.
  UINT_PTR timer = SetTimer(nullptr, 0, 50, EndAnyMenu);
  INPUT in[4] = {};
  for (auto& i : in) i.type = INPUT_KEYBOARD;
  in[0].ki.wVk = VK_MENU;
  in[1].ki.wVk = VK_SPACE;
  in[2].ki.wVk = VK_SPACE;
  in[2].ki.dwFlags = KEYEVENTF_KEYUP;
  in[3].ki.wVk = VK_MENU;
  in[3].ki.dwFlags = KEYEVENTF_KEYUP;
  // One call puts Alt down, Space down, Space up and Alt up into the input stream with nothing in
  // between.
  SendInput(4, in, sizeof(INPUT));
  // Done when every key has been taken in and no menu is left open.
  EXPECT_TRUE(delmo::testing::PumpUntil(
      [] { return HIWORD(GetQueueStatus(QS_KEY)) == 0 && GetKeyState(VK_MENU) >= 0; }, 10000,
      &forms::PreTranslate));
  KillTimer(nullptr, timer);
  // Only the Space is ruled out; other entries may stand in the log.
  for (const auto& e : log_) EXPECT_NE(e, L"KeyDown 32");
  EXPECT_FALSE(b->Model().mSpaceDown);
}

TEST_F(ButtonTest, KeyPressAndCursorShape) {
  auto b = MakeButton();
  std::vector<int> presses;
  b->KeyPress = [&](int ascii) { presses.push_back(ascii); };
  b->SetFocus();
  Pump();
  // KeyPress gets the character, not the virtual key: key 65 without Shift arrives as 'a', 97.
  Tap('A');
  Tap(VK_SPACE);
  EXPECT_EQ(presses, (std::vector<int>{'a', ' '}));

  const struct {
    bool hand;
    int pointer;
    LPCWSTR expected;
  } cases[] = {{true, 0, IDC_HAND}, {false, 11, IDC_WAIT}, {false, 2, IDC_CROSS}, {false, 0, IDC_ARROW}};
  // System cursors are shared, so loading one again gives the same handle and comparing handles is
  // enough. Ending with pointer 0 shows that the arrow comes back after the cross.
  for (const auto& c : cases) {
    b->SetHandPointer(c.hand);
    if (!c.hand) b->SetMousePointer(c.pointer);
    MoveTo(b->hwnd, {30, 10});
    MoveTo(b->hwnd, {32, 11});
    EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, c.expected)) << c.pointer;
  }
  MoveTo(form_.hwnd, kAway);
  WaitOutDoubleClick();
}

TEST_F(ButtonTest, FocusLostMidSpaceEndsThePress) {
  auto a = MakeButton(20, 20);
  auto b = MakeButton(20, 60);
  a->SetFocus();
  Pump();
  Key(VK_SPACE, false);
  // Space takes the mouse capture while it is held. Without that the rest would prove nothing, so
  // the test stops here.
  ASSERT_EQ(GetCapture(), a->hwnd);
  b->SetFocus();
  Key(VK_SPACE, true);
  EXPECT_NE(GetCapture(), a->hwnd);
  EXPECT_FALSE(a->Model().mSpaceDown);
  EXPECT_EQ(Joined(), L"KeyDown 32, KeyUp 32") << "no Click: a's press was void, b saw only the release";
}

TEST_F(ButtonTest, ArrowsAndTabMoveTheFocus) {
  auto a = MakeButton(20, 20);
  auto b = MakeButton(20, 60);
  b->SetFocus();
  Pump();
  // Up goes back from b to a, Right goes on from a to b, and Tab from b comes round to a.
  Tap(VK_UP);
  EXPECT_EQ(GetFocus(), a->hwnd);
  Tap(VK_RIGHT);
  EXPECT_EQ(GetFocus(), b->hwnd);
  Tap(VK_TAB);  // through the form's own routing
  EXPECT_EQ(GetFocus(), a->hwnd);
  EXPECT_EQ(Joined(), L"KeyDown 38, KeyDown 39") << "Tab is the form's, not the button's";
}

TEST_F(ButtonTest, DisabledButtonClicksNever) {
  auto b = MakeButton();
  b->SetEnabled(false);
  EXPECT_FALSE(IsWindowEnabled(b->hwnd));
  MoveTo(b->hwnd, {30, 10});
  Mouse(MOUSEEVENTF_LEFTDOWN);
  Mouse(MOUSEEVENTF_LEFTUP);
  // Windows keeps real mouse input from a disabled window, but a sent message still arrives, so
  // here the button itself has to refuse.
  SendMessageW(b->hwnd, BM_CLICK, 0, 0);
  b->AccessKeyPress(L'c');
  EXPECT_EQ(Joined(), L"");
  b->SetEnabled(true);
  SendMessageW(b->hwnd, BM_CLICK, 0, 0);
  EXPECT_EQ(Joined(), L"Click") << "BM_CLICK clicks without MouseDown or MouseUp";
  MoveTo(form_.hwnd, kAway);
  WaitOutDoubleClick();
}

}  // namespace
}  // namespace delmo::controls::testing
