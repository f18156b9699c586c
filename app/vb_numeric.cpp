/*
 * Decides whether a text reads as a number in one pass, without converting it, so no value is too
 * large. The sign, the digits and the exponent are taken off in that order, and anything left
 * unread makes the answer false.
 */
#include "app/vb_numeric.h"

#include <cwctype>

namespace delmo::app {

namespace {
std::wstring_view TrimSpaces(std::wstring_view t) {
  while (!t.empty() && t.front() == L' ') t.remove_prefix(1);
  while (!t.empty() && t.back() == L' ') t.remove_suffix(1);
  return t;
}

bool AllOf(std::wstring_view t, bool (*ok)(wchar_t)) {
  // This makes "1E" and "1E+" fail, since their exponent is empty.
  if (t.empty()) return false;
  for (wchar_t c : t)
    if (!ok(c)) return false;
  return true;
}

bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }
bool IsHex(wchar_t c) { return IsDigit(c) || (std::towupper(c) >= L'A' && std::towupper(c) <= L'F'); }
bool IsOctal(wchar_t c) { return c >= L'0' && c <= L'7'; }
}  // namespace

bool IsNumeric(std::wstring_view text) {
  std::wstring_view t = TrimSpaces(text);
  // At least one character must follow the prefix. A bare "&H" goes on to the decimal scan, which
  // stops at "&" without a digit.
  if (t.size() > 2 && t[0] == L'&') {
    const wchar_t radix = static_cast<wchar_t>(std::towupper(t[1]));
    if (radix == L'H') return AllOf(t.substr(2), IsHex);
    if (radix == L'O') return AllOf(t.substr(2), IsOctal);
    return false;
  }
  if (!t.empty() && (t[0] == L'+' || t[0] == L'-')) t.remove_prefix(1);
  bool digits = false, point = false;
  std::size_t i = 0;
  for (; i < t.size(); ++i) {
    const wchar_t c = t[i];
    if (IsDigit(c)) {
      digits = true;
    } else if (c == L',' && !point) {
      // Commas may stand anywhere before the point, so "1,,2" passes, while "1.2,3" stops at its
      // comma and fails below.
      continue;
    } else if (c == L'.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (!digits) return false;
  if (i == t.size()) return true;
  const wchar_t e = static_cast<wchar_t>(std::towupper(t[i]));
  if (e != L'E' && e != L'D') return false;
  std::wstring_view exponent = t.substr(i + 1);
  if (!exponent.empty() && (exponent[0] == L'+' || exponent[0] == L'-')) exponent.remove_prefix(1);
  return AllOf(exponent, IsDigit);
}

}  // namespace delmo::app
