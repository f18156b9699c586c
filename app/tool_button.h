#pragma once

// The tool windows' buttons: drawn buttons with a caption, made in one call.

#include <windows.h>

#include <string_view>

#include "controls/button/tkbutton.h"

namespace delmo::app {

using controls::tkbutton;

inline bool CreateButton(tkbutton& button, HWND parent, int left, int top, int width, int height,
                         std::wstring_view caption) {
  if (!button.Create(parent, left, top, width, height, WS_CHILD | WS_VISIBLE | WS_TABSTOP)) return false;
  button.SetCaption(caption);
  return true;
}

}  // namespace delmo::app
