#pragma once

#include <string>
#include <string_view>

namespace delmo::forms {

// Ordinal comparison ignoring case: both texts upper-cased through the system's invariant case
// table, then compared unit by unit. Surrogates are units without case, so characters beyond
// the Basic Multilingual Plane compare by their exact units. Negative, zero or positive, like wcscmp.
int CompareOrdinalIgnoreCase(std::wstring_view a, std::wstring_view b);
inline bool EqualsOrdinalIgnoreCase(std::wstring_view a, std::wstring_view b) {
  return a.size() == b.size() && CompareOrdinalIgnoreCase(a, b) == 0;
}

// The text upper-cased by the invariant case table, one unit for one unit; surrogates are kept.
std::wstring UpperInvariant(std::wstring_view text);

}  // namespace delmo::forms
