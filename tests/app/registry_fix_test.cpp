// FIX of the registry rows the real scans make, on the main window's list: it must act on the
// value the scan found, whatever its name looks like, and write what the rule wants.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/fixer.h"
#include "system/reg_value_names.h"
#include "system/registry.h"
#include "system/registry_scan.h"
#include "system/startup_scan.h"
#include "tests/app/app_fixture.h"
#include "tests/engine/scan_fixture.h"
#include "tests/support/registry_redirect.h"
#include "tests/support/temp_dir.h"

namespace delmo::app::testing {
namespace {

using namespace std::string_literals;

constexpr wchar_t kRun[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr wchar_t kRulesKey[] = L"Software\\DELMO Rule Fix Test";
const std::string kBadBytes = "a start-up program that the registry FIX test marks as infected";

struct NoCaption : engine::Caption {
  void SetCaption(const std::wstring&) override {}
};

// A REG_SZ value as malware writes it: the whole counted name, a NUL in it included.
bool Put(const std::wstring& key, const std::wstring& name, const std::wstring& text) {
  HKEY h = nullptr;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &h, nullptr) !=
      ERROR_SUCCESS)
    return false;
  const bool put = sys::SetValueByName(h, name, REG_SZ, text.c_str(), static_cast<DWORD>((text.size() + 1) * 2));
  RegCloseKey(h);
  return put;
}

// The names of a key's values, sorted; each as the registry counts it, NULs included.
std::vector<std::wstring> ValueNames(const std::wstring& key) {
  std::vector<std::wstring> names;
  for (const auto& v : sys::EnumRegValues(HKEY_CURRENT_USER, key)) names.push_back(v.name);
  std::sort(names.begin(), names.end());
  return names;
}

class RegistryFixTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearRecords();
    Main();
    static const bool marked = !engine::testing::AddSignatureFor(kBadBytes, "Test.RegistryFix").empty();
    ASSERT_TRUE(marked);
    clean_ = dir_ / L"clean.exe";
    delmo::testing::WriteFileBytes(clean_, "an ordinary program");
    Options().ck2.SetValue(0);
    ClearKeys();
  }
  void TearDown() override {
    Options().ck2.SetValue(0);
    ClearKeys();
    Main().lvReg.ClearList();
    Main().lvResult.ClearList();
  }
  static void ClearKeys() {
    delmo::testing::DeleteKeyTree(HKEY_CURRENT_USER, kRun);
    delmo::testing::DeleteKeyTree(HKEY_CURRENT_USER, kRulesKey);
  }
  // The detected program, written afresh (an automatic fix deletes it).
  std::wstring Bad() {
    const std::wstring bad = dir_ / L"bad.exe";
    delmo::testing::WriteFileBytes(bad, kBadBytes);
    return bad;
  }
  static void ClearLists() {
    Main().lvReg.ClearList();
    Main().lvResult.ClearList();
  }
  FixCounts FixAll() {
    auto& list = Main().lvReg;
    list.CheckAll();
    return FixCheckedItems(list, FixMode::Main, FixerView{});
  }

  delmo::testing::TempDir dir_;
  std::wstring clean_;
  NoCaption label_;
};

// Item 1 and 2: the detected Run value beside a clean neighbour whose name the row's text could
// be taken for. FIX deletes the detected value only.
TEST_F(RegistryFixTest, StartupFixDeletesTheDetectedValueWhateverItsName) {
  const std::wstring run(kRun);
  const std::wstring sub = run + L"\\a";
  struct Neighbour {
    std::wstring key, name;
  };
  const struct Case {
    std::wstring detected;
    std::wstring shown;  // as the row shows the name
    std::vector<Neighbour> neighbours;
  } cases[] = {
      {L"plain", L"plain", {{run, L"other"}}},
      {L"(Default)", L"(Default)", {{run, L""}}},
      {L"Helper => (x", L"Helper => (x", {{run, L"Helper"}}},
      {L"a\\b", L"a\\b", {}},
      {L"a\\b", L"a\\b", {{sub, L"b"}}},
      {L"x\\", L"x\\", {{run, L""}}},
      {L"evil\0x"s, L"evil<NUL>x", {{run, L"evil"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    ClearKeys();
    ClearLists();
    const std::wstring bad = Bad();
    for (const Neighbour& n : c.neighbours) ASSERT_TRUE(Put(n.key, n.name, clean_));
    ASSERT_TRUE(Put(run, c.detected, bad));
    std::vector<std::wstring> kept_in_run;
    for (const Neighbour& n : c.neighbours)
      if (n.key == run) kept_in_run.push_back(n.name);
    std::vector<std::wstring> all_in_run = kept_in_run;
    all_in_run.push_back(c.detected);
    std::sort(kept_in_run.begin(), kept_in_run.end());
    std::sort(all_in_run.begin(), all_in_run.end());
    ASSERT_EQ(ValueNames(run), all_in_run) << "the fixture holds every name whole";

    sys::ScanStartupEntries(label_, false, engine::ScanOption::ck2);
    auto& list = Main().lvReg;
    ASSERT_EQ(list.count(), 1);
    EXPECT_EQ(list.SubItemText(0, 1), L"HKCU\\" + run + L"\\" + c.shown + L" => (" + bad + L")");
    EXPECT_EQ(list.SubItemText(0, 3), L"Waiting");

    const FixCounts counts = FixAll();
    EXPECT_EQ(counts.fixed, 1);
    EXPECT_EQ(counts.failed, 0);
    EXPECT_EQ(list.SubItemText(0, 3), L"STRING Deleted !");
    EXPECT_EQ(list.ItemIcon(0), 9);
    EXPECT_EQ(ValueNames(run), kept_in_run);
    for (const Neighbour& n : c.neighbours)
      EXPECT_EQ(sys::GetRegString(HKEY_CURRENT_USER, n.key, n.name), clean_) << "neighbour kept";
  }
}

// Between the scan and FIX the value may be pointed at a clean program (by the user, by an
// installer): FIX deletes it only while it still names the program the scan found.
TEST_F(RegistryFixTest, StartupFixLeavesAValueThatNowNamesAnotherProgram) {
  const std::wstring run(kRun);
  const struct Case {
    std::wstring now;  // "" unchanged
    const wchar_t* status;
    long icon;
    int fixed, failed;
  } cases[] = {
      {L"", L"STRING Deleted !", 9, 1, 0},
      {L"\"" + clean_ + L"\" /start", L"Waiting", 8, 0, 1},
      {L"\"" + (dir_ / L"bad.exe") + L"\" /other", L"STRING Deleted !", 9, 1, 0},  // same program
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.now);
    ClearKeys();
    ClearLists();
    ASSERT_TRUE(Put(run, L"evil", Bad()));
    sys::ScanStartupEntries(label_, false, engine::ScanOption::ck2);
    auto& list = Main().lvReg;
    ASSERT_EQ(list.count(), 1);
    if (!c.now.empty()) {
      ASSERT_TRUE(Put(run, L"evil", c.now));
    }

    const FixCounts counts = FixAll();
    EXPECT_EQ(counts.fixed, c.fixed);
    EXPECT_EQ(counts.failed, c.failed);
    EXPECT_EQ(list.SubItemText(0, 3), c.status);
    EXPECT_EQ(list.ItemIcon(0), c.icon);
    EXPECT_EQ(ValueNames(run), c.fixed ? std::vector<std::wstring>{} : std::vector<std::wstring>{L"evil"});
    if (!c.fixed) {
      EXPECT_EQ(sys::GetRegString(HKEY_CURRENT_USER, run, L"evil"), c.now);
    }
  }
}

// Item 2 with the automatic fix: the scan itself deletes the detected value, not its namesake.
TEST_F(RegistryFixTest, AutomaticFixDeletesTheValueWithANulInItsName) {
  const std::wstring run(kRun);
  const std::wstring detected = L"evil\0x"s;
  ASSERT_TRUE(Put(run, L"evil", clean_));
  ASSERT_TRUE(Put(run, detected, Bad()));
  ASSERT_EQ(ValueNames(run), (std::vector<std::wstring>{L"evil", detected}));
  Options().ck2.SetValue(1);

  sys::ScanStartupEntries(label_, false, engine::ScanOption::ck2);
  auto& list = Main().lvReg;
  ASSERT_EQ(list.count(), 1);
  EXPECT_EQ(list.SubItemText(0, 3), L"Fixed");
  EXPECT_EQ(list.ItemIcon(0), 9);
  EXPECT_EQ(ValueNames(run), std::vector<std::wstring>{L"evil"});
  EXPECT_EQ(sys::GetRegString(HKEY_CURRENT_USER, run, L"evil"), clean_);
}

// Item 3: FIX writes what the rule wants, not what the row's text seems to say after ">>> ".
TEST_F(RegistryFixTest, RuleFixWritesTheRuleValue) {
  const std::wstring key(kRulesKey);
  const std::string rule_key = "HKCU~False~Software\\DELMO Rule Fix Test~";
  const std::string head = "' rules\r\n[Mulai Database]\r\n";
  ASSERT_TRUE(sys::SetRegString(HKEY_CURRENT_USER, key, L"Shell", L"evil.exe >>> C:\\evil.exe"));
  ASSERT_TRUE(sys::SetRegString(HKEY_CURRENT_USER, key, L"Neighbour", L"kept"));
  sys::ScanRegStringSet(head + rule_key + "Shell~Explorer.exe\r\nplaceholder", label_, false);
  sys::ScanRegDwordSet(head + rule_key + "N >>> 5~1", label_, false);
  auto& list = Main().lvReg;
  ASSERT_EQ(list.count(), 2);
  EXPECT_EQ(list.SubItemText(0, 1), L"HKEY_CURRENT_USER\\" + key + L"\\Shell => (evil.exe >>> C:\\evil.exe) >>> Explorer.exe");
  EXPECT_EQ(list.SubItemText(1, 1), L"HKEY_CURRENT_USER\\" + key + L"\\N >>> 5 => (0) >>> 1");

  const FixCounts counts = FixAll();
  EXPECT_EQ(counts.fixed, 2);
  EXPECT_EQ(counts.failed, 0);
  EXPECT_EQ(list.SubItemText(0, 3), L"STRING Fixed !");
  EXPECT_EQ(list.SubItemText(1, 3), L"DWORD Fixed !");
  EXPECT_EQ(sys::GetRegString(HKEY_CURRENT_USER, key, L"Shell"), L"Explorer.exe");
  EXPECT_EQ(sys::GetRegDword(HKEY_CURRENT_USER, key, L"N >>> 5"), 1);
  EXPECT_EQ(ValueNames(key), (std::vector<std::wstring>{L"N >>> 5", L"Neighbour", L"Shell"}));
}

// The row's tools open the program the scan found, whatever the value's name.
TEST_F(RegistryFixTest, RowToolsOpenTheDetectedProgram) {
  const std::wstring bad = Bad();
  ASSERT_TRUE(sys::SetRegString(HKEY_CURRENT_USER, kRun, L"Helper => (x", bad));
  sys::ScanStartupEntries(label_, false, engine::ScanOption::ck2);
  frmMain& m = Main();
  ASSERT_EQ(m.lvReg.count(), 1);
  m.RegClickedRow = 0;
  m.ExploreRegRow();
  m.PropertiesRegRow();
  EXPECT_EQ(Fakes().shell.done, (std::vector<std::wstring>{L"run explorer.exe /e,\"" + dir_.path() + L"\"",
                                                           L"properties " + bad}));
}

}  // namespace
}  // namespace delmo::app::testing
