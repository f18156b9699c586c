#pragma once

// A user's left click in the middle of a window: the messages the mouse sends it.

#include <windows.h>

namespace delmo::app::testing {

inline void ClickCentre(HWND h) {
  RECT r{};
  GetClientRect(h, &r);
  const LPARAM at = MAKELPARAM(r.right / 2, r.bottom / 2);
  SendMessageW(h, WM_MOUSEMOVE, 0, at);
  SendMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, at);
  SendMessageW(h, WM_LBUTTONUP, 0, at);
}

}  // namespace delmo::app::testing
