#pragma once

#include <windows.h>

#include <algorithm>
#include <optional>
#include <string_view>

namespace delmo::controls {

// Answers WM_GETTEXT and WM_GETTEXTLENGTH from a control's caption, so the window text that
// automation and screen readers read is the caption (kept out of the caption's hot path).
inline std::optional<LRESULT> AnswerCaptionText(std::wstring_view caption, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_GETTEXTLENGTH) return static_cast<LRESULT>(caption.size());
  if (msg != WM_GETTEXT) return std::nullopt;
  if (wp == 0 || !lp) return 0;
  const size_t n = std::min<size_t>(caption.size(), wp - 1);
  auto* out = reinterpret_cast<wchar_t*>(lp);
  std::copy_n(caption.data(), n, out);
  out[n] = L'\0';
  return static_cast<LRESULT>(n);
}

}  // namespace delmo::controls
