#include "forms/ordinal_text.h"

#include <windows.h>

namespace delmo::forms {

std::wstring UpperInvariant(std::wstring_view text) {
  std::wstring out(text);
  if (!out.empty()) {
    // Plain upper-casing maps each unit to one unit, so the length never changes.
    LCMapStringW(LOCALE_INVARIANT, LCMAP_UPPERCASE, text.data(), static_cast<int>(text.size()),
                 out.data(), static_cast<int>(out.size()));
  }
  return out;
}

int CompareOrdinalIgnoreCase(std::wstring_view a, std::wstring_view b) {
  return UpperInvariant(a).compare(UpperInvariant(b));
}

}  // namespace delmo::forms
