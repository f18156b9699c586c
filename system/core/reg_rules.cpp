/*
 * Turns the raw bytes of a rule text into typed registry rules. SplitRuleLines finds the marker
 * and cuts the rest into decoded lines, Fields cuts a line at each "~", ParseRuleKey fills what
 * the three rule kinds share, and each parser adds its own remaining fields. Nothing reports a
 * malformed line: an unknown hive becomes None, a lacking field reads as empty and a bad number
 * becomes 0, and the line still yields a rule. The root names and abbreviations sit in constant
 * tables, which the lookups search by exact comparison.
 */
#include "system/core/reg_rules.h"

#include <array>
#include <limits>
#include <utility>

#include "system/core/ascii_case.h"

namespace delmo::sys {
namespace {

struct RootNames {
  RegRoot root;
  std::wstring_view short_name;
  std::wstring_view long_name;
};

// One table serves both directions: names are looked up to get a root, and a root gives back its
// long name.
constexpr std::array<RootNames, 4> kRoots{{
    {RegRoot::ClassesRoot, L"HKCR", L"HKEY_CLASSES_ROOT"},
    {RegRoot::CurrentUser, L"HKCU", L"HKEY_CURRENT_USER"},
    {RegRoot::LocalMachine, L"HKLM", L"HKEY_LOCAL_MACHINE"},
    {RegRoot::Users, L"HKU", L"HKEY_USERS"},
}};

// An entry must equal the whole field, so "SMW" cannot catch "SMWC" and the order of entries does
// not matter.
constexpr std::array<std::pair<std::wstring_view, std::wstring_view>, 7> kAbbreviations{{
    {L"SMWC", L"SOFTWARE\\microsoft\\Windows\\CurrentVersion"},
    {L"SMW", L"SOFTWARE\\microsoft\\Windows"},
    {L"SM", L"SOFTWARE\\microsoft"},
    {L"SMWN", L"SOFTWARE\\microsoft\\Windows NT"},
    {L"SMWNC", L"SOFTWARE\\microsoft\\Windows Nt\\CurrentVersion"},
    {L"CI", L"Control Panel\\International"},
    {L"CD", L"Control Panel\\Desktop"},
}};

constexpr std::string_view kMarker = "[Mulai Database]";

// Code page 1252 at 0x80..0x9F; the five unassigned bytes keep their own value.
constexpr std::array<char16_t, 32> kCp1252High{
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Only ASCII letters matter here: every name compared against is ASCII, and no other character
// of code page 1252 upper-cases to one.
std::wstring UpperAscii(std::wstring_view text) {
  std::wstring out(text);
  for (auto& c : out) c = FoldAscii(c);
  return out;
}

// Fields of a rule line; a field the line lacks reads as "".
class Fields {
 public:
  // Empty fields keep their place: "a~~b" gives three fields, and an empty line gives one. The
  // fields are views into the line, so the line must outlive this object.
  explicit Fields(std::wstring_view line) {
    std::size_t start = 0;
    for (;;) {
      const auto tilde = line.find(L'~', start);
      // Without a further "~", npos is passed on as the length and takes the rest of the line.
      fields_.emplace_back(line.substr(start, tilde == std::wstring_view::npos ? tilde : tilde - start));
      if (tilde == std::wstring_view::npos) break;
      start = tilde + 1;
    }
  }
  std::wstring_view operator[](std::size_t i) const {
    return i < fields_.size() ? fields_[i] : std::wstring_view{};
  }

 private:
  std::vector<std::wstring_view> fields_;
};

// The fields every rule shares: root, key path and value name.
template <class Rule>
Rule ParseRuleKey(const Fields& f) {
  Rule rule;
  // The name tables are matched case-sensitively, so hive and abbreviation are upper-cased first
  // and the rule text may write them in either case.
  rule.root = RootKeyFromShortName(UpperAscii(f[0]));
  // Nothing is put between the two parts, so the extra path brings its own "\": "SMWC" and "\Run"
  // give "SOFTWARE\microsoft\Windows\CurrentVersion\Run".
  rule.key_path = ExpandPathAbbrev(UpperAscii(f[1])) + FalseToEmpty(f[2]);
  rule.value_name = std::wstring(f[3]);
  return rule;
}

}  // namespace

RegRoot RootKeyFromShortName(std::wstring_view name) {
  for (const auto& r : kRoots)
    if (r.short_name == name) return r.root;
  return RegRoot::None;
}

RegRoot RootKeyFromName(std::wstring_view name) {
  for (const auto& r : kRoots)
    if (r.short_name == name || r.long_name == name) return r.root;
  return RegRoot::None;
}

std::wstring_view RootKeyName(RegRoot root) {
  for (const auto& r : kRoots)
    if (r.root == root) return r.long_name;
  return {};
}

std::wstring ExpandPathAbbrev(std::wstring_view abbreviation) {
  for (const auto& [abbr, path] : kAbbreviations)
    if (abbr == abbreviation) return std::wstring(path);
  return {};
}

std::wstring FalseToEmpty(std::wstring_view field) {
  return EqualsNoCase<wchar_t>(field, L"False") ? std::wstring() : std::wstring(field);
}

std::wstring ExpandWinPrefix(std::wstring_view field, std::wstring_view windows_folder) {
  // Four characters are compared but three are cut, which keeps the "\": with "C:\Windows",
  // "WIN\a.exe" becomes "C:\Windows\a.exe".
  if (field.size() >= 4 && EqualsNoCase<wchar_t>(field.substr(0, 4), L"WIN\\"))
    return std::wstring(windows_folder) + std::wstring(field.substr(3));
  return std::wstring(field);
}

std::wstring DecodeAnsi(std::string_view bytes) {
  std::wstring out;
  out.reserve(bytes.size());
  for (const char ch : bytes) {
    // Plain char may be signed; without this cast, bytes from 0x80 up could turn negative and miss
    // the table range.
    const auto b = static_cast<unsigned char>(ch);
    // Byte 0x80 becomes U+20AC through the table, while 0xE9 lies outside its range and stays
    // U+00E9.
    out.push_back(b >= 0x80 && b < 0xA0 ? static_cast<wchar_t>(kCp1252High[b - 0x80])
                                        : static_cast<wchar_t>(b));
  }
  return out;
}

std::vector<std::wstring> SplitRuleLines(std::string_view text) {
  const auto marker = text.find(kMarker);
  if (marker == std::string_view::npos) return {};
  // The marker and the CR after it are dropped; the LF stays and goes with the first line.
  const auto start = marker + kMarker.size() + 1;
  // A text that ends with the marker puts start one past its end, where substr would throw.
  if (start >= text.size()) return {};
  auto rest = text.substr(start);
  while (!rest.empty() && rest.back() == '\0') rest.remove_suffix(1);
  if (rest.empty()) return {};

  std::vector<std::wstring> lines;
  // The piece after the last CR is a line too, even when empty: "A", CR, LF, "B" gives two lines,
  // and a closing CR LF adds an empty third.
  for (;;) {
    const auto cr = rest.find('\r');
    auto piece = rest.substr(0, cr);
    if (!piece.empty() && piece.front() == '\n') piece.remove_prefix(1);
    lines.push_back(DecodeAnsi(piece));
    if (cr == std::string_view::npos) break;
    rest.remove_prefix(cr + 1);
  }
  return lines;
}

std::int32_t ParseRuleNumber(std::wstring_view field) {
  std::size_t i = 0;
  while (i < field.size() && field[i] == L' ') ++i;
  bool negative = false;
  if (i < field.size() && (field[i] == L'-' || field[i] == L'+')) negative = field[i++] == L'-';
  const auto digits_start = i;
  std::int64_t value = 0;
  for (; i < field.size() && field[i] >= L'0' && field[i] <= L'9'; ++i) {
    value = value * 10 + (field[i] - L'0');
    // The limit is 2147483648, one above the largest positive value, because "-2147483648" is
    // valid. Testing after every digit also keeps the 64-bit value from overflowing on a long run
    // of digits.
    if (value > std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1) return 0;
  }
  // A field that is empty, blank or only a sign has no digits and gives 0.
  if (i == digits_start) return 0;
  while (i < field.size() && field[i] == L' ') ++i;
  // Only spaces may follow the digits, so "12x" and "1 2" both give 0.
  if (i != field.size()) return 0;
  if (negative) value = -value;
  // This stops 2147483648 without a minus sign, which the test in the loop lets through.
  if (value > std::numeric_limits<std::int32_t>::max()) return 0;
  return static_cast<std::int32_t>(value);
}

ParsedRules<StringDeleteRule> ParseStringDeleteRules(std::string_view text,
                                                     std::wstring_view windows_folder) {
  ParsedRules<StringDeleteRule> parsed;
  const auto lines = SplitRuleLines(text);
  // The count is taken from the split lines, so a text without the marker reports 0 lines and no
  // rules.
  parsed.lines = static_cast<std::int32_t>(lines.size());
  for (const auto& line : lines) {
    const Fields f(line);
    auto rule = ParseRuleKey<StringDeleteRule>(f);
    rule.bad_value = ExpandWinPrefix(f[4], windows_folder);
    rule.description = std::wstring(f[5]);
    parsed.rules.push_back(std::move(rule));
  }
  return parsed;
}

ParsedRules<StringResetRule> ParseStringResetRules(std::string_view text,
                                                   std::wstring_view windows_folder) {
  ParsedRules<StringResetRule> parsed;
  // With no lines at all, comparing i + 1 with the size ends the loop at once, where size - 1
  // would wrap to a huge number.
  const auto lines = SplitRuleLines(text);
  parsed.lines = static_cast<std::int32_t>(lines.size());
  // The last line is the text's placeholder, never a rule.
  for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
    const Fields f(lines[i]);
    auto rule = ParseRuleKey<StringResetRule>(f);
    rule.wanted = ExpandWinPrefix(f[4], windows_folder);
    parsed.rules.push_back(std::move(rule));
  }
  return parsed;
}

ParsedRules<DwordResetRule> ParseDwordResetRules(std::string_view text) {
  ParsedRules<DwordResetRule> parsed;
  const auto lines = SplitRuleLines(text);
  parsed.lines = static_cast<std::int32_t>(lines.size());
  for (const auto& line : lines) {
    const Fields f(line);
    auto rule = ParseRuleKey<DwordResetRule>(f);
    // A missing or unreadable number leaves a rule that wants 0.
    rule.wanted = ParseRuleNumber(f[4]);
    parsed.rules.push_back(std::move(rule));
  }
  return parsed;
}

}  // namespace delmo::sys
