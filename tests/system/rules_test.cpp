// The rule-text parser over exact bytes, and the three shipped texts.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "system/core/reg_row_target.h"
#include "system/core/reg_rules.h"

namespace delmo::sys {
namespace {

using namespace std::string_literals;

constexpr std::wstring_view kWindir = L"C:\\windows";
// The preamble holds tildes, the field separator, so a parser that started before the marker would
// give an extra rule.
const std::string kHead = "' preamble~with~tildes\r\n[Mulai Database]\r\n";

TEST(RuleLines, SplitCases) {
  struct Case {
    const char* what;
    std::string text;
    std::vector<std::wstring> lines;
  };
  // Trailing NULs go first, then a line ends at each CR, and a LF is dropped only where one
  // follows. So "a~b\r\n\0" loses its NUL, the CR LF ends a~b, and an empty second line remains.
  // Literals with \0 need the s suffix, or they would stop at the first NUL.
  const Case cases[] = {
      {"two lines", kHead + "a~b\r\nc~d", {L"a~b", L"c~d"}},
      {"trailing NULs are dropped", kHead + "a~b\0\0"s, {L"a~b"}},
      {"an inner NUL stays", kHead + "a\0b\0"s, {L"a\0b"s}},
      {"a trailing CR LF makes an empty last line", kHead + "a~b\r\n", {L"a~b", L""}},
      {"a trailing CR LF before the NUL too", kHead + "a~b\r\n\0"s, {L"a~b", L""}},
      {"CR-only line ends keep every character", kHead + "ab\rcd", {L"ab", L"cd"}},
      {"no marker", "HKLM~SMWC~\\RUN~x~y", {}},
      {"marker at the very end", "x\r\n[Mulai Database]", {}},
      {"marker and CR only", "[Mulai Database]\r", {}},
      {"marker, CR and NULs", "[Mulai Database]\r\0\0"s, {}},
      {"the first marker counts", "[Mulai Database]\r\na\r\n[Mulai Database]", {L"a", L"[Mulai Database]"}},
      {"bytes above 0x7F are code page 1252", kHead + "\x80\xE9", {L"\u20AC\u00E9"}},
  };
  for (const auto& c : cases) EXPECT_EQ(SplitRuleLines(c.text), c.lines) << c.what;
}

TEST(RuleFields, StringDeleteLines) {
  // The fields are hive, abbreviation, extra path, value name, bad value and description. The key
  // path is the expanded abbreviation with the extra path put straight after it, which is why \RUN
  // brings its own backslash.
  const auto parsed = ParseStringDeleteRules(
      kHead +
          "HKLM~SMWC~\\RUN~Windows server~WIN\\system32\\3003\\smsvr.exe~D.War Startup 2\r\n"
          "hklm~smwc~\\RUN~lower~win\\x.vbs\r\n"
          "HKCC~SMW~False~cc~FALSE\r\n"
          "HKU~unknown~FALSE~~win\\\r\n"
          "HKCR~False~k~v~winx\\a~desc~extra\0"s,
      kWindir);
  ASSERT_EQ(parsed.lines, 5);
  ASSERT_EQ(parsed.rules.size(), 5u);
  const auto& r = parsed.rules;
  EXPECT_EQ(r[0].root, RegRoot::LocalMachine);
  EXPECT_EQ(r[0].key_path, L"SOFTWARE\\microsoft\\Windows\\CurrentVersion\\RUN");
  EXPECT_EQ(r[0].value_name, L"Windows server");
  EXPECT_EQ(r[0].bad_value, L"C:\\windows\\system32\\3003\\smsvr.exe");
  EXPECT_EQ(r[0].description, L"D.War Startup 2");
  // Hive and abbreviation are upper-cased before the lookup; "WIN\" in any case expands.
  EXPECT_EQ(r[1].root, RegRoot::LocalMachine);
  EXPECT_EQ(r[1].key_path, L"SOFTWARE\\microsoft\\Windows\\CurrentVersion\\RUN");
  EXPECT_EQ(r[1].bad_value, L"C:\\windows\\x.vbs");
  EXPECT_EQ(r[1].description, L"");
  // HKCC is not a hive the rules know; "FALSE" is only special in the extra path.
  EXPECT_EQ(r[2].root, RegRoot::None);
  EXPECT_EQ(r[2].key_path, L"SOFTWARE\\microsoft\\Windows");
  EXPECT_EQ(r[2].bad_value, L"FALSE");
  EXPECT_EQ(r[3].root, RegRoot::Users);
  // An unknown abbreviation and an extra path of FALSE both give nothing, so no path is left. The
  // rule is kept all the same.
  EXPECT_EQ(r[3].key_path, L"");
  EXPECT_EQ(r[3].value_name, L"");
  EXPECT_EQ(r[3].bad_value, L"C:\\windows\\");
  EXPECT_EQ(r[4].key_path, L"k");
  EXPECT_EQ(r[4].bad_value, L"winx\\a");
  EXPECT_EQ(r[4].description, L"desc");
}

TEST(RuleFields, TrailingLineBreakMakesAnEmptyRule) {
  // The hazard the shipped texts avoid: an empty rule has root None and bad value "", which a
  // missing value always matches.
  const auto parsed = ParseStringDeleteRules(kHead + "HKLM~SMWC~\\RUN~a~b\r\n\0"s, kWindir);
  ASSERT_EQ(parsed.rules.size(), 2u);
  EXPECT_EQ(parsed.rules[1].root, RegRoot::None);
  EXPECT_EQ(parsed.rules[1].key_path, L"");
  EXPECT_EQ(parsed.rules[1].bad_value, L"");
}

TEST(RuleFields, StringResetSkipsThePlaceholder) {
  const auto parsed = ParseStringResetRules(
      kHead +
          "HKCR~False~exefile\\shell\\open\\command~~\"%1\" %*\r\n"
          "HKCU~CD~False~SCRNSAVE.EXE~WIN\\system32\\logon.scr\r\n"
          "Buffer~Buffer~Buffer~Buffer [kusus db ini wajib]\0\0"s,
      kWindir);
  // The last line is left out by its position, not by its text, but it still counts in lines.
  EXPECT_EQ(parsed.lines, 3);
  ASSERT_EQ(parsed.rules.size(), 2u);
  EXPECT_EQ(parsed.rules[0].root, RegRoot::ClassesRoot);
  EXPECT_EQ(parsed.rules[0].key_path, L"exefile\\shell\\open\\command");
  EXPECT_EQ(parsed.rules[0].value_name, L"");
  EXPECT_EQ(parsed.rules[0].wanted, L"\"%1\" %*");
  EXPECT_EQ(parsed.rules[1].key_path, L"Control Panel\\Desktop");
  EXPECT_EQ(parsed.rules[1].wanted, L"C:\\windows\\system32\\logon.scr");

  // Without the placeholder the last real line is the one left out; nothing at all gives none.
  EXPECT_EQ(ParseStringResetRules(kHead + "HKCU~CD~False~a~1", kWindir).rules.size(), 0u);
  EXPECT_EQ(ParseStringResetRules("no marker", kWindir).lines, 0);
}

TEST(RuleFields, DwordLines) {
  // No Windows folder is passed, so WIN\1 in the last line is not expanded; it is no number either
  // and gives 0.
  const auto parsed = ParseDwordResetRules(
      kHead +
      "HKLM~False~SYSTEM\\ControlCurrentSet\\Control\\CrashControl~0\r\n"
      "HKCU~SMWC~\\Explorer\\Advanced~StartMenuInit~2\r\n"
      "HKCU~False~Control Panel~Negative~-1\r\n"
      "HKCU~False~Control Panel~Text~WIN\\1");
  ASSERT_EQ(parsed.rules.size(), 4u);
  // Four fields: the last one is the value name, and the wanted number is 0.
  EXPECT_EQ(parsed.rules[0].key_path, L"SYSTEM\\ControlCurrentSet\\Control\\CrashControl");
  EXPECT_EQ(parsed.rules[0].value_name, L"0");
  EXPECT_EQ(parsed.rules[0].wanted, 0);
  EXPECT_EQ(parsed.rules[1].key_path, L"SOFTWARE\\microsoft\\Windows\\CurrentVersion\\Explorer\\Advanced");
  EXPECT_EQ(parsed.rules[1].wanted, 2);
  EXPECT_EQ(parsed.rules[2].wanted, -1);
  EXPECT_EQ(parsed.rules[3].wanted, 0);
}

TEST(RuleFields, Numbers) {
  // The whole text has to be one number that fits 32 signed bits. Anything else gives 0, not the
  // nearest limit or the leading digits, so 12abc is 0 and not 12. Blanks around the number and a
  // plus sign are allowed.
  const std::pair<std::wstring_view, std::int32_t> cases[] = {
      {L"0", 0},           {L"1", 1},      {L"-1", -1},          {L"+5", 5},
      {L" 7 ", 7},         {L"", 0},       {L"abc", 0},          {L"12abc", 0},
      {L"1.5", 0},         {L"-", 0},      {L"2147483647", 2147483647},
      {L"2147483648", 0},  {L"-2147483648", -2147483647 - 1},   {L"-2147483649", 0},
      {L"99999999999999999999", 0},
  };
  for (const auto& [text, value] : cases) EXPECT_EQ(ParseRuleNumber(text), value) << std::string(text.begin(), text.end());
}

TEST(RootNames, Tables) {
  EXPECT_EQ(RootKeyFromShortName(L"HKCR"), RegRoot::ClassesRoot);
  EXPECT_EQ(RootKeyFromShortName(L"HKCU"), RegRoot::CurrentUser);
  EXPECT_EQ(RootKeyFromShortName(L"HKLM"), RegRoot::LocalMachine);
  EXPECT_EQ(RootKeyFromShortName(L"HKU"), RegRoot::Users);
  // The lookup is exact. Lower-case hives in rule lines work only because the parser raises them
  // to upper case first.
  EXPECT_EQ(RootKeyFromShortName(L"hkcu"), RegRoot::None);
  EXPECT_EQ(RootKeyFromShortName(L"HKCC"), RegRoot::None);
  EXPECT_EQ(RootKeyFromShortName(L"HKEY_USERS"), RegRoot::None);
  EXPECT_EQ(RootKeyFromName(L"HKEY_USERS"), RegRoot::Users);
  // This lookup takes the long names and HKLM as well, while RootKeyFromShortName refuses a long
  // name.
  EXPECT_EQ(RootKeyFromName(L"HKLM"), RegRoot::LocalMachine);
  EXPECT_EQ(RootKeyFromName(L"HKEY_LOCAL_MACHINE"), RegRoot::LocalMachine);
  EXPECT_EQ(RootKeyFromName(L"hkey_local_machine"), RegRoot::None);
  EXPECT_EQ(RootKeyName(RegRoot::ClassesRoot), L"HKEY_CLASSES_ROOT");
  EXPECT_EQ(RootKeyName(RegRoot::CurrentUser), L"HKEY_CURRENT_USER");
  EXPECT_EQ(RootKeyName(RegRoot::None), L"");
  // SMWN is the beginning of SMWNC, so the lookup has to compare whole names. Nt and NT reach the
  // same key, as registry key names ignore case.
  EXPECT_EQ(ExpandPathAbbrev(L"SMWNC"), L"SOFTWARE\\microsoft\\Windows Nt\\CurrentVersion");
  EXPECT_EQ(ExpandPathAbbrev(L"SMWN"), L"SOFTWARE\\microsoft\\Windows NT");
  EXPECT_EQ(ExpandPathAbbrev(L"CI"), L"Control Panel\\International");
  EXPECT_EQ(ExpandPathAbbrev(L"smwc"), L"");
  EXPECT_EQ(ExpandPathAbbrev(L"FALSE"), L"");
}

// The shipped texts, read from the source tree as they are embedded.
std::string ReadRuleText(const char* name) {
  // Binary mode matters: text mode on Windows would turn CR LF into LF, and the checks on exact
  // endings would fail. A file that cannot be opened gives "", which the first-line check catches.
  std::ifstream in(std::string(DELMO_RULES_DIR) + "/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

template <class Rule>
void ExpectEveryRuleAddressed(const std::vector<Rule>& rules) {
  // An unknown hive gives None, and an unknown abbreviation without an extra path gives an empty
  // key. A mistyped hive or a stray empty line in a shipped file shows up here by rule number.
  for (std::size_t i = 0; i < rules.size(); ++i) {
    EXPECT_NE(rules[i].root, RegRoot::None) << "rule " << i;
    EXPECT_FALSE(rules[i].key_path.empty()) << "rule " << i;
  }
}

void ExpectOneMarkerAfterPreamble(const std::string& text, const char* first_line) {
  EXPECT_EQ(text.find("[Mulai Database]"), text.rfind("[Mulai Database]"));
  EXPECT_EQ(text.rfind(first_line, 0), 0u);
  // A section that is missing gives npos, which is never less than the marker's place, so this
  // checks presence as well as order.
  for (const char* section : {"[Singkatan Path]", "[Pengecualian]", "[Struktur]", "HKCR,HKCU,HKLM,HKU,HKCC",
                              "WIN=Windows Path (misal C:\\windows)"})
    EXPECT_LT(text.find(section), text.find("[Mulai Database]")) << section;
}

TEST(ShippedRules, StringDelete) {
  const auto text = ReadRuleText("RegStringDel.db");
  ExpectOneMarkerAfterPreamble(text, "' Untuk String dengan Fix Delete\r\n");
  // One NUL straight after the last rule, no line break before it.
  const auto ending = "\r\nHKLM~SMWC~\\RUN~WinXp~WIN\\System32\\WinXp.vbs\0"s;
  ASSERT_GE(text.size(), ending.size());
  EXPECT_EQ(text.substr(text.size() - ending.size()), ending);
  const auto parsed = ParseStringDeleteRules(text, kWindir);
  EXPECT_EQ(parsed.lines, 5);
  ASSERT_EQ(parsed.rules.size(), 5u);
  ExpectEveryRuleAddressed(parsed.rules);
  EXPECT_EQ(parsed.rules[0].value_name, L"Windows file monitor");
  EXPECT_EQ(parsed.rules[0].bad_value, L"C:\\windows\\system32\\1986\\ctfm0n.exe");
  EXPECT_EQ(parsed.rules[0].description, L"D.War Startup 1");
  EXPECT_EQ(parsed.rules[3].description, L"");
  EXPECT_EQ(parsed.rules[4].value_name, L"WinXp");
  EXPECT_EQ(parsed.rules[4].bad_value, L"C:\\windows\\System32\\WinXp.vbs");
}

TEST(ShippedRules, StringReset) {
  const auto text = ReadRuleText("RegStringSet.db");
  ExpectOneMarkerAfterPreamble(text, "' Untuk String dengan Fix Set Ulang\r\n");
  const auto ending = "\r\nBuffer~Buffer~Buffer~Buffer [kusus db ini wajib]\0\0"s;
  ASSERT_GE(text.size(), ending.size());
  EXPECT_EQ(text.substr(text.size() - ending.size()), ending);
  const auto parsed = ParseStringResetRules(text, kWindir);
  EXPECT_EQ(parsed.lines, 37);
  ASSERT_EQ(parsed.rules.size(), 36u);
  ExpectEveryRuleAddressed(parsed.rules);
  EXPECT_EQ(parsed.rules[16].value_name, L"Userinit");
  EXPECT_EQ(parsed.rules[16].wanted, L"C:\\windows\\system32\\userinit.exe");
  // A rule that wants "" is met by an absent value too, so it reports only a value that reads as
  // some text.
  EXPECT_EQ(parsed.rules[12].wanted, L"");
  EXPECT_EQ(parsed.rules[21].value_name, L"");
  EXPECT_EQ(parsed.rules[24].wanted, L"\"%1\" /S");
  EXPECT_EQ(parsed.rules[35].key_path, L".txt");
  EXPECT_EQ(parsed.rules[35].wanted, L"txtfile");
}

TEST(ShippedRules, DwordReset) {
  const auto text = ReadRuleText("RegDwordSet.db");
  ExpectOneMarkerAfterPreamble(text, "' Untuk DWORD dengan Fix Set Ulang\r\n");
  // This text ends right after its last rule, with no NUL and no line break. DWORD parsing leaves
  // no line out, so lines and rules agree at 64.
  const std::string ending = "\r\nHKLM~False~SOFTWARE\\Policies\\Microsoft\\Windows\\Installer~DisableMSI~0";
  ASSERT_GE(text.size(), ending.size());
  EXPECT_EQ(text.substr(text.size() - ending.size()), ending);
  const auto parsed = ParseDwordResetRules(text);
  EXPECT_EQ(parsed.lines, 64);
  ASSERT_EQ(parsed.rules.size(), 64u);
  ExpectEveryRuleAddressed(parsed.rules);
  EXPECT_EQ(parsed.rules[6].value_name, L"NoDispApprearancePage");
  EXPECT_EQ(parsed.rules[18].value_name, L"NoDesktopWizzard");
  EXPECT_EQ(parsed.rules[30].value_name, L"EnableAdminTSRemote");
  EXPECT_EQ(parsed.rules[30].wanted, 1);
  EXPECT_EQ(parsed.rules[32].value_name, L"0");
  EXPECT_EQ(parsed.rules[54].value_name, L"1");
  EXPECT_EQ(parsed.rules[54].wanted, 0);
  EXPECT_EQ(parsed.rules[42].key_path, L"SOFTWARE\\microsoft\\Windows Nt\\CurrentVersion");
  EXPECT_EQ(parsed.rules[60].value_name, L"StartMenuInit");
  EXPECT_EQ(parsed.rules[60].wanted, 2);
  EXPECT_EQ(parsed.rules[62].root, RegRoot::Users);
}

// What a registry row keeps for FIX comes back whole, whatever its fields hold; a key that is
// not one gives nothing.
TEST(RegRowTarget, KeptWholeAndRefusedWhenDamaged) {
  // The fields hold what could confuse a packed text: a NUL inside a name, the arrows and brackets
  // of the shown row, a very long key, and 7:12:, which itself looks like a length prefix.
  const RegRowTarget targets[] = {
      {RegRoot::CurrentUser, L"Software\\Run", L"evil\0x"s, L"", L"C:\\bad.exe"},
      {RegRoot::LocalMachine, L"K", L"Helper => (x", L"7:12:", L""},
      {RegRoot::None, L"", L"", L"", L""},
      {RegRoot::Users, std::wstring(3000, L'k'), L"a\\b", L"Explorer.exe", L"x) >>> y"},
      {RegRoot::LocalMachine, L"Software\\Run", L"evil", L"", L"C:\\bad.exe", true},
  };
  for (const RegRowTarget& t : targets) EXPECT_EQ(DecodeRegRowTarget(EncodeRegRowTarget(t)), t);
  const std::wstring whole = EncodeRegRowTarget(targets[0]);
  // A packed part is its length, a colon and its text, as in 4:HKLM. Refused here are an empty
  // text, the shown form of a row, a text cut one character short, one part too many, an unknown
  // hive and a length that runs past the end.
  for (const std::wstring& damaged : {std::wstring(), std::wstring(L"HKCU\\Run\\x => (y)"), whole.substr(0, whole.size() - 1),
                                      whole + L"0:", L"4:HKXX0:0:0:0:0:"s, L"99:HKCU"s, L"4:HKLM0:0:0:0:2:32"s})
    EXPECT_EQ(DecodeRegRowTarget(damaged), std::nullopt) << std::string(damaged.begin(), damaged.end());
  // The shown form makes a NUL visible, even at the end of the name, where text that stops at the
  // first NUL would hide the rest.
  EXPECT_EQ(ShownValueName(L"evil\0x\0"s), L"evil<NUL>x<NUL>");
  EXPECT_EQ(ShownValueName(L"plain"), L"plain");
}

}  // namespace
}  // namespace delmo::sys
