#pragma once

// The row pictures of the result lists, index = kind of row (0 and 1 are the header's sort
// arrows): drawn here as 16x16 bitmaps so the program carries no picture files for them.

#include <windows.h>

namespace delmo::app {

inline constexpr int kRowIconCount = 15;

// A new bitmap the caller owns; white is the transparent colour.
HBITMAP MakeRowIcon(int index);
// The same picture drawn once per process and kept (image lists copy what they are given);
// nullptr outside 0 .. kRowIconCount - 1. Not to be deleted.
HBITMAP SharedRowIcon(int index);

}  // namespace delmo::app
