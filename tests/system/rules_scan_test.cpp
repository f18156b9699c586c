// The rule scans against values the tests set under HKCU\Software\DelmoTest, the useless-value
// scan under redirected policy keys, and the shipped rules in a throwaway prefix.

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/file_helpers.h"
#include "system/registry.h"
#include "system/registry_scan.h"
#include "tests/engine/scan_fixture.h"
#include "tests/support/registry_redirect.h"
#include "tests/support/run_locale.h"
#include "tests/system/registry_test_writer.h"

namespace delmo::sys {
namespace {

using namespace std::string_literals;

// Runs the string-delete, string-reset, DWORD-reset and useless-policy scans over real registry
// values and checks the rows, the counters and what the registry holds afterwards. A typical test
// stores values, scans with the fix off to see the findings, then with it on to see the repairs,
// then once more to see nothing left. Rows and engine globals such as gRegistryFound pile up from
// scan to scan, so a test clears them before it counts afresh.
constexpr const wchar_t* kTestKey = L"Software\\DelmoTest";
// Rules are read only after the marker, so the quoted line ahead of it must not show up in
// gRegRuleCount.
const std::string kHead = "' test rules\r\n[Mulai Database]\r\n";

// Gives each test an empty test key, and leaves neither the key nor a borrowed writer behind.
class RuleScanTest : public engine::testing::ScanTest {
 protected:
  RuleScanTest() : windir_(engine::WindowsFolder()) { testing::DeleteKeyTree(HKEY_CURRENT_USER, kTestKey); }
  ~RuleScanTest() override {
    testing::DeleteKeyTree(HKEY_CURRENT_USER, kTestKey);
    // A test may have installed a writer that lived on its own stack; without this the registry
    // code would keep a pointer to a dead object.
    SetWriter(nullptr);
  }

  // Stores any type and byte count straight through the Windows API, for values SetRegString and
  // SetRegDword do not write. A failed ASSERT leaves only this helper; the test goes on.
  static void PutRaw(const std::wstring& name, DWORD type, const void* data, DWORD bytes) {
    HKEY h = nullptr;
    ASSERT_EQ(RegCreateKeyW(HKEY_CURRENT_USER, kTestKey, &h), ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExW(h, name.c_str(), 0, type, static_cast<const BYTE*>(data), bytes), ERROR_SUCCESS);
    RegCloseKey(h);
  }
  // Gives 0 for a missing key and a missing value alike, which the tests read as "gone". A value
  // stored as REG_NONE would give 0 too.
  static DWORD TypeOf(const std::wstring& key, const std::wstring& name) {
    HKEY h = nullptr;
    DWORD type = 0;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, KEY_READ, &h) != ERROR_SUCCESS) return 0;
    if (RegQueryValueExW(h, name.c_str(), nullptr, &type, nullptr, nullptr) != ERROR_SUCCESS) type = 0;
    RegCloseKey(h);
    return type;
  }
  const std::vector<engine::testing::Row>& rows() const { return surface.registry.rows; }

  std::wstring windir_;
  engine::testing::RecordingCaption label_;
};

TEST_F(RuleScanTest, StringDeleteFindsRepairsAndThenFindsNothing) {
  // The s suffix keeps the closing NUL in the text, the way the shipped string-delete text ends; a
  // plain literal would lose it.
  const auto text = kHead +
                    "HKCU~False~Software\\DelmoTest~bad~WIN\\evil.exe~desc\r\n"
                    "HKCU~False~Software\\DelmoTest~other~WIN\\evil.exe\0"s;
  // Upper case against the rule's evil.exe: the match ignores case, and the row shows the stored
  // spelling.
  ASSERT_TRUE(SetRegString(HKEY_CURRENT_USER, kTestKey, L"bad", windir_ + L"\\EVIL.EXE"));
  ASSERT_TRUE(SetRegString(HKEY_CURRENT_USER, kTestKey, L"other", L"something"));

  ScanRegStringDel(text, label_, false);
  ASSERT_EQ(rows().size(), 1u);
  EXPECT_EQ(rows()[0].name, L"Virus Startup");
  EXPECT_EQ(rows()[0].icon, 8);
  EXPECT_EQ(rows()[0].path(), L"HKEY_CURRENT_USER\\Software\\DelmoTest\\bad => (" + windir_ + L"\\EVIL.EXE)");
  // The size column counts characters, not bytes: \EVIL.EXE is 9, so a folder of C:\windows with
  // its 10 gives 19 B.
  EXPECT_EQ(rows()[0].sub.at(2), std::to_wstring(windir_.size() + 9) + L" B");
  EXPECT_EQ(rows()[0].sub.at(3), L"Waiting");
  EXPECT_EQ(engine::LastAction, L"Waiting");
  EXPECT_EQ(engine::gRegistryFound, 1);
  EXPECT_EQ(engine::gRegRuleCount, 2);
  EXPECT_EQ(surface.reg.text, L"Registry Found : 1 file(s)");
  EXPECT_EQ(label_.text, L"Registry -> HKEY_CURRENT_USER\\Software\\DelmoTest\\other");
  EXPECT_GE(surface.yields, 2);
  EXPECT_FALSE(GetRegString(HKEY_CURRENT_USER, kTestKey, L"bad").empty());

  ScanRegStringDel(text, label_, true);
  ASSERT_EQ(rows().size(), 2u);
  EXPECT_EQ(rows()[1].sub.at(3), L"Fixed");
  EXPECT_EQ(rows()[1].icon, 7);
  EXPECT_EQ(engine::LastAction, L"Fixed");
  EXPECT_EQ(TypeOf(kTestKey, L"bad"), 0u);
  EXPECT_EQ(GetRegString(HKEY_CURRENT_USER, kTestKey, L"other"), L"something");

  ScanRegStringDel(text, label_, true);
  EXPECT_EQ(rows().size(), 2u);
}

TEST_F(RuleScanTest, StringResetCases) {
  // Six rules and the closing placeholder line. Two of the six give no finding: same differs from
  // its rule in case only, and missing2 wants "", which is what an absent value reads as.
  const auto text = kHead +
                    "HKCU~False~Software\\DelmoTest~~wanted\r\n"
                    "HKCU~False~Software\\DelmoTest~same~Value\r\n"
                    "HKCU~False~Software\\DelmoTest\\missing~v~WIN\\x\r\n"
                    "HKCU~False~Software\\DelmoTest\\missing2~v~\r\n"
                    "HKCU~False~Software\\DelmoTest~expand~text\r\n"
                    "HKCC~False~Software\\DelmoTest~v~x\r\n"
                    "Buffer~Buffer~Buffer~Buffer [kusus db ini wajib]\0\0"s;
  ASSERT_TRUE(SetRegString(HKEY_CURRENT_USER, kTestKey, L"", L"Other"));
  ASSERT_TRUE(SetRegString(HKEY_CURRENT_USER, kTestKey, L"same", L"VALUE"));
  // Ten bytes are the four letters and the NUL at two bytes each. The text equals the rule's, so
  // only the type makes this a finding.
  PutRaw(L"expand", REG_EXPAND_SZ, L"text", 10);

  ScanRegStringSet(text, label_, false);
  // Lines are counted, not rules, so the placeholder makes it seven.
  EXPECT_EQ(engine::gRegRuleCount, 7);
  const std::wstring base = L"HKEY_CURRENT_USER\\Software\\DelmoTest\\";
  // The size follows the current value, not the wanted one: Other gives 5 B, an absent value 0 B.
  // The HKCC row starts with a backslash because an unknown hive has no name to put before it.
  const struct {
    std::wstring path;
    std::wstring size;
  } expected[] = {
      {base + L"(Default) => (Other) >>> wanted", L"5 B"},
      {base + L"missing\\v => () >>> " + windir_ + L"\\x", L"0 B"},
      {base + L"expand => () >>> text", L"0 B"},  // an expandable string reads as ""
      {L"\\Software\\DelmoTest\\v => () >>> x", L"0 B"},
  };
  ASSERT_EQ(rows().size(), std::size(expected));
  for (size_t i = 0; i < rows().size(); ++i) {
    EXPECT_EQ(rows()[i].name, L"Bad String Value");
    EXPECT_EQ(rows()[i].icon, 8);
    EXPECT_EQ(rows()[i].path(), expected[i].path);
    EXPECT_EQ(rows()[i].sub.at(2), expected[i].size);
    EXPECT_EQ(rows()[i].sub.at(3), L"Waiting");
  }

  surface.registry.rows.clear();
  ScanRegStringSet(text, label_, true);
  ASSERT_EQ(rows().size(), 4u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(rows()[i].sub.at(3), L"Fixed") << i;
    EXPECT_EQ(rows()[i].icon, 9) << i;
  }
  // The unknown hive's repair fails for real: the finding stays as it was.
  EXPECT_EQ(rows()[3].sub.at(3), L"Waiting");
  EXPECT_EQ(rows()[3].icon, 8);
  EXPECT_EQ(GetRegString(HKEY_CURRENT_USER, kTestKey, L""), L"wanted");
  EXPECT_EQ(GetRegString(HKEY_CURRENT_USER, L"Software\\DelmoTest\\missing", L"v"), windir_ + L"\\x");
  EXPECT_EQ(TypeOf(kTestKey, L"expand"), static_cast<DWORD>(REG_SZ));
  EXPECT_EQ(GetRegString(HKEY_CURRENT_USER, kTestKey, L"same"), L"VALUE");

  surface.registry.rows.clear();
  ScanRegStringSet(text, label_, true);
  // Three findings are cured for good; the HKCC one comes back because nothing could be written
  // for it.
  ASSERT_EQ(rows().size(), 1u);
  EXPECT_EQ(rows()[0].path(), expected[3].path);
}

TEST_F(RuleScanTest, DwordResetCases) {
  // The line with four fields names the value 0 and wants the number 0. No such value exists, and
  // an absent one reads 0, so it gives no row. The lower-case hive works like the others.
  const auto text = kHead +
                    "HKCU~False~Software\\DelmoTest~neg~0\r\n"
                    "HKCU~False~Software\\DelmoTest~text~5\r\n"
                    "HKCU~False~Software\\DelmoTest~right~3\r\n"
                    "HKCU~False~Software\\DelmoTest~0\r\n"
                    "hkcu~false~Software\\DelmoTest\\missing~gone~1\r\n"
                    "HKCU~False~Software\\DelmoTest~~-7";
  ASSERT_TRUE(SetRegDword(HKEY_CURRENT_USER, kTestKey, L"neg", -1));
  ASSERT_TRUE(SetRegString(HKEY_CURRENT_USER, kTestKey, L"text", L"5"));
  ASSERT_TRUE(SetRegDword(HKEY_CURRENT_USER, kTestKey, L"right", 3));

  ScanRegDwordSet(text, label_, false);
  const std::wstring base = L"HKEY_CURRENT_USER\\Software\\DelmoTest\\";
  // The size is the length of the number written in decimal: -1 gives 2 B and 0 gives 1 B,
  // whatever it takes up in the registry.
  const struct {
    std::wstring path;
    std::wstring size;
  } expected[] = {
      {base + L"neg => (-1) >>> 0", L"2 B"},
      {base + L"text => (0) >>> 5", L"1 B"},  // a string holding a number reads 0
      {base + L"missing\\gone => (0) >>> 1", L"1 B"},
      {base + L" => (0) >>> -7", L"1 B"},     // no "(Default)" in DWORD rows
  };
  ASSERT_EQ(rows().size(), std::size(expected));
  for (size_t i = 0; i < rows().size(); ++i) {
    EXPECT_EQ(rows()[i].name, L"Bad DWORD Value");
    EXPECT_EQ(rows()[i].icon, 10);
    EXPECT_EQ(rows()[i].path(), expected[i].path);
    EXPECT_EQ(rows()[i].sub.at(2), expected[i].size);
    EXPECT_EQ(rows()[i].sub.at(3), L"Waiting");
  }
  EXPECT_EQ(engine::gRegistryFound, 4);

  surface.registry.rows.clear();
  ScanRegDwordSet(text, label_, true);
  ASSERT_EQ(rows().size(), 4u);
  for (const auto& row : rows()) {
    EXPECT_EQ(row.sub.at(3), L"Fixed");
    EXPECT_EQ(row.icon, 11);
  }
  EXPECT_EQ(GetRegDword(HKEY_CURRENT_USER, kTestKey, L"neg"), 0);
  EXPECT_EQ(GetRegDword(HKEY_CURRENT_USER, kTestKey, L"text"), 5);
  EXPECT_EQ(GetRegDword(HKEY_CURRENT_USER, L"Software\\DelmoTest\\missing", L"gone"), 1);
  EXPECT_EQ(GetRegDword(HKEY_CURRENT_USER, kTestKey, L""), -7);

  surface.registry.rows.clear();
  ScanRegDwordSet(text, label_, true);
  EXPECT_TRUE(rows().empty());
}

TEST_F(RuleScanTest, DwordRulesReadFourBinaryBytesAsTheirNumber) {
  // Restrictions as XP-era tools stored them: the shell reads 01 00 00 00 as 1.
  const BYTE bytes[8] = {1, 0, 0, 0, 0, 0, 0, 0};
  PutRaw(L"NoRun", REG_BINARY, bytes, 4);
  PutRaw(L"cleared", REG_BINARY, bytes + 4, 4);
  PutRaw(L"eight", REG_BINARY, bytes, 8);  // no DWORD: reads 0, as before
  const auto text = kHead +
                    "HKCU~False~Software\\DelmoTest~NoRun~0\r\n"
                    "HKCU~False~Software\\DelmoTest~cleared~0\r\n"
                    "HKCU~False~Software\\DelmoTest~eight~0";

  ScanRegDwordSet(text, label_, false);
  // Only NoRun is left: its four bytes read 1 against the wanted 0. The cleared bytes read 0, and
  // so does the eight-byte value, so neither is a finding.
  ASSERT_EQ(rows().size(), 1u);
  EXPECT_EQ(rows()[0].name, L"Bad DWORD Value");
  EXPECT_EQ(rows()[0].path(), L"HKEY_CURRENT_USER\\Software\\DelmoTest\\NoRun => (1) >>> 0");
  EXPECT_EQ(rows()[0].sub.at(3), L"Waiting");

  surface.registry.rows.clear();
  ScanRegDwordSet(text, label_, true);
  ASSERT_EQ(rows().size(), 1u);
  EXPECT_EQ(rows()[0].sub.at(3), L"Fixed");
  EXPECT_EQ(rows()[0].icon, 11);
  EXPECT_EQ(TypeOf(kTestKey, L"NoRun"), static_cast<DWORD>(REG_DWORD));
  EXPECT_EQ(GetRegDword(HKEY_CURRENT_USER, kTestKey, L"NoRun"), 0);
  EXPECT_EQ(TypeOf(kTestKey, L"eight"), static_cast<DWORD>(REG_BINARY));

  surface.registry.rows.clear();
  ScanRegDwordSet(text, label_, true);
  EXPECT_TRUE(rows().empty());
}

// A repair counts as done only if the writer says so. RefusingWriter answers false to each
// request, so the rows have to stay Waiting and the registry unchanged.
TEST_F(RuleScanTest, RefusedRepairsKeepTheFindingIcons) {
  ASSERT_TRUE(SetRegString(HKEY_CURRENT_USER, kTestKey, L"bad", L"evil"));
  ASSERT_TRUE(SetRegString(HKEY_CURRENT_USER, kTestKey, L"str", L"wrong"));
  ASSERT_TRUE(SetRegDword(HKEY_CURRENT_USER, kTestKey, L"num", 2));
  RefusingWriter refusing;
  SetWriter(&refusing);
  ScanRegStringDel(kHead + "HKCU~False~Software\\DelmoTest~bad~evil", label_, true);
  // The string-reset parser leaves out the last line whatever it holds, so a one-rule text needs a
  // second line. The other two kinds use their last line as a rule.
  ScanRegStringSet(kHead + "HKCU~False~Software\\DelmoTest~str~right\r\nplaceholder", label_, true);
  ScanRegDwordSet(kHead + "HKCU~False~Software\\DelmoTest~num~1", label_, true);
  ASSERT_EQ(rows().size(), 3u);
  const long icons[] = {8, 8, 10};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(rows()[i].sub.at(3), L"Waiting") << i;
    EXPECT_EQ(rows()[i].icon, icons[i]) << i;
  }
  EXPECT_EQ(refusing.deletes, 1);
  EXPECT_EQ(refusing.sets, 2);
  EXPECT_EQ(GetRegString(HKEY_CURRENT_USER, kTestKey, L"bad"), L"evil");
  EXPECT_EQ(GetRegDword(HKEY_CURRENT_USER, kTestKey, L"num"), 2);
}

TEST_F(RuleScanTest, UselessPolicyValues) {
  // Both hives are redirected, so the scan sees only the policy values set below and its deletions
  // stay away from the real keys.
  delmo::testing::RegistryRedirect user(HKEY_CURRENT_USER);
  delmo::testing::RegistryRedirect machine(HKEY_LOCAL_MACHINE);
  ASSERT_TRUE(user.ok() && machine.ok());
  const std::wstring explorer = L"Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\Explorer";
  const std::wstring system = L"Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\System";
  ASSERT_TRUE(SetRegDword(HKEY_CURRENT_USER, explorer, L"NoRun", 1));
  ASSERT_TRUE(SetRegDword(HKEY_CURRENT_USER, explorer, L"ShutdownWithoutLogon", 1));  // kept, any case
  ASSERT_TRUE(SetRegDword(HKEY_CURRENT_USER, explorer, L"logon", 1));  // part of a kept name
  ASSERT_TRUE(SetRegString(HKEY_CURRENT_USER, explorer, L"", L"x"));  // the default value never counts
  ASSERT_TRUE(SetRegDword(HKEY_LOCAL_MACHINE, system, L"EnableLUA", 0));

  // A start other than zero shows that the scan leaves the global to its caller: it returns 2,
  // keeps the 3, and puts the sum 5 in the caption.
  engine::gRegistryFound = 3;
  EXPECT_EQ(ScanUselessPolicyValues(false), 2);
  EXPECT_EQ(engine::gRegistryFound, 3);
  EXPECT_EQ(surface.reg.text, L"Registry Found : 5 file(s)");
  EXPECT_EQ(surface.yields, 0);
  EXPECT_EQ(surface.status.changes, 0);
  ASSERT_EQ(rows().size(), 2u);
  EXPECT_EQ(rows()[0].name, L"Useless Reg Value");
  EXPECT_EQ(rows()[0].icon, 7);
  EXPECT_EQ(rows()[0].path(), L"HKEY_CURRENT_USER\\" + explorer + L"\\NoRun");
  EXPECT_EQ(rows()[0].sub.at(2), L"N/A");
  EXPECT_EQ(rows()[0].sub.at(3), L"Waiting");
  EXPECT_EQ(rows()[1].path(), L"HKEY_LOCAL_MACHINE\\" + system + L"\\EnableLUA");

  surface.registry.rows.clear();
  EXPECT_EQ(ScanUselessPolicyValues(true), 2);
  EXPECT_EQ(rows()[0].sub.at(3), L"Fixed");
  EXPECT_EQ(rows()[0].icon, 7);
  EXPECT_EQ(ScanUselessPolicyValues(true), 0);
  EXPECT_EQ(GetRegDword(HKEY_CURRENT_USER, explorer, L"logon"), 1);

  // Through ScanRegistry the useless findings join the count only when asked for.
  ASSERT_TRUE(SetRegDword(HKEY_CURRENT_USER, explorer, L"NoRun", 1));
  engine::gRegistryFound = 0;
  surface.registry.rows.clear();
  ScanRegistry(label_, false, false);
  const auto rule_findings = engine::gRegistryFound;
  EXPECT_EQ(static_cast<size_t>(rule_findings), rows().size());
  ScanRegistry(label_, false, true);
  EXPECT_EQ(static_cast<size_t>(engine::gRegistryFound), rows().size());
  // The fix is off and the count is not reset in between, so the same rule findings are added
  // again. With 10 of them the count goes to 10, then to 10 + 10 + 1, the last one being NoRun.
  EXPECT_EQ(engine::gRegistryFound, 2 * rule_findings + 1);
  EXPECT_EQ(rows().back().name, L"Useless Reg Value");
}

// The regional test below takes its expectations from the user's locale, so this catches a run
// under another locale than intended. An empty text means no mismatch.
TEST(RegistryScansRunLocale, IsTheOneTheRunnerSet) { EXPECT_EQ(delmo::testing::RunLocaleMismatch(), ""); }

// The shipped rules' regional values (US ones) against the user's locale: the locale's own values
// stay, and under US English the rules' too; any other value is listed and its fix writes the
// locale's own one (the rule's under US English).
TEST_F(RuleScanTest, RegionalValuesOfTheUserLocaleStay) {
  const std::wstring international = L"Control Panel\\International";
  const bool us = GetUserDefaultLCID() == 0x0409;
  struct Regional {
    const wchar_t* name;
    LCTYPE type;
    std::wstring rule, own;
  } values[] = {{L"s2359", LOCALE_S2359, L"PM", L""}, {L"sCurrency", LOCALE_SCURRENCY, L"$", L""},
                {L"sLongDate", LOCALE_SLONGDATE, L"dddd, MMMM dd, yyyy", L""}, {L"sTime", LOCALE_STIME, L":", L""}};
  for (auto& value : values) {
    wchar_t text[128];
    // LOCALE_NOUSEROVERRIDE asks for the locale's built-in text, not the user's setting, which
    // lives in the very key this test rewrites. The length includes the NUL, so more than 1 means
    // the text is not empty.
    ASSERT_GT(GetLocaleInfoW(LOCALE_USER_DEFAULT, value.type | LOCALE_NOUSEROVERRIDE, text, 128), 1);
    value.own = text;
  }
  // Runs the whole shipped string-reset text but keeps only the rows under the International key,
  // since other rules may have findings of their own.
  const auto scan = [&](bool fix) {
    surface.registry.rows.clear();
    ScanRegStringSet(LoadRuleText(kRegStringSetId), label_, fix);
    std::vector<std::wstring> listed;
    for (const auto& row : rows()) {
      if (row.path().find(international) != std::wstring::npos) listed.push_back(row.path());
    }
    return listed;
  };
  const auto rowOf = [&](const Regional& value, const std::wstring& current) {
    return L"HKEY_CURRENT_USER\\" + international + L"\\" + value.name + L" => (" + current + L") >>> " +
           (us ? value.rule : value.own);
  };

  for (const auto& value : values) ASSERT_TRUE(SetRegString(HKEY_CURRENT_USER, international, value.name, value.own));
  EXPECT_EQ(scan(true), std::vector<std::wstring>());
  for (const auto& value : values) EXPECT_EQ(GetRegString(HKEY_CURRENT_USER, international, value.name), value.own);

  std::vector<std::wstring> expected;
  for (const auto& value : values) {
    ASSERT_TRUE(SetRegString(HKEY_CURRENT_USER, international, value.name, value.rule));
    // Where rule and locale agree, as many do on a colon in the time, no row is due. The rows are
    // compared in order, so values has to follow the order of the shipped rules.
    if (!us && value.rule != value.own) expected.push_back(rowOf(value, value.rule));
  }
  EXPECT_EQ(scan(true), expected);
  for (const auto& value : values) {
    EXPECT_EQ(GetRegString(HKEY_CURRENT_USER, international, value.name), us ? value.rule : value.own);
  }

  // A message in the clock's PM text is listed under every locale.
  ASSERT_TRUE(SetRegString(HKEY_CURRENT_USER, international, L"s2359", L"Owned by a worm"));
  EXPECT_EQ(scan(false), std::vector<std::wstring>{rowOf(values[0], L"Owned by a worm")});
  scan(true);
  EXPECT_EQ(GetRegString(HKEY_CURRENT_USER, international, L"s2359"), us ? values[0].rule : values[0].own);
  EXPECT_EQ(scan(false), std::vector<std::wstring>());
}

TEST_F(RuleScanTest, ShippedRulesFixThenFindNothing) {
  // The loaders return the number of rules but add the number of lines to gRegRuleCount. The two
  // differ for the string-reset text alone: 36 rules from 37 lines, one being the placeholder.
  EXPECT_EQ(LoadRegStringDelDb(LoadRuleText(kRegStringDelId)), 5);
  EXPECT_EQ(LoadRegStringSetDb(LoadRuleText(kRegStringSetId)), 36);
  EXPECT_EQ(LoadRegDwordSetDb(LoadRuleText(kRegDwordSetId)), 64);
  EXPECT_EQ(engine::gRegRuleCount, 5 + 37 + 64);
  EXPECT_TRUE(LoadRuleText(4).empty());

  // The last string-delete rule matches now that the text's closing NUL is not part of it.
  const std::wstring run = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
  ASSERT_TRUE(SetRegString(HKEY_LOCAL_MACHINE, run, L"WinXp", windir_ + L"\\System32\\WinXp.vbs"));
  ASSERT_TRUE(SetRegString(HKEY_LOCAL_MACHINE, run, L"MaHaDeWa", windir_ + L"\\MAHADEWA.DLL.VBS"));
  ASSERT_TRUE(SetRegDword(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\System",
                          L"DisableTaskMgr", 1));

  // The three loads above already brought the count to 106; without the reset the scan would end
  // at 212.
  engine::gRegRuleCount = 0;
  ScanRegistry(label_, true, false);
  EXPECT_EQ(engine::gRegRuleCount, 106);
  EXPECT_EQ(static_cast<size_t>(engine::gRegistryFound), rows().size());
  int deleted = 0;
  for (const auto& row : rows()) {
    EXPECT_EQ(row.sub.at(3), L"Fixed") << std::string(row.path().begin(), row.path().end());
    if (row.name == L"Virus Startup") ++deleted;
  }
  EXPECT_EQ(deleted, 2);
  EXPECT_TRUE(GetRegString(HKEY_LOCAL_MACHINE, run, L"WinXp").empty());
  EXPECT_EQ(GetRegDword(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\System",
                        L"DisableTaskMgr"), 0);
  EXPECT_EQ(GetRegDword(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Policies\\Microsoft\\Windows\\Installer",
                        L"EnableAdminTSRemote"), 1);
  EXPECT_EQ(GetRegString(HKEY_LOCAL_MACHINE, L"SOFTWARE\\microsoft\\Windows Nt\\CurrentVersion\\Winlogon",
                         L"Userinit"), windir_ + L"\\system32\\userinit.exe");

  surface.registry.rows.clear();
  engine::gRegistryFound = 0;
  ScanRegistry(label_, true, false);
  // A row here could also mean that two shipped rules want different things of one value and undo
  // each other on each pass.
  for (const auto& row : rows()) ADD_FAILURE() << "found again: " << std::string(row.path().begin(), row.path().end());
  EXPECT_EQ(engine::gRegistryFound, 0);
}

}  // namespace
}  // namespace delmo::sys
