/*
 * Compares, searches, parses and folds text by the current user's locale through the Windows NLS
 * and OLE Automation calls. The methods keep no state and do not depend on each other; text that
 * does not parse yields an empty optional, and a failed compare or fold falls back to a plain
 * result.
 */
#include "controls/listview/locale_text_rules.h"

#include <windows.h>
#include <oleauto.h>

#include <vector>

#include "controls/listview/locale_search.h"

namespace delmo::controls {
namespace {

// The variant parsers take a BSTR-shaped string; a local copy keeps the text NUL-terminated.
std::vector<OLECHAR> OleText(const std::wstring& text) {
  std::vector<OLECHAR> s(text.begin(), text.end());
  s.push_back(0);
  return s;
}

}  // namespace

int LocaleTextRules::CompareInsensitive(const std::wstring& a, const std::wstring& b) const {
  const int r = CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, a.data(),
                               static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()));
  // CompareStringW answers 1, 2 or 3, which becomes -1, 0 or 1. Zero means failure, and the
  // ordinal, case-sensitive order then stands in.
  return r == 0 ? a.compare(b) : r - CSTR_EQUAL;
}

bool LocaleTextRules::ContainsInsensitive(const std::wstring& hay, const std::wstring& needle) const {
  return LocaleContains(hay, needle);
}

std::optional<double> LocaleTextRules::Number(const std::wstring& text) const {
  if (text.empty()) return std::nullopt;
  std::vector<OLECHAR> s = OleText(text);
  double v = 0;
  if (FAILED(VarR8FromStr(s.data(), LOCALE_USER_DEFAULT, 0, &v))) return std::nullopt;
  return v;
}

std::optional<double> LocaleTextRules::Date(const std::wstring& text) const {
  if (text.empty()) return std::nullopt;
  std::vector<OLECHAR> s = OleText(text);
  DATE d = 0;
  if (FAILED(VarDateFromStr(s.data(), LOCALE_USER_DEFAULT, 0, &d))) return std::nullopt;
  return d;
}

std::wstring LocaleTextRules::Fold(const std::wstring& text) const {
  if (text.empty()) return text;
  // The first call only measures; the second fills a buffer of that size. Explicit lengths mean no
  // terminator is counted.
  const int n = LCMapStringW(LOCALE_USER_DEFAULT, LCMAP_LOWERCASE, text.data(),
                             static_cast<int>(text.size()), nullptr, 0);
  if (n <= 0) return text;
  std::wstring out(static_cast<size_t>(n), L'\0');
  LCMapStringW(LOCALE_USER_DEFAULT, LCMAP_LOWERCASE, text.data(), static_cast<int>(text.size()),
               out.data(), n);
  return out;
}

}  // namespace delmo::controls
