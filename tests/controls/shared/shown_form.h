// A form shown in the foreground at a fixed place, and input sent to it as a user gives it.
#pragma once

#include <windows.h>

#include "tests/forms/test_form.h"
#include "tests/support/pump.h"

namespace delmo::testing {

struct ShownForm {
  forms::testing::TestForm form;
  ShownForm() {
    form.LoadForm();
    SetWindowPos(form.hwnd, HWND_TOP, 40, 40, 420, 320, SWP_NOACTIVATE);
    form.Show();
    SetForegroundWindow(form.hwnd);
    PumpUntilIdle();
  }
  ~ShownForm() { form.Hide(); }
};

// Moves the pointer to a point of w's client area with SendInput (which, unlike SetCursorPos,
// makes the mouse messages).
inline void MouseTo(HWND w, POINT at) {
  ClientToScreen(w, &at);
  INPUT in{};
  in.type = INPUT_MOUSE;
  in.mi.dx = MulDiv(at.x, 65536, GetSystemMetrics(SM_CXSCREEN)) + 1;
  in.mi.dy = MulDiv(at.y, 65536, GetSystemMetrics(SM_CYSCREEN)) + 1;
  in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  SendInput(1, &in, sizeof(in));
  PumpUntilIdle();
}

// Presses and releases a mouse button where the pointer is.
inline void MouseClick(DWORD down = MOUSEEVENTF_LEFTDOWN, DWORD up = MOUSEEVENTF_LEFTUP) {
  INPUT in[2] = {};
  in[0].type = in[1].type = INPUT_MOUSE;
  in[0].mi.dwFlags = down;
  in[1].mi.dwFlags = up;
  SendInput(2, in, sizeof(INPUT));
  PumpUntilIdle();
}

// Whether the process can still create a GDI object (Wine's GetGuiResources always says 0,
// so a leak shows as creation failing once ~65,500 objects are alive).
inline bool CanCreateGdiObject() {
  HBRUSH probe = CreateSolidBrush(RGB(1, 2, 3));
  if (!probe) return false;
  DeleteObject(probe);
  return true;
}

}  // namespace delmo::testing
