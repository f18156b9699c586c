// The button's state kept in step with the window and the system: Enabled through any
// reference, the themed shape after a theme change, the tooltip colour on every hot turn, an
// option group answering Space, and a press voided by a lost focus. Moves and presses are sent
// as messages with their point, so nothing here waits on the system's mouse-leave timer.
#include <windows.h>
#include <windowsx.h>
#include <commctrl.h>

#include <string>

#include "controls/button/button_paint.h"
#include "forms/controls.h"
#include "tests/controls/button/button_fixture.h"
#include "tests/support/pixels.h"

namespace delmo::controls::testing {
namespace {

using delmo::testing::CaptureClient;

// The pointer away from the form, where it sends the buttons nothing.
void PointerAway(HWND form) {
  RECT r;
  GetWindowRect(form, &r);
  SetCursorPos(r.right + 60, r.bottom + 60);
}

void SendMove(HWND w, int x, int y) { SendMessageW(w, WM_MOUSEMOVE, 0, MAKELPARAM(x, y)); }

TEST_F(ButtonTest, EnabledFollowsEveryPathToTheWindow) {
  struct Path {
    const char* name;
    const char* slug;
    void (*set)(tkbutton&, bool);
  };
  const Path paths[] = {
      {"the button's own member", "member", [](tkbutton& b, bool on) { b.SetEnabled(on); }},
      {"a Control reference", "control", [](tkbutton& b, bool on) { static_cast<forms::Control&>(b).SetEnabled(on); }},
      {"EnableWindow", "enablewindow", [](tkbutton& b, bool on) { EnableWindow(b.hwnd, on); }},
  };
  PointerAway(form_.hwnd);
  auto reference = MakeButton(20, 20);
  reference->SetCaption(L"Fix");
  for (const Path& p : paths) {
    auto b = MakeButton(20, 60);
    b->SetCaption(L"Fix");
    for (bool on : {false, true}) {
      reference->SetEnabled(on);
      p.set(*b, on);
      const forms::Control& as_control = *b;
      EXPECT_EQ(IsWindowEnabled(b->hwnd) != FALSE, on) << p.name;
      EXPECT_EQ(b->Enabled(), on) << p.name;
      EXPECT_EQ(as_control.Enabled(), on) << p.name;
      Pump();
      EXPECT_EQ(CaptureClient(b->hwnd).data, CaptureClient(reference->hwnd).data)
          << p.name << ": drawn " << (on ? "enabled" : "disabled") << " like the button's own setter draws it";
    }
    p.set(*b, false);
    Pump();
    delmo::testing::SaveArtifact(CaptureClient(b->hwnd), std::string("button_disabled_by_") + p.slug);
  }
}

TEST_F(ButtonTest, ThemedShapeIsRemadeWhenTheThemeChanges) {
  auto b = MakeButton();
  b->SetButtonStyle(13);
  ASSERT_EQ(b->ButtonStyle(), 13) << "Wine has a theme";
  RECT rc;
  GetClientRect(b->hwnd, &rc);
  // The outline an earlier theme left.
  ASSERT_TRUE(SetWindowRgn(b->hwnd, CreateEllipticRgn(0, 0, rc.right, rc.bottom), TRUE));
  HRGN wanted = MakeButtonRegion(b->Model(), rc.right, rc.bottom);
  HRGN current = CreateRectRgn(0, 0, 0, 0);
  ASSERT_NE(GetWindowRgn(b->hwnd, current), ERROR);
  ASSERT_FALSE(EqualRgn(current, wanted)) << "the old outline differs from the theme's";

  SendMessageW(b->hwnd, WM_THEMECHANGED, 0, 0);
  ASSERT_NE(GetWindowRgn(b->hwnd, current), ERROR);
  EXPECT_TRUE(EqualRgn(current, wanted)) << "the new theme's outline, without a resize";
  EXPECT_EQ(b->ButtonStyle(), 13);
  DeleteObject(current);
  DeleteObject(wanted);
}

TEST_F(ButtonTest, TooltipColourZeroIsTheSystemColourOnEveryHotTurn) {
  PointerAway(form_.hwnd);
  auto b = MakeButton();
  b->SetToolTip(L"Scan the chosen folders");
  auto turn_hot = [&] {
    SendMove(b->hwnd, -10, -10);  // over the form: normal
    SendMove(b->hwnd, 30, 10);    // over the button: hot, the tooltip brought up to date
    return b->TooltipWindow() ? static_cast<COLORREF>(SendMessageW(b->TooltipWindow(), TTM_GETTIPBKCOLOR, 0, 0))
                              : CLR_INVALID;
  };
  const struct {
    OleColor set;
    COLORREF shown;
  } turns[] = {
      {RGB(10, 20, 30), RGB(10, 20, 30)},
      {0, GetSysColor(COLOR_INFOBK)},  // back to the system colour, in the same tooltip
      {0x80000010u, GetSysColor(COLOR_BTNSHADOW)},  // a system colour of its own
      {0, GetSysColor(COLOR_INFOBK)},
  };
  for (const auto& t : turns) {
    b->SetTooltipBackColor(t.set);
    EXPECT_EQ(turn_hot(), t.shown) << std::hex << t.set;
  }
}

TEST_F(ButtonTest, SpaceOnAnOptionButtonClearsItsGroupOnly) {
  forms::Frame other;
  ASSERT_TRUE(other.Create(form_.hwnd, 200, 5, 190, 120, L"other"));
  auto a1 = MakeButton(20, 20);
  auto a2 = MakeButton(20, 60);
  auto b1 = MakeButton(10, 30, 75, 23, other.hwnd);
  for (auto* b : {a1.get(), a2.get(), b1.get()}) b->SetMode(2);
  a1->SetValue(true);
  b1->SetValue(true);
  a2->SetFocus();
  Pump();
  ASSERT_EQ(GetFocus(), a2->hwnd);
  log_.clear();
  Key(VK_SPACE, false);
  EXPECT_TRUE(a2->Value()) << "chosen on the key going down";
  EXPECT_FALSE(a1->Value()) << "its group-mate is cleared";
  Key(VK_SPACE, true);
  EXPECT_TRUE(a2->Value());
  EXPECT_FALSE(a1->Value());
  EXPECT_TRUE(b1->Value()) << "another container's option stays";
  EXPECT_EQ(Joined(), L"KeyDown 32, Click, KeyUp 32");
}

TEST_F(ButtonTest, PressVoidedByALostFocusChoosesNothing) {
  PointerAway(form_.hwnd);
  auto option = MakeButton(20, 20);
  auto chosen = MakeButton(20, 60);
  auto elsewhere = MakeButton(20, 100);
  option->SetMode(2);
  chosen->SetMode(2);
  chosen->SetValue(true);
  const LPARAM inside = MAKELPARAM(30, 10);
  log_.clear();

  SendMessageW(option->hwnd, WM_LBUTTONDOWN, MK_LBUTTON, inside);
  ASSERT_EQ(option->Model().mButtonState, kStatePressed);
  elsewhere->SetFocus();  // a window of the handler's, say, takes the focus mid-press
  EXPECT_FALSE(option->Model().mMouseDown);
  EXPECT_EQ(option->Model().mButtonState, kStateNormal);
  EXPECT_NE(GetCapture(), option->hwnd);
  SendMessageW(option->hwnd, WM_LBUTTONUP, 0, inside);
  EXPECT_FALSE(option->Value()) << "the voided press chose nothing";
  EXPECT_TRUE(chosen->Value());
  EXPECT_EQ(Joined(), L"MouseDown 1, MouseUp 1") << "no Click";

  // The next press is a press again.
  log_.clear();
  SendMessageW(option->hwnd, WM_LBUTTONDOWN, MK_LBUTTON, inside);
  SendMessageW(option->hwnd, WM_LBUTTONUP, 0, inside);
  EXPECT_TRUE(option->Value());
  EXPECT_FALSE(chosen->Value());
  EXPECT_EQ(Joined(), L"MouseDown 1, Click, MouseUp 1");
}

}  // namespace
}  // namespace delmo::controls::testing
