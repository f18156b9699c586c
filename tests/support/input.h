// Input as a user gives it, through SendInput: the mouse to a screen point, buttons, keys and
// typed text. Each call pumps until the window thread has taken the input in and is idle again.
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

// Pumps until the thread has caught up with the pointer: the cursor is at `at`, no mouse input
// waits in the queue, and a window that asked to hear of the mouse leaving it, and no longer
// has the cursor, has been told. Wine tells it from a polling timer, up to the hover time after
// the move, so without this wait the notice lands at random in a test's next steps. Returns
// false when that has not happened within the bound.
bool PumpUntilPointerSettled(POINT at, bool (*pre_translate)(MSG&) = nullptr);

// Pumps until the thread has taken in every key and mouse button input sent to it so far (a
// nested loop, a menu's or a scroll bar's, may take some of it), then until it is idle.
bool PumpUntilInputTaken(bool (*pre_translate)(MSG&) = nullptr);

}  // namespace delmo::testing
