/*
 * Upper case and comparison are handed to shared helpers; lower case is made in a copy, by length,
 * so the caller's view needs no terminator.
 */
#include "system/text_case.h"

#include <windows.h>

#include "engine/file_helpers.h"
#include "forms/ordinal_text.h"

namespace delmo::sys {

std::wstring UpperCase(std::wstring_view text) { return engine::UpperPath(std::wstring(text)); }

std::wstring LowerCase(std::wstring_view text) {
  std::wstring out(text);
  if (!out.empty()) CharLowerBuffW(out.data(), static_cast<DWORD>(out.size()));
  return out;
}

bool EqualsIgnoreCase(std::wstring_view a, std::wstring_view b) {
  return forms::EqualsOrdinalIgnoreCase(a, b);
}

}  // namespace delmo::sys
