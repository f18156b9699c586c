#pragma once

// A window's state as lines a test can compare: the form's caption and size, then every
// control in creation order with its text, value, visibility, enabled state and place, and
// the contents and selection of lists.

#include <windows.h>

#include <string>
#include <vector>

#include "forms/controls.h"

namespace delmo::app::testing {

struct StateLine {
  HWND window;  // the line's window (the form for the first line)
  std::wstring text;
  bool operator==(const StateLine& o) const { return text == o.text; }
};
using WindowState = std::vector<StateLine>;

WindowState DescribeWindow(HWND form);

// Where a control's line stands in a state taken while the control's window was alive; the
// same place holds it in any state of the same window, renewed or not.
std::size_t LineIndex(const WindowState& state, const forms::Control& control);

// Every text a window shows: its own caption, then each control's caption or text, list box
// lines and tab names, in creation order; hidden controls included, empty texts left out.
std::vector<std::wstring> ShownTexts(HWND form);

// The expected texts that no text of ShownTexts(window) matches; "#" in an expected text
// stands for a number.
std::vector<std::wstring> MissingTexts(HWND window, const std::vector<std::wstring>& expected);

}  // namespace delmo::app::testing
