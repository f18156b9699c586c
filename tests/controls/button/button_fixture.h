#pragma once

// A shown form with tkbuttons on it, real input through SendInput, and a log of the events
// the buttons raise.
#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "controls/button/tkbutton.h"
#include "forms/form.h"
#include "forms/yield.h"
#include "tests/support/input.h"
#include "tests/support/pump.h"

namespace delmo::controls::testing {

class ButtonForm : public forms::Form {
 public:
  ButtonForm() : Form(L"button test", 420, 260) {}
};

// Dispatches this thread's messages the way the program's loop does (access keys, Tab, Enter
// and Esc go through the form first) until none has come for quiet_ms.
inline void Pump(unsigned quiet_ms = 60, unsigned timeout_ms = 3000) {
  delmo::testing::PumpUntilIdle(quiet_ms, timeout_ms, &forms::PreTranslate);
}

// A point of the form's client area away from every button the tests make.
inline constexpr POINT kAway{350, 180};

class ButtonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    form_.LoadForm();
    form_.Show();
    SetForegroundWindow(form_.hwnd);
    // Keys go to the active window: none may be sent before the form is.
    ASSERT_TRUE(delmo::testing::PumpUntil([this] { return GetForegroundWindow() == form_.hwnd; }, 10000,
                                          &forms::PreTranslate));
    Pump();
  }

  // A new button at (x, y) of the form (pixels), its events logged as "Click",
  // "MouseDown 1", "KeyDown 32", ...
  std::unique_ptr<tkbutton> MakeButton(int x = 20, int y = 20, int w = 75, int h = 23, HWND parent = nullptr) {
    auto b = std::make_unique<tkbutton>();
    EXPECT_TRUE(b->Create(parent ? parent : form_.hwnd, x, y, w, h, WS_CHILD | WS_VISIBLE | WS_TABSTOP));
    Log(*b);
    return b;
  }
  void Log(tkbutton& b) {
    b.Click = [this] { log_.push_back(L"Click"); };
    b.DblClick = [this] { log_.push_back(L"DblClick"); };
    b.MouseEnter = [this] { ++enters_; };
    b.MouseLeave = [this] { log_.push_back(L"MouseLeave"); };
    b.MouseDown = [this](int button, int, float, float) { log_.push_back(L"MouseDown " + std::to_wstring(button)); };
    b.MouseUp = [this](int button, int, float, float) { log_.push_back(L"MouseUp " + std::to_wstring(button)); };
    b.KeyDown = [this](int key, int) { log_.push_back(L"KeyDown " + std::to_wstring(key)); };
    b.KeyUp = [this](int key, int) { log_.push_back(L"KeyUp " + std::to_wstring(key)); };
  }
  std::wstring Joined() const {
    std::wstring s;
    for (const auto& e : log_) s += (s.empty() ? L"" : L", ") + e;
    return s;
  }

  // The cursor to a point of window w's client area, as a user's move.
  static void MoveTo(HWND w, POINT at) {
    ClientToScreen(w, &at);
    SetCursorPos(at.x, at.y);
    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.dx = MulDiv(at.x, 65536, GetSystemMetrics(SM_CXSCREEN)) + 1;
    in.mi.dy = MulDiv(at.y, 65536, GetSystemMetrics(SM_CYSCREEN)) + 1;
    in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    SendInput(1, &in, sizeof(INPUT));
    // A window the pointer has left hears of it before the next step.
    EXPECT_TRUE(delmo::testing::PumpUntilPointerSettled(at, &forms::PreTranslate)) << "pointer to " << at.x << ", " << at.y;
  }
  static void Mouse(DWORD flags) {
    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = flags;
    SendInput(1, &in, sizeof(INPUT));
    EXPECT_TRUE(delmo::testing::PumpUntilInputTaken(&forms::PreTranslate)) << "mouse button " << flags;
  }
  static void Key(WORD vk, bool up) {
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    SendInput(1, &in, sizeof(INPUT));
    EXPECT_TRUE(delmo::testing::PumpUntilInputTaken(&forms::PreTranslate)) << "key " << vk;
    EXPECT_EQ(GetKeyState(vk) < 0, !up) << "key " << vk << " never reached this thread";
  }
  static void Tap(WORD vk) {
    Key(vk, false);
    Key(vk, true);
  }
  // Two presses at one place in quick succession make a double click; cases that must not,
  // wait it out.
  static void WaitOutDoubleClick() { Sleep(GetDoubleClickTime() + 50); }

  ButtonForm form_;
  std::vector<std::wstring> log_;
  int enters_ = 0;
};

}  // namespace delmo::controls::testing
