/*
 * Implements the text rules without asking the platform for the user's locale. Comparison and
 * search both work on folded copies, while numbers and dates come back as doubles or as nullopt
 * when the text doesn't read as one. Sorting uses those doubles as keys.
 */
#include "controls/listview/core/text_rules.h"

#include <cwchar>
#include <cwctype>

namespace delmo::controls {
namespace {

// Days from 1899-12-30 to the given civil date (proleptic Gregorian).
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
  // Years start in March here, so the leap day falls at the end: 1970-01-01 counts in year 1969
  // and gives 25569.
  y -= m <= 2;
  // Rounds down for negative years too, which keeps yoe within 0 to 399.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468 + 25569;  // 25569: 1899-12-30 to 1970-01-01
}

}  // namespace

std::wstring PlainTextRules::Fold(const std::wstring& text) const {
  std::wstring folded = text;
  for (wchar_t& c : folded) c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
  return folded;
}

int PlainTextRules::CompareInsensitive(const std::wstring& a, const std::wstring& b) const {
  return Fold(a).compare(Fold(b));
}

bool PlainTextRules::ContainsInsensitive(const std::wstring& hay, const std::wstring& needle) const {
  return Fold(hay).find(Fold(needle)) != std::wstring::npos;
}

std::optional<double> PlainTextRules::Number(const std::wstring& text) const {
  if (text.empty()) return std::nullopt;
  wchar_t* end = nullptr;
  const double v = std::wcstod(text.c_str(), &end);
  // Nothing was consumed, so the text doesn't start with a number.
  if (end == text.c_str()) return std::nullopt;
  while (*end == L' ') ++end;
  // "12 " passes as 12, "12kg" is no number.
  if (*end != 0) return std::nullopt;
  return v;
}

std::optional<double> PlainTextRules::Date(const std::wstring& text) const {
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  wchar_t tail = 0;
  const int n = std::swscanf(text.c_str(), L"%4d-%2d-%2d %2d:%2d:%2d%lc", &y, &mo, &d, &h, &mi, &s,
                             &tail);
  // Four fields mean an hour without minutes; seven mean that text follows the seconds.
  if (n != 3 && n != 5 && n != 6) return std::nullopt;
  if (mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || s > 59) return std::nullopt;
  // The time is a fraction of a day: 1899-12-31 12:00 gives 1.5.
  return static_cast<double>(DaysFromCivil(y, mo, d)) + (h * 3600 + mi * 60 + s) / 86400.0;
}

}  // namespace delmo::controls
