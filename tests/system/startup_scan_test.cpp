// The start-up entry scan against real Run keys, Winlogon and Windows values and the Startup
// folders of a throwaway prefix, with fixtures marked infected through the signature hook.

#include <windows.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "engine/file_helpers.h"
#include "system/registry.h"
#include "system/startup_scan.h"
#include "tests/engine/scan_fixture.h"
#include "system/text_case.h"
#include "tests/system/registry_test_writer.h"
#include "tests/support/exact_registry_value.h"
#include "tests/support/registry_redirect.h"
#include "tests/support/utf16_bytes.h"

namespace delmo::sys {
namespace {

using engine::ScanOption;
using namespace std::string_literals;

// Tests how start-up entries are turned into file paths, scanned and removed. The CommandLine
// tests check the parsing and matching rules alone. The StartupScanTest ones write real registry
// values or plant files in the Startup folders, run ScanStartupEntries and compare the rows on
// surface, the captions and what is left in the registry. The value of ScanOption::ck2 steers the
// fix: 1 deletes a detected Run value, while a detected Load value goes even at 0. The fix can
// delete the infected program too, so loops write it anew for each round.
constexpr const wchar_t* kRun = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr const wchar_t* kWinlogon = L"SOFTWARE\\microsoft\\Windows NT\\CurrentVersion\\Winlogon";
constexpr const wchar_t* kWindows = L"SOFTWARE\\microsoft\\Windows NT\\CurrentVersion\\Windows";

// A fixture folder without "-" in its path, which the command-line rules would cut at.
class PlainFolder {
 public:
  // The process id keeps the folders of test programs running at the same time apart, and being
  // all digits it brings no "-" into the path.
  PlainFolder() : path_(L"C:\\DelmoStartup" + std::to_wstring(GetCurrentProcessId())) {
    CreateDirectoryW(path_.c_str(), nullptr);
  }
  ~PlainFolder() { delmo::testing::RemoveTree(path_); }
  std::wstring operator/(const std::wstring& name) const { return path_ + L"\\" + name; }
  const std::wstring& path() const { return path_; }

 private:
  std::wstring path_;
};

TEST(CommandLine, ToFilePath) {
  PlainFolder dir;
  const auto make = [](const std::wstring& path) {
    // Creates just the one folder directly above the file; a deeper path would need its parents
    // made first.
    CreateDirectoryW(path.substr(0, path.rfind(L'\\')).c_str(), nullptr);
    EXPECT_TRUE(delmo::testing::WriteFileBytes(path, "x")) << std::string(path.begin(), path.end());
    return path;
  };
  const auto spaced = make(dir / L"with space\\a b.exe");
  const auto plain = make(dir / L"plain.exe");
  const auto dashed = make(dir / L"my-folder\\a.exe");
  const auto script = make(dir / L"s.vbs");
  // Two folders of the test stand in for the Windows and system folders, so the lookup of bare
  // names does not depend on what the computer has installed.
  const ProgramFolders folders{dir / L"win", dir / L"sys"};
  // both.exe lies in both folders on purpose: it shows which of them is searched first.
  for (const auto* name : {L"win\\only_win.exe", L"sys\\only_sys.exe", L"win\\both.exe", L"sys\\both.exe"})
    make(dir / name);
  const std::wstring kNo(kNoFile);

  // A line is tried whole first, then cut before the first "/", and only without one before the
  // last "-". So "plain.exe -x -y" becomes "plain.exe -x", which is no file, and the answer is
  // kNoFile even though plain.exe exists.
  const struct {
    std::wstring line;
    std::wstring path;
  } cases[] = {
      {spaced, spaced},                                   // an existing file as it stands
      {spaced + L" /x", spaced},                          // before the first "/"
      {plain + L"   /x /y", plain},                       // trailing spaces go
      {plain + L" -x", plain},                            // before the last "-"
      {L"\"" + plain + L"\" -x", plain},                  // before the "-", then the quotes
      {plain + L" -x -y", kNo},                           // only the last "-" cuts
      {L"\"" + plain + L"\"", plain},                     // quotes only
      {L"\"" + dashed + L"\"", kNo},                      // a "-" in a folder name cuts the path
      {dashed + L" /x", dashed},                          // ... unless a "/" comes first
      {L"wscript.exe \"" + script + L"\"", script},       // the script, from its drive letter
      {L"WScript.exe //B \"" + script + L"\"", kNo},      // "/" first: nothing but the host left
      {L"only_win.exe", folders.windows + L"\\only_win.exe"},
      {L"only_sys.exe /x", folders.system + L"\\only_sys.exe"},
      {L"both.exe", folders.windows + L"\\both.exe"},     // the Windows folder wins
      {L"missing.exe", kNo},
      {dir / L"missing.exe", kNo},
      {L"", kNo},
      {L"%windir%\\plain.exe", kNo},                      // never expanded
  };
  for (const auto& c : cases) EXPECT_EQ(CommandLineToFilePath(c.line, folders), c.path) << std::string(c.line.begin(), c.line.end());

  // At most one space goes, and only at the front: two leading spaces leave one.
  EXPECT_EQ(TrimLeadingSpace(L"  a"), L" a");
  EXPECT_EQ(TrimLeadingSpace(L"a "), L"a ");
  EXPECT_EQ(TrimLeadingSpace(L""), L"");
}

// Whether a start-up command line still names the program the scan found in it; the program
// may be gone meanwhile (the automatic fix deletes it first).
TEST(CommandLine, NamesTheProgram) {
  // None of these files is created, so the match has to work on the text alone, without looking at
  // the disk.
  const ProgramFolders folders{L"C:\\win", L"C:\\win\\sys"};
  // A bare name matches in either folder, unlike the path lookup, where the Windows folder wins:
  // "a.exe" names both C:\win\a.exe and C:\win\sys\a.exe. The full path must agree otherwise, so
  // the same file name in another folder does not count.
  const struct {
    std::wstring line, program;
    bool names;
  } cases[] = {
      {L"C:\\dir\\a.exe", L"C:\\dir\\a.exe", true},
      {L"c:\\DIR\\A.EXE", L"C:\\dir\\a.exe", true},          // case aside
      {L"\"C:\\dir\\a.exe\" /start", L"C:\\dir\\a.exe", true},  // quotes and arguments
      {L"C:\\dir\\a.exe -x", L"C:\\dir\\a.exe", true},
      {L"a.exe", L"C:\\win\\a.exe", true},                     // a bare name, either folder
      {L"a.exe /x", L"C:\\win\\sys\\a.exe", true},
      {L"wscript.exe \"C:\\dir\\s.vbs\"", L"C:\\dir\\s.vbs", true},
      {L"C:\\dir\\clean.exe", L"C:\\dir\\a.exe", false},     // another program
      {L"C:\\dir\\a.exe.bak", L"C:\\dir\\a.exe", false},
      {L"C:\\other\\a.exe", L"C:\\dir\\a.exe", false},
      {L"a.exe", L"C:\\dir\\a.exe", false},                    // a bare name elsewhere
      {L"", L"C:\\dir\\a.exe", false},
      {L"", L"", false},                                        // nothing was found
  };
  for (const auto& c : cases)
    EXPECT_EQ(CommandLineNames(c.line, c.program, folders), c.names) << std::string(c.line.begin(), c.line.end());
}

// Tells a value that is gone from one that is merely empty, which GetRegString cannot do, since it
// gives "" for a missing value. A missing key counts as a missing value.
bool ValueExists(HKEY root, const wchar_t* key, const wchar_t* name) {
  HKEY h = nullptr;
  if (RegOpenKeyExW(root, key, 0, KEY_READ, &h) != ERROR_SUCCESS) return false;
  // With all the output pointers null, the query reports only whether the value is there, whatever
  // its type or length.
  const bool found = RegQueryValueExW(h, name, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
  RegCloseKey(h);
  return found;
}

class StartupScanTest : public engine::testing::ScanTest {
 protected:
  StartupScanTest() {
    bad_ = dir_ / L"bad.exe";
    clean_ = dir_ / L"clean.exe";
    delmo::testing::WriteFileBytes(bad_, kBadBytes);
    delmo::testing::WriteFileBytes(clean_, "an ordinary program of no interest");
    // The signature belongs to the bytes, not to the path, so any file a test writes with
    // kBadBytes is detected, the planted ones in the Startup folders included.
    engine::testing::AddSignatureFor(kBadBytes, "Test.Startup");
  }
  // Runs after a failed ASSERT too, so values left behind by one test are not scanned by the next.
  // A test that writes to another key has to clear it itself.
  ~StartupScanTest() override {
    for (const HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) testing::DeleteKeyTree(root, kRun);
    DeleteRegValue(HKEY_LOCAL_MACHINE, kWinlogon, L"Shell");
    DeleteRegValue(HKEY_LOCAL_MACHINE, kWinlogon, L"Userinit");
    DeleteRegValue(HKEY_LOCAL_MACHINE, kWindows, L"Load");
    SetWriter(nullptr);
  }

  static std::wstring SystemFolder() { return engine::GetSpecialFolder(CSIDL_SYSTEM); }

  const std::string kBadBytes = "a start-up program the signature hook marks as infected";
  PlainFolder dir_;
  std::wstring bad_, clean_;
  engine::testing::RecordingCaption label_;
};

TEST_F(StartupScanTest, RunEntryRowWithoutFix) {
  ASSERT_TRUE(SetRegString(HKEY_CURRENT_USER, kRun, L"evil", L"\"" + bad_ + L"\" /start"));
  ASSERT_TRUE(SetRegString(HKEY_LOCAL_MACHINE, kRun, L"fine", clean_));
  // An entry whose file does not exist is not counted as scanned, which is why three values give a
  // count of only 2 below.
  ASSERT_TRUE(SetRegString(HKEY_LOCAL_MACHINE, kRun, L"gone", dir_ / L"missing.exe"));

  ScanStartupEntries(label_, false, ScanOption::ck2);

  EXPECT_EQ(engine::FilesScanned, 2);
  EXPECT_EQ(engine::FilesChecked, 2);
  ASSERT_EQ(surface.registry.rows.size(), 1u);
  const auto& row = surface.registry.rows[0];
  EXPECT_EQ(row.name, L"Virus Startup (Test.Startup)");
  EXPECT_EQ(row.icon, 8);
  EXPECT_EQ(row.sub.at(1), L"HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Run\\evil => (" + bad_ + L")");
  // The size shown is that of the registry text in characters, not of the file: the path plus 9,
  // for two quotes and the 7 characters of " /start".
  EXPECT_EQ(row.sub.at(2), std::to_wstring(bad_.size() + 9) + L" B");
  EXPECT_EQ(row.sub.at(3), L"Waiting");
  EXPECT_EQ(engine::gRegistryFound, 1);
  EXPECT_EQ(surface.reg.text, L"Registry Found : 1 file(s)");
  // One finding gives two rows: one for the registry value and one for the infected file itself.
  ASSERT_EQ(surface.files.rows.size(), 1u);
  EXPECT_EQ(surface.files.rows[0].sub.at(3), L"Found in Reg-Startup");
  // With the fix box not set, the value must keep its quotes and arguments exactly as they were
  // written.
  EXPECT_EQ(GetRegString(HKEY_CURRENT_USER, kRun, L"evil"), L"\"" + bad_ + L"\" /start");
  EXPECT_EQ(label_.text, L"[fine] - " + clean_);  // HKLM comes after HKCU
}

TEST_F(StartupScanTest, FixDeletesTheValueOnlyWhenTheDeleteWorks) {
  surface.Set(ScanOption::ck2, 1);
  const struct {
    HKEY root;
    const wchar_t* root_name;
    std::wstring key;
  } keys[] = {
      {HKEY_CURRENT_USER, L"HKCU", kRun},
      {HKEY_LOCAL_MACHINE, L"HKLM", kRun},
      {HKEY_LOCAL_MACHINE, L"HKLM", kRun + L"-"s},
      {HKEY_LOCAL_MACHINE, L"HKLM", kRun + L"Once"s},
      {HKEY_LOCAL_MACHINE, L"HKLM", kRun + L"OnceEx"s},
  };
  // Rows are cleared for each key, so the single row expected belongs to this round alone.
  for (const auto& k : keys) {
    const std::string what(k.key.begin(), k.key.end());
    surface.registry.rows.clear();
    delmo::testing::WriteFileBytes(bad_, kBadBytes);  // the report step deletes it
    ASSERT_TRUE(SetRegString(k.root, k.key.c_str(), L"evil", bad_)) << what;
    ScanStartupEntries(label_, false, ScanOption::ck2);
    ASSERT_EQ(surface.registry.rows.size(), 1u) << what;
    EXPECT_EQ(surface.registry.rows[0].sub.at(1),
              std::wstring(k.root_name) + L"\\" + k.key + L"\\evil => (" + bad_ + L")") << what;
    EXPECT_EQ(surface.registry.rows[0].sub.at(3), L"Fixed") << what;
    EXPECT_EQ(surface.registry.rows[0].icon, 9) << what;
    EXPECT_FALSE(ValueExists(k.root, k.key.c_str(), L"evil")) << what;
    // The destructor clears only the Run key, so the others are removed here. The comparison is by
    // text, as key is a string object.
    if (k.key != kRun) testing::DeleteKeyTree(k.root, k.key.c_str());
  }
  surface.registry.rows.clear();

  // The same finding with a registry that refuses: the row keeps waiting for the fixer.
  delmo::testing::WriteFileBytes(bad_, kBadBytes);
  // The value is stored before the refusing writer is put in, so that only what the scan does
  // meets the refusal.
  ASSERT_TRUE(SetRegString(HKEY_LOCAL_MACHINE, kRun, L"evil", bad_));
  RefusingWriter refusing;
  SetWriter(&refusing);
  ScanStartupEntries(label_, false, ScanOption::ck2);
  ASSERT_EQ(surface.registry.rows.size(), 1u);
  EXPECT_EQ(surface.registry.rows[0].sub.at(3), L"Waiting");
  EXPECT_EQ(surface.registry.rows[0].icon, 8);
  // The scan must have tried the delete, and only once. Without this check, a scan that never
  // tried would pass as well, since the value stays in both cases.
  EXPECT_EQ(refusing.deletes, 1);
  EXPECT_EQ(GetRegString(HKEY_LOCAL_MACHINE, kRun, L"evil"), bad_);
}

TEST_F(StartupScanTest, RunValuesStoredWithoutTheirNulAreFound) {
  // The fixture's path is plain ASCII: its UTF-16 bytes, as a program may store them.
  const std::string path = delmo::testing::Utf16Bytes(std::string(bad_.begin(), bad_.end()));
  // The registry stores the bytes of a string value as given and does not insist on a closing NUL.
  // In UTF-16 the final "e" of the path is 65 00: the odd cases keep only 65, and the half NUL
  // adds a single 00 after the pair. All must read as the same path.
  const struct {
    const wchar_t* name;
    DWORD type;
    std::string bytes;
  } cases[] = {
      {L"sz", REG_SZ, path},
      {L"sz odd", REG_SZ, path.substr(0, path.size() - 1)},  // the last high byte left out
      {L"sz half a NUL", REG_SZ, path + '\0'},
      {L"expand", REG_EXPAND_SZ, path},
      {L"expand odd", REG_EXPAND_SZ, path.substr(0, path.size() - 1)},
  };
  for (const auto& c : cases)
    ASSERT_TRUE(delmo::testing::PutExactValue(HKEY_CURRENT_USER, kRun, c.name, c.type, c.bytes));

  ScanStartupEntries(label_, false, ScanOption::ck2);

  ASSERT_EQ(surface.registry.rows.size(), std::size(cases));
  // Rows are looked up by their text, so the order in which the registry lists the values does not
  // matter.
  for (const auto& c : cases) {
    const std::wstring cell = L"HKCU\\" + std::wstring(kRun) + L"\\" + c.name + L" => (" + bad_ + L")";
    const auto row = std::find_if(surface.registry.rows.begin(), surface.registry.rows.end(),
                                  [&](const engine::testing::Row& r) { return r.sub.at(1) == cell; });
    ASSERT_NE(row, surface.registry.rows.end()) << std::string(cell.begin(), cell.end());
    // Neither the missing byte nor the half NUL may change the length: the size is the path's own
    // number of characters.
    EXPECT_EQ(row->sub.at(2), std::to_wstring(bad_.size()) + L" B");
    EXPECT_EQ(row->sub.at(3), L"Waiting");
  }
}

TEST_F(StartupScanTest, AnyOtherBoxValueLeavesTheEntry) {
  // 2 is neither off nor the value that fixes; it must be treated like off.
  surface.Set(ScanOption::ck2, 2);
  ASSERT_TRUE(SetRegString(HKEY_CURRENT_USER, kRun, L"evil", bad_));
  ScanStartupEntries(label_, false, ScanOption::ck2);
  ASSERT_EQ(surface.registry.rows.size(), 1u);
  EXPECT_EQ(surface.registry.rows[0].sub.at(3), L"Waiting");
  EXPECT_EQ(GetRegString(HKEY_CURRENT_USER, kRun, L"evil"), bad_);
}

TEST_F(StartupScanTest, WinlogonShellUserinitAndLoad) {
  const auto sys = SystemFolder();
  struct Case {
    const wchar_t* key;
    const wchar_t* name;
    std::wstring data;
    std::wstring status;   // of the file row; "" when nothing is scanned
    std::wstring caption;
    bool value_stays;
  };
  // For Shell, what follows Explorer.exe is scanned; for Userinit, what follows the first comma. A
  // second comma at the end makes the rest no file name, so nothing is scanned there. The Userinit
  // caption shows the path in upper case.
  const Case cases[] = {
      {kWinlogon, L"Shell", L"Explorer.exe " + bad_, L"Found in Explorer-Startup", L"[EXPLORER.EXE] - " + bad_, true},
      {kWinlogon, L"Shell", L"explorer.EXE", L"", L"", true},
      {kWinlogon, L"Userinit", sys + L"\\userinit.exe," + bad_, L"Found in Userinit-Startup",
       L"[USERINIT] - " + UpperCase(bad_), true},
      {kWinlogon, L"Userinit", sys + L"\\userinit.exe," + bad_ + L",", L"", L"", true},
      {kWinlogon, L"Userinit", sys + L"\\USERINIT.exe", L"", L"", true},
      {kWindows, L"Load", bad_, L"[Found in WinLoad-Startup]", L"[LOAD] - " + bad_, false},
      {kWindows, L"Load", clean_, L"", L"[LOAD] - " + clean_, true},
  };
  for (const auto& c : cases) {
    const std::string what(c.data.begin(), c.data.end());
    surface.files.rows.clear();
    surface.registry.rows.clear();
    // Cleared so that an expected empty caption means the scan announced nothing in this round.
    label_.text.clear();
    delmo::testing::WriteFileBytes(bad_, kBadBytes);
    ASSERT_TRUE(SetRegString(HKEY_LOCAL_MACHINE, c.key, c.name, c.data));
    ScanStartupEntries(label_, false, ScanOption::ck2);  // ck2 is 0: only Load deletes
    EXPECT_TRUE(surface.registry.rows.empty()) << what;
    EXPECT_EQ(label_.text, c.caption) << what;
    if (c.status.empty()) {
      // Rows for other files would be tolerated here; what matters is that the program in the
      // value was not reported.
      for (const auto& row : surface.files.rows) EXPECT_NE(row.path(), bad_) << what;
    } else {
      ASSERT_EQ(surface.files.rows.size(), 1u) << what;
      EXPECT_EQ(surface.files.rows[0].sub.at(3), c.status) << what;
    }
    EXPECT_EQ(GetRegString(HKEY_LOCAL_MACHINE, c.key, c.name).empty(), !c.value_stays) << what;
    // Shell and Userinit values survive the scan, so they are removed here to keep the next case
    // from finding two entries.
    DeleteRegValue(HKEY_LOCAL_MACHINE, c.key, c.name);
  }
  // Findings in these values are reported as file rows only, so the registry counter never moves.
  EXPECT_EQ(engine::gRegistryFound, 0);
}

// Shows each caption and lets a test act at the moment the scan reaches an entry.
class HookedCaption final : public engine::Caption {
 public:
  std::function<void(const std::wstring&)> on_caption;
  void SetCaption(const std::wstring& text) override {
    // The callback runs inside SetCaption, so the scan goes on only after it has returned. A
    // change made there is complete before the next step of the scan.
    if (on_caption) on_caption(text);
  }
};

// The value names the program when the scan reads it; before the scan deletes it, something else
// may point it at a clean program. Only a value that still names the detected one is deleted.
TEST_F(StartupScanTest, ValueChangedDuringTheScanIsLeftAlone) {
  const struct Case {
    const wchar_t* key;
    const wchar_t* name;
    int fix_box;
    std::wstring now;       // what the value holds when the scan reaches it; "" unchanged
    bool deleted;
  } cases[] = {
      {kRun, L"evil", 1, L"", true},
      {kRun, L"evil", 1, clean_, false},
      {kRun, L"evil", 1, L"\"" + bad_ + L"\" /other", true},  // the same program, other arguments
      {kWindows, L"Load", 0, L"", true},
      {kWindows, L"Load", 0, clean_, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::wstring(c.name) + L" -> " + c.now);
    // The Run cases need the box at 1 to be fixed at all, while Load is deleted with the box at 0,
    // so each case sets its own.
    surface.Set(ScanOption::ck2, c.fix_box);
    surface.files.rows.clear();
    surface.registry.rows.clear();
    delmo::testing::WriteFileBytes(bad_, kBadBytes);  // the automatic fix deletes it
    // Compares pointers, not text. It works because the table stores kRun itself; a key written
    // out as its own literal would not reliably match.
    const HKEY root = c.key == kRun ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE;
    ASSERT_TRUE(SetRegString(root, c.key, c.name, bad_));
    HookedCaption label;
    label.on_caption = [&](const std::wstring& text) {
      // The ending fits the captions of both kinds, "[evil] - " and "[LOAD] - " followed by the
      // path, so one hook serves every case.
      if (!c.now.empty() && text.ends_with(L"] - " + bad_)) {
        EXPECT_TRUE(SetRegString(root, c.key, c.name, c.now));
      }
    };

    ScanStartupEntries(label, false, ScanOption::ck2);

    // A deleted value reads as "". One left alone must hold exactly what the hook wrote, not the
    // text the scan had read first.
    const std::wstring expected = c.deleted ? L"" : c.now;
    EXPECT_EQ(GetRegString(root, c.key, c.name), expected);
    // Only Run values get a registry row; for Load, the registry itself is the whole check.
    if (c.key == kRun) {
      ASSERT_EQ(surface.registry.rows.size(), 1u);
      EXPECT_EQ(surface.registry.rows[0].sub.at(3), c.deleted ? L"Fixed" : L"Waiting");
      EXPECT_EQ(surface.registry.rows[0].icon, c.deleted ? 9 : 8);
    }
    DeleteRegValue(root, c.key, c.name);
  }
}

TEST_F(StartupScanTest, StartupFoldersAreWalked) {
  for (const int csidl : {CSIDL_STARTUP, CSIDL_COMMON_STARTUP}) {
    surface.files.rows.clear();
    const auto folder = engine::GetSpecialFolder(csidl);
    ASSERT_FALSE(folder.empty()) << csidl;
    // The folder may not exist yet in a fresh profile, and this call also creates missing parents.
    SHCreateDirectoryExW(nullptr, folder.c_str(), nullptr);
    const auto planted = folder + L"\\planted.exe";
    ASSERT_TRUE(delmo::testing::WriteFileBytes(planted, kBadBytes));
    // The same planted file is scanned twice, without and then with the folder flag, so the flag
    // alone makes the difference.
    ScanStartupEntries(label_, false, ScanOption::ck2);
    EXPECT_TRUE(surface.files.rows.empty()) << "folders are walked only when asked";
    ScanStartupEntries(label_, true, ScanOption::ck2);
    ASSERT_EQ(surface.files.rows.size(), 1u) << csidl;
    EXPECT_EQ(surface.files.rows[0].path(), planted);
    // A walk covers both Startup folders, so a file left over from the first round would give a
    // second row in the next.
    DeleteFileW(planted.c_str());
  }
}

// Stop taken earlier in the scan: the start-up stage walks no Startup folder, so with "fix after
// found" a detected file there stays; with no Stop it is found and deleted.
TEST_F(StartupScanTest, AStopTakenBeforeLeavesTheStartupFoldersUnwalked) {
  surface.Set(ScanOption::ck2, 1);
  const auto folder = engine::GetSpecialFolder(CSIDL_STARTUP);
  ASSERT_FALSE(folder.empty());
  SHCreateDirectoryExW(nullptr, folder.c_str(), nullptr);
  const auto planted = folder + L"\\planted.exe";
  // The round without Stop proves that the planted file would be found and deleted. Only then does
  // its survival in the second round say something.
  for (const bool stopped : {false, true}) {
    SCOPED_TRACE(stopped ? "Stop taken" : "no Stop");
    surface.files.rows.clear();
    ASSERT_TRUE(delmo::testing::WriteFileBytes(planted, kBadBytes));
    engine::ResetScanCounters();
    // Set after the counters are reset and right before the scan, so that the flag surely holds
    // when the scan begins.
    engine::gStopScan = stopped;
    ScanStartupEntries(label_, true, ScanOption::ck2);
    EXPECT_EQ(surface.files.rows.size(), stopped ? 0u : 1u);
    // With a Stop the file must still be there; without one, the fix must have removed it.
    EXPECT_EQ(GetFileAttributesW(planted.c_str()) != INVALID_FILE_ATTRIBUTES, stopped);
  }
  // The flag is global and would otherwise stay raised for the tests that follow.
  engine::gStopScan = false;
  DeleteFileW(planted.c_str());
}

}  // namespace
}  // namespace delmo::sys
