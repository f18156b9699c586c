#pragma once

// The platform-free rules work on UTF-16 text; on Windows wchar_t is the same 16-bit unit.

#include <string>
#include <string_view>

namespace delmo::sys {

inline std::wstring ToWide(std::u16string_view text) {
  return std::wstring(text.begin(), text.end());
}
inline std::u16string ToU16(std::wstring_view text) {
  return std::u16string(text.begin(), text.end());
}

}  // namespace delmo::sys
