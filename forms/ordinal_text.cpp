#include "forms/ordinal_text.h"

#include <windows.h>

namespace delmo::forms {
namespace {

bool IsSurrogate(wchar_t unit) { return unit >= 0xD800 && unit <= 0xDFFF; }

}  // namespace

std::wstring UpperInvariant(std::wstring_view text) {
  std::wstring out(text);
  if (!out.empty()) {
    // Plain upper-casing maps each unit to one unit, so the length never changes.
    LCMapStringW(LOCALE_INVARIANT, LCMAP_UPPERCASE, text.data(), static_cast<int>(text.size()),
                 out.data(), static_cast<int>(out.size()));
    // The ordinal compare cases unit by unit, and a lone surrogate has no case: the mapping
    // above cases whole pairs, so their units are put back as they were.
    for (std::size_t i = 0; i < out.size(); ++i) {
      if (IsSurrogate(text[i])) out[i] = text[i];
    }
  }
  return out;
}

int CompareOrdinalIgnoreCase(std::wstring_view a, std::wstring_view b) {
  return UpperInvariant(a).compare(UpperInvariant(b));
}

}  // namespace delmo::forms
