#pragma once

#include <windows.h>

#include <string>

namespace delmo::forms {

// The whole text of a window.
inline std::wstring WindowText(HWND h) {
  if (!h) return {};
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(h)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(h, text.data(), static_cast<int>(text.size()))));
  return text;
}

}  // namespace delmo::forms
