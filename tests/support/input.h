// Input as a user gives it, through SendInput: the mouse to a screen point, buttons, keys and
// typed text. Each call pumps until the window thread is idle again.
#pragma once

#include <windows.h>

#include <string>

namespace delmo::testing {

void MouseTo(POINT screen);
// To a point of window's client area.
void MouseTo(HWND window, POINT client);
void MouseButton(bool down, bool right = false);
// Presses and releases a button where the pointer is, in one SendInput call.
void MouseClick(bool right = false);
void PressKey(WORD vk);
void TypeText(const std::wstring& text);

}  // namespace delmo::testing
