#pragma once

// The one case-insensitive comparison of the platform-free rules: every name they compare
// against is ASCII, so only ASCII letters fold.

#include <cstddef>
#include <string_view>

namespace delmo::sys {

// Case-insensitive for ASCII letters, exact for everything else (UTF-16 or wide text).
template <class Char>
constexpr Char FoldAscii(Char c) {
  return c >= Char('a') && c <= Char('z') ? static_cast<Char>(c - Char('a') + Char('A')) : c;
}
template <class Char>
constexpr bool EqualsNoCase(std::basic_string_view<Char> a, std::basic_string_view<Char> b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
  return true;
}

}  // namespace delmo::sys
