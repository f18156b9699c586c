// The fixer over the main window's lists: one table of rows, the registry parsers, re-entry,
// and the row tools.
#include <gtest/gtest.h>

#include "app/fixer.h"
#include "engine/quarantine.h"
#include "system/core/reg_row_target.h"
#include "system/registry.h"
#include "tests/app/app_fixture.h"
#include "engine/file_helpers.h"
#include "tests/engine/detection_files.h"
#include "tests/support/pump.h"
#include "tests/support/slowness.h"
#include "tests/support/temp_dir.h"
#include "tests/support/registry_redirect.h"
#include "tests/support/start_process.h"
#include "tests/support/unix_side.h"

namespace delmo::app::testing {
namespace {

using delmo::testing::TempDir;
using delmo::testing::Verbatim;
using delmo::testing::WriteFileBytes;

constexpr wchar_t kKey[] = L"Software\\DELMO Fix Test";

struct Row {
  long icon;
  std::wstring name, path, status;
  bool checked = true;
  std::optional<sys::RegRowTarget> target;  // what a registry scan keeps with its row
};

// A registry row's target in the test key.
sys::RegRowTarget InTestKey(const std::wstring& value, const std::wstring& wanted = L"",
                            const std::wstring& program = L"") {
  return {sys::RegRoot::CurrentUser, kKey, value, wanted, program};
}

// Rows as the scans leave them: a registry row keeps its target, a file row its file's identity.
void Fill(controls::ucHyperListNG& list, const std::vector<Row>& rows) {
  list.ClearList();
  for (const Row& r : rows) {
    const auto i = static_cast<int32_t>(list.count());
    const std::wstring key = r.target    ? sys::EncodeRegRowTarget(*r.target)
                             : r.icon < 7 ? engine::testing::ScannedKey(r.path)
                                          : L"";
    list.ItemAdd(i, key, r.name, r.icon, 0);
    list.SubItemsAdd(i, 1, r.path);
    list.SubItemsAdd(i, 2, L"1 B");
    list.SubItemsAdd(i, 3, r.status);
    list.Checked(i, r.checked);
  }
}

DWORD Attributes(const std::wstring& p) { return GetFileAttributesW(p.c_str()); }

constexpr wchar_t kCantDelete[] = L"!Can't Deleted!";
constexpr wchar_t kChangedSinceScan[] = L"!Changed Since Scan!";

// A finding acted on by its icon, then another on the second path (the same file, or one
// named like it).
void AddTwoFindings(std::vector<Row>& rows, long icon, const std::wstring& first, const std::wstring& second) {
  rows.push_back({icon, L"Listed", first, L"Not-Deleted"});
  rows.push_back({2, L"Other.Finding", second, L"Not-Deleted"});
}

class FixerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearRecords();
    Main();
    engine::gQuarantineDir = dir / L"Quarantine";
    CreateDirectoryW(engine::gQuarantineDir.c_str(), nullptr);
    sys::SetRegDword(HKEY_CURRENT_USER, kKey, L"Dw", 7);
    sys::SetRegString(HKEY_CURRENT_USER, kKey, L"", L"bad");
    sys::SetRegString(HKEY_CURRENT_USER, kKey, L"Run", L"x");
  }
  void TearDown() override {
    delmo::testing::DeleteKeyTree(HKEY_CURRENT_USER, kKey);
    engine::gQuarantineDir = AtLoad().quarantine;
  }
  FixCounts Fix(controls::ucHyperListNG& list) {
    FixerView view;
    view.status = [this](const std::wstring& t) { statuses.push_back(t); };
    view.progress = [this](const std::wstring& t) {
      progress.push_back(t);
      if (on_progress) on_progress(t);
    };
    return FixCheckedItems(list, FixMode::Main, view);
  }
  // A fixture file in dir, with these attributes when given.
  std::wstring File(const wchar_t* name, const std::string& bytes, DWORD attributes = 0) {
    const std::wstring path = dir / name;
    WriteFileBytes(path, bytes);
    if (attributes) SetFileAttributesW(path.c_str(), attributes);
    return path;
  }
  TempDir dir;
  std::vector<std::wstring> statuses, progress;
  std::function<void(const std::wstring&)> on_progress;  // runs as each row's line is shown
};

TEST_F(FixerTest, RowTable) {
  auto& list = Main().lvResult;
  const std::wstring sig = File(L"sig.exe", "signature"), heur = File(L"heur.vbs", "heuristic"),
                     hidden = File(L"hidden.txt", "hidden", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
  const std::wstring hkcu = L"HKCU\\Software\\DELMO Fix Test\\";
  // A document dropper and file infectors, as the engine's healing knows them.
  const std::string ole2("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
  const std::string document = ole2 + std::string(64, '\0') + "Word.Document.8" + std::string(40, 'd');
  const std::wstring dropper = File(L"dropper.exe", "MZ dropper code" + document),
                     dropper3 = File(L"dropper3.exe", "MZ dropper code" + document),
                     infector = File(L"host.exe", "MZ infector|||||MZA program|||||MZB program"),
                     stuck = File(L"stuck.exe", "MZ x|||||MZone|||||MZtwo");
  CreateDirectoryW((stuck + L"_FULL_RESTORE").c_str(), nullptr);
  CreateDirectoryW((stuck + L"_FULL_RESTORE\\file_restore_qen_(1).exe").c_str(), nullptr);  // blocks piece 1
  struct Case {
    Row row;
    std::wstring status;
    long icon;
    int fixed, failed;
  };
  const Case cases[] = {
      {{2, L"EICAR", sig, L"Not-Deleted"}, L"Deleted", 7, 1, 0},
      {{2, L"EICAR", dir / L"missing.exe", L"Not-Deleted"}, kChangedSinceScan, 2, 0, 1},
      {{3, L"VBS.1 Heuristic", heur, L"Not-Deleted"}, L" Move to Quarantine ", 14, 1, 0},
      {{3, L"Virus.Heuristic", dir.path(), L"Not-Deleted"}, L"Quarantine : Fail !", 3, 0, 1},
      {{7, L"EICAR", sig, L"Deleted"}, L"Deleted", 7, 0, 0},
      {{12, L"Hidden File", hidden, L"Normalize"}, L"Normalize", 12, 0, 0},
      {{2, L"EICAR", sig, L"Not-Deleted", false}, L"Not-Deleted", 2, 0, 0},
      {{14, L"X", sig, L" Move to Quarantine "}, L" Move to Quarantine ", 14, 0, 0},
      {{12, L"Hidden File", hidden, L"Wait to Normalize"}, L"Normalized !", 12, 1, 0},
      {{10, L"Bad DWORD Value", hkcu + L"Dw => (7) >>> 0", L"", true, InTestKey(L"Dw", L"0")}, L"DWORD Fixed !", 11, 1, 0},
      {{8, L"Bad String Value", hkcu + L"(Default) => (bad) >>> good", L"", true, InTestKey(L"", L"good")},
       L"STRING Fixed !", 9, 1, 0},
      {{8, L"Virus Startup (EICAR)", hkcu + L"Run => (x)", L"", true, InTestKey(L"Run", L"", L"x")}, L"STRING Deleted !", 9, 1, 0},
      {{8, L"Virus Startup (EICAR)", hkcu + L"Gone => (x)", L"", true, InTestKey(L"Gone")}, L"STRING Deleted !", 9, 1, 0},
      {{10, L"Bad DWORD Value", hkcu + L"Dw => (7) >>> abc", L"", true, InTestKey(L"Dw", L"abc")}, L"Waiting", 10, 0, 1},
      {{10, L"Bad DWORD Value", L"HKXX\\Software\\X\\Dw => (7) >>> 1", L"", true,
        sys::RegRowTarget{sys::RegRoot::None, L"Software\\X", L"Dw", L"1"}},
       L"Waiting", 10, 0, 1},
      {{8, L"Useless Thing", hkcu + L"Dw => (7)", L"", true, InTestKey(L"Dw")}, L"Waiting", 8, 0, 1},
      // A row no scan made has nothing to act on.
      {{10, L"Bad DWORD Value", hkcu + L"Dw => (7) >>> 1"}, L"Waiting", 10, 0, 1},
      {{9, L"Bad String Value", hkcu + L"(Default) => (bad) >>> good", L"STRING Fixed !", true, InTestKey(L"", L"good")},
       L"STRING Fixed !", 9, 0, 0},
      {{2, L"W97M/Dropper", dropper, L"Not-Deleted"}, L"Heal : Success !", 7, 1, 0},
      {{3, L"Virus.Heuristic", dropper3, L"Not-Deleted"}, L"Heal : Success !", 14, 1, 0},
      {{2, L"W32/Srig4|4[exe]", infector, L"Not-Deleted"}, L"Restore : 2 file(s)", 7, 1, 0},
      {{2, L"W32/Srig4|4[exe]", stuck, L"Not-Deleted"}, L"Heal : Fail !", 2, 0, 1},
  };
  for (const Case& c : cases) {
    Row row = c.row;
    if (row.status.empty()) row.status = L"Waiting";
    Fill(list, {row});
    list.ItemGhosted(0, row.status == L"Wait to Normalize");
    statuses.clear();
    const FixCounts counts = Fix(list);
    SCOPED_TRACE(row.name + L" " + row.path + L" " + row.status);
    EXPECT_TRUE(counts.ran);
    EXPECT_EQ(list.SubItemText(0, 3), c.status);
    EXPECT_EQ(list.ItemIcon(0), c.icon);
    EXPECT_EQ(counts.fixed, c.fixed);
    EXPECT_EQ(counts.failed, c.failed);
    EXPECT_EQ(statuses, (std::vector<std::wstring>{L"Status : [Fixing] - Please Wait !", L"Status : [Ready]"}));
  }
  // Side effects on disk and in the registry.
  EXPECT_EQ(Attributes(sig), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(Attributes(heur), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(engine::ListFolderFiles(engine::gQuarantineDir).size(), 1u);
  EXPECT_EQ(Attributes(hidden) & FILE_ATTRIBUTE_HIDDEN, 0u);
  EXPECT_EQ(sys::GetRegDword(HKEY_CURRENT_USER, kKey, L"Dw"), 0);
  EXPECT_EQ(sys::GetRegString(HKEY_CURRENT_USER, kKey, L""), L"good");
  EXPECT_EQ(sys::EnumRegValues(HKEY_CURRENT_USER, kKey).size(), 2u);  // "Run" is gone
  EXPECT_EQ(delmo::testing::ReadFileBytes(dropper + L"_repair_.doc"), document);
  EXPECT_EQ(Attributes(dropper), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(delmo::testing::ReadFileBytes(infector + L"_restore.exe"), "MZB program");
  EXPECT_EQ(Attributes(infector), INVALID_FILE_ATTRIBUTES);
  EXPECT_NE(Attributes(stuck), INVALID_FILE_ATTRIBUTES);  // kept when a piece could not be written
}

// A file that another handle holds open sharing delete (a delete call would succeed, yet the
// file stay until that handle closes), one made immutable on the Linux side, or one in a folder
// made immutable (the file itself accepts its delete, the folder keeps it). Each way FIX removes
// a file tells the failure it has, counts it under "Fail Fixed", leaves the row to try again,
// keeps the file and leaves no quarantine copy.
TEST_F(FixerTest, AFileThatStaysIsAFailure) {
  auto& list = Main().lvResult;
  const std::string ole2("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
  const std::string document = ole2 + std::string(64, '\0') + "Word.Document.8" + std::string(40, 'd');
  const struct {
    Row row;
    std::string bytes;
    const wchar_t* status;
  } cases[] = {
      {{2, L"EICAR", L"delete.exe", L"Not-Deleted"}, "delete me", L"!Can't Deleted!"},
      {{3, L"VBS.1 Heuristic", L"quarantine.vbs", L"Not-Deleted"}, "quarantine me", L"Quarantine : Fail !"},
      {{2, L"W97M/Dropper", L"dropper.exe", L"Not-Deleted"}, "MZ dropper code" + document, L"Heal : Fail !"},
      {{2, L"W32/Srig4|4[exe]", L"host.exe", L"Not-Deleted"}, "MZ infector|||||MZA program", L"Heal : Fail !"},
  };
  enum class Stays { HeldElsewhere, Immutable, InImmutableFolder };
  for (const Stays stays : {Stays::HeldElsewhere, Stays::Immutable, Stays::InImmutableFolder}) {
    const std::wstring folder = dir / (L"stays" + std::to_wstring(static_cast<int>(stays)));
    ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
    for (const auto& c : cases) {
      Row row = c.row;
      row.path = folder + L"\\" + c.row.path;
      SCOPED_TRACE(row.path);
      ASSERT_TRUE(WriteFileBytes(row.path, c.bytes));
      Fill(list, {row});
      {
        std::optional<engine::testing::HeldFile> holder;
        std::optional<delmo::testing::ImmutableFile> stuck;
        if (stays == Stays::HeldElsewhere) {
          holder.emplace(row.path, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE);
          ASSERT_NE(holder->get(), INVALID_HANDLE_VALUE);
        } else {
          stuck.emplace(stays == Stays::Immutable ? row.path : folder);
          ASSERT_TRUE(stuck->made()) << "chattr +i (needs root)";
        }
        const FixCounts counts = Fix(list);
        EXPECT_EQ(counts.fixed, 0);
        EXPECT_EQ(counts.failed, 1);
        EXPECT_EQ(list.SubItemText(0, 3), c.status);
        EXPECT_EQ(list.ItemIcon(0), row.icon);  // not done: the next FIX tries again
      }
      EXPECT_EQ(delmo::testing::ReadFileBytes(row.path), c.bytes);  // it outlives the other handle, or stays
      EXPECT_TRUE(engine::ListFolderFiles(engine::gQuarantineDir).empty());
    }
  }
}

// A row's file is acted on only while it is the file the scan read. One put at its path since
// (a clean copy put back, the same file rewritten), one reached through a link that replaced
// its folder, or none at all, is left as it is: the row says the file changed since the scan
// and counts under "Fail Fixed". The unchanged file is deleted, quarantined or healed as before.
TEST_F(FixerTest, ActsOnlyOnTheFileTheScanRead) {
  auto& list = Main().lvResult;
  const std::string ole2("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
  const std::string document = ole2 + std::string(64, '\0') + "Word.Document.8" + std::string(40, 'd');
  const std::string clean = "a clean program of the same name";
  const struct {
    long icon;
    const wchar_t* name;
    std::string bytes;
    const wchar_t* done;
    long done_icon;
  } acts[] = {
      {2, L"EICAR", "found by its signature", L"Deleted", 7},
      {3, L"VBS.1 Heuristic", "found by a heuristic", L" Move to Quarantine ", 14},
      {2, L"W97M/Dropper", "MZ dropper code" + document, L"Heal : Success !", 7},
  };
  enum class Since { Unchanged, CleanFileInItsPlace, RewrittenInPlace, FolderLinkedElsewhere, Gone };
  const Since changes[] = {Since::Unchanged, Since::CleanFileInItsPlace, Since::RewrittenInPlace,
                           Since::FolderLinkedElsewhere, Since::Gone};
  int n = 0;
  for (const auto& act : acts) {
    for (const Since since : changes) {
      const std::wstring folder = dir / (L"case" + std::to_wstring(++n));
      const std::wstring path = folder + L"\\found.exe";
      SCOPED_TRACE(path);
      ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
      ASSERT_TRUE(WriteFileBytes(path, act.bytes));
      Fill(list, {{act.icon, act.name, path, L"Not-Deleted"}});
      switch (since) {
        case Since::Unchanged: break;
        case Since::CleanFileInItsPlace:
          ASSERT_TRUE(DeleteFileW(path.c_str()));
          ASSERT_TRUE(WriteFileBytes(path, clean));
          break;
        case Since::RewrittenInPlace: ASSERT_TRUE(WriteFileBytes(path, clean)); break;
        case Since::FolderLinkedElsewhere: {
          const std::wstring elsewhere = folder + L"-elsewhere";
          ASSERT_TRUE(MoveFileW(folder.c_str(), (folder + L"-moved").c_str()));
          ASSERT_TRUE(CreateDirectoryW(elsewhere.c_str(), nullptr));
          ASSERT_TRUE(WriteFileBytes(elsewhere + L"\\found.exe", clean));
          ASSERT_TRUE(delmo::testing::MakeUnixLink(folder, elsewhere));
          ASSERT_EQ(delmo::testing::ReadFileBytes(path), clean);  // the row's path leads there now
          break;
        }
        case Since::Gone: ASSERT_TRUE(DeleteFileW(path.c_str())); break;
      }
      const std::size_t quarantined = engine::ListFolderFiles(engine::gQuarantineDir).size();
      const FixCounts counts = Fix(list);
      if (since == Since::Unchanged) {
        EXPECT_EQ(list.SubItemText(0, 3), act.done);
        EXPECT_EQ(list.ItemIcon(0), act.done_icon);
        EXPECT_EQ(counts.fixed, 1);
        EXPECT_EQ(counts.failed, 0);
        EXPECT_EQ(Attributes(path), INVALID_FILE_ATTRIBUTES);
        continue;
      }
      EXPECT_EQ(list.SubItemText(0, 3), kChangedSinceScan);
      EXPECT_EQ(list.ItemIcon(0), act.icon);  // not done: a new scan finds the file again
      EXPECT_EQ(counts.fixed, 0);
      EXPECT_EQ(counts.failed, 1);
      EXPECT_EQ(delmo::testing::ReadFileBytes(path), since == Since::Gone ? "" : clean);
      EXPECT_EQ(engine::ListFolderFiles(engine::gQuarantineDir).size(), quarantined);
      EXPECT_EQ(Attributes(path + L"_repair_.doc"), INVALID_FILE_ATTRIBUTES);
    }
  }
}

// Two findings on one file (a drive root's autorun.inf is both "Suspected ! [Autorun]" and
// hidden): the row after the one that removed the file is done, not failed.
TEST_F(FixerTest, ARowWhoseFileThisFixRemovedIsNoFailure) {
  auto& list = Main().lvResult;
  const std::wstring autorun = File(L"autorun.inf", "[autorun]", FILE_ATTRIBUTE_HIDDEN),
                     twice = File(L"twice.exe", "twice"), kept = File(L"kept.txt", "kept", FILE_ATTRIBUTE_HIDDEN);
  Fill(list, {{3, L"Suspected ! [Autorun]", autorun, L"Not-Deleted"},
              {12, L"Hidden File", autorun, L"Wait to Normalize"},
              {2, L"EICAR", twice, L"Not-Deleted"},
              {2, L"Other.Finding", twice, L"Not-Deleted"},
              {12, L"Hidden File", kept, L"Wait to Normalize"},
              {2, L"EICAR", dir / L"never.exe", L"Not-Deleted"}});
  list.ItemGhosted(1, true);
  const FixCounts counts = Fix(list);
  EXPECT_EQ(counts.fixed, 3);
  EXPECT_EQ(counts.failed, 1);  // the file that never was
  const std::vector<std::pair<std::wstring, long>> rows{{L" Move to Quarantine ", 14}, {L" Move to Quarantine ", 14},
                                                        {L"Deleted", 7},              {L"Deleted", 7},
                                                        {L"Normalized !", 12},        {kChangedSinceScan, 2}};
  for (long i = 0; i < static_cast<long>(rows.size()); ++i) {
    EXPECT_EQ(list.SubItemText(i, 3), rows[i].first) << i;
    EXPECT_EQ(list.ItemIcon(i), rows[i].second) << i;
  }
  EXPECT_FALSE(list.ItemGhosted(1));  // no longer waits to be normalized
  // A second FIX finds every row done.
  const FixCounts again = Fix(list);
  EXPECT_EQ(again.fixed, 0);
  EXPECT_EQ(again.failed, 1);
}

// A row is taken for a file this FIX removed only when the file system names the same file: a
// path in another case is that file; one that only a linguistic comparison takes for it (a soft
// hyphen, "ß" for "ss", "æ" for "ae") is another, acted on as its own (missing here: changed since the scan).
TEST_F(FixerTest, OnlyTheSameFileIsTakenForARemovedOne) {
  auto& list = Main().lvResult;
  const struct {
    const wchar_t *removed, *other;
    bool same;
  } cases[] = {
      {L"Case.exe", L"cASE.EXE", true},
      {L"\u0101.exe", L"\u0100.EXE", true},
      {L"strasse.exe", L"stra\u00DFe.exe", false},
      {L"ab.exe", L"a\u00ADb.exe", false},
      {L"ae.exe", L"\u00E6.exe", false},
  };
  std::vector<Row> rows;
  std::vector<std::pair<std::wstring, long>> expected;
  for (const auto& c : cases) {
    File(c.removed, "removed");
    AddTwoFindings(rows, 2, dir / c.removed, dir / c.other);
    expected.push_back({L"Deleted", 7});
    expected.push_back(c.same ? std::pair<std::wstring, long>{L"Deleted", 7} : std::pair<std::wstring, long>{kChangedSinceScan, 2});
  }
  Fill(list, rows);
  const FixCounts counts = Fix(list);
  EXPECT_EQ(counts.fixed, 5);
  EXPECT_EQ(counts.failed, 3);
  std::vector<std::pair<std::wstring, long>> outcomes;
  for (long i = 0; i < list.count(); ++i) outcomes.push_back({list.SubItemText(i, 3), list.ItemIcon(i)});
  EXPECT_EQ(outcomes, expected);
  for (const auto& c : cases) EXPECT_EQ(Attributes(dir / c.removed), INVALID_FILE_ATTRIBUTES) << c.removed;
}

// FIX All over quarantine rows takes the names the folder leaves free, whatever the case of the
// names there, and never the name of a file put there while it runs; a row sharing a file with
// an earlier one is done with it.
TEST_F(FixerTest, QuarantineRowsTakeTheFreeNamesOnly) {
  auto& list = Main().lvResult;
  const std::wstring& folder = engine::gQuarantineDir;
  auto q = [&](wchar_t c) { return folder + L"\\" + std::wstring(1, c) + L".qen"; };
  ASSERT_TRUE(WriteFileBytes(q(0x101), "taken"));  // takes U+0100 too
  ASSERT_TRUE(WriteFileBytes(folder + L"\\\u0104.QEN", "taken"));
  std::vector<std::wstring> originals;
  std::vector<Row> rows;
  for (int i = 0; i < 3; ++i) {
    originals.push_back(File((L"found" + std::to_wstring(i) + L".vbs").c_str(), "row " + std::to_string(i)));
    rows.push_back({3, L"VBS.1 Heuristic", originals.back(), L"Not-Deleted"});
  }
  rows.insert(rows.begin() + 1, {2, L"Other.Finding", originals[0], L"Not-Deleted"});
  Fill(list, rows);
  // Before the second file's row, a file appears under the name it would take (in another case).
  on_progress = [&](const std::wstring& text) {
    if (text.ends_with(originals[1])) WriteFileBytes(q(0x107), "planted");
  };
  const FixCounts counts = Fix(list);
  EXPECT_EQ(counts.fixed, 3);
  EXPECT_EQ(counts.failed, 0);
  for (long i = 0; i < list.count(); ++i) {
    EXPECT_EQ(list.SubItemText(i, 3), L" Move to Quarantine ") << i;
    EXPECT_EQ(list.ItemIcon(i), 14) << i;
  }
  EXPECT_EQ(delmo::testing::ReadFileBytes(q(0x107)), "planted");
  const std::pair<wchar_t, int> written[] = {{0x102, 0}, {0x108, 1}, {0x10A, 2}};
  for (const auto& [name, i] : written) {
    SCOPED_TRACE(static_cast<int>(name));
    ASSERT_TRUE(engine::RestoreQuarantinedFile(q(name), dir / L"restored"));
    EXPECT_EQ(delmo::testing::ReadFileBytes(dir / L"restored"), "row " + std::to_string(i));
  }
  EXPECT_EQ(engine::ListFolderFiles(folder).size(), 6u);  // two taken, one planted, three written
}

// Names the plain Win32 form reads as a twin beside them (a trailing dot or space): FIX
// deletes or quarantines the listed file and keeps the twin; a second finding on the same file
// is then done.
TEST_F(FixerTest, RowsOnNamesWithATwinReachTheListedFile) {
  auto& list = Main().lvResult;
  const struct {
    const wchar_t *name, *twin;
    long icon;
    const wchar_t* status;
    long fixed_icon;
  } cases[] = {
      {L"pair.com.", L"pair.com", 2, L"Deleted", 7},
      {L"space.com ", L"space.com", 2, L"Deleted", 7},
      {L"held.vbs.", L"held.vbs", 3, L" Move to Quarantine ", 14},
  };
  std::vector<Row> rows;
  for (const auto& c : cases) {
    ASSERT_TRUE(WriteFileBytes(Verbatim(dir / c.name), "listed"));
    ASSERT_TRUE(WriteFileBytes(dir / c.twin, "twin"));
    AddTwoFindings(rows, c.icon, dir / c.name, dir / c.name);
  }
  Fill(list, rows);
  const FixCounts counts = Fix(list);
  EXPECT_EQ(counts.fixed, 3);
  EXPECT_EQ(counts.failed, 0);
  long row = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (int finding = 0; finding < 2; ++finding, ++row) {
      EXPECT_EQ(list.SubItemText(row, 3), c.status);
      EXPECT_EQ(list.ItemIcon(row), c.fixed_icon);
    }
    EXPECT_EQ(Attributes(Verbatim(dir / c.name)), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(delmo::testing::ReadFileBytes(dir / c.twin), "twin");
  }
  EXPECT_EQ(engine::ListFolderFiles(engine::gQuarantineDir).size(), 1u);
}

TEST_F(FixerTest, HiddenRowIsUngreyedAndTheReportsCountEachWay) {
  auto& list = Main().lvResult;
  const std::wstring hidden = dir / L"h.txt";
  WriteFileBytes(hidden, "h");
  SetFileAttributesW(hidden.c_str(), FILE_ATTRIBUTE_HIDDEN);
  Fill(list, {{12, L"Hidden File", hidden, L"Wait to Normalize"}, {2, L"EICAR", dir / L"none", L"Not-Deleted"}});
  list.ItemGhosted(0, true);
  Fix(list);
  EXPECT_FALSE(list.ItemGhosted(0));
  const auto& asked = Fakes().prompts.asked;
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[0].text, L"Fixed      : 1 object(s)");
  EXPECT_EQ(asked[1].text, L"Fail Fixed : 1 object(s)");
  EXPECT_EQ(asked[0].title, L"Report");
  EXPECT_EQ(asked[1].flags, static_cast<UINT>(MB_ICONINFORMATION));
  EXPECT_EQ(progress.front(), L"Processing (1) ! " + hidden);
  EXPECT_EQ(progress.back(), L"Processing : Complete !");
}

TEST_F(FixerTest, SecondFixAllCountsNothing) {
  frmMain& m = Main();
  const std::wstring sig = dir / L"again.exe";
  WriteFileBytes(sig, "again");
  Fill(m.lvResult, {{2, L"EICAR", sig, L"Not-Deleted", false}});
  m.Command6.SetEnabled(true);
  SendMessageW(m.Command6.hwnd, BM_CLICK, 0, 0);  // "FIX All" ticks every row first
  SendMessageW(m.Command6.hwnd, BM_CLICK, 0, 0);
  const auto& asked = Fakes().prompts.asked;
  ASSERT_EQ(asked.size(), 4u);
  EXPECT_EQ(asked[0].text, L"Fixed      : 1 object(s)");
  EXPECT_EQ(asked[2].text, L"Fixed      : 0 object(s)");
  EXPECT_EQ(asked[3].text, L"Fail Fixed : 0 object(s)");
}

TEST_F(FixerTest, FixAndStartPostedMidFixRunNothing) {
  frmMain& m = Main();
  std::vector<Row> rows;
  for (int i = 0; i < 40; ++i) rows.push_back({2, L"EICAR", dir / (L"none" + std::to_wstring(i)), L"Not-Deleted"});
  Fill(m.lvResult, rows);
  m.lstScan.ClearList();
  m.lstScan.ItemAdd(0, L"", L"C:\\target\\*.*", 0, 0);
  m.Command11.SetEnabled(true);
  int posted = 0;
  m.lblFile.Change = [&] {
    if (posted++ == 3) {
      PostMessageW(m.Command11.hwnd, BM_CLICK, 0, 0);
      PostMessageW(m.Command1.hwnd, BM_CLICK, 0, 0);
    }
    Sleep(1);  // let the throttled yield pump
  };
  SendMessageW(m.Command11.hwnd, BM_CLICK, 0, 0);
  m.lblFile.Change = nullptr;
  delmo::testing::PumpUntilIdle();
  EXPECT_EQ(Fakes().prompts.asked.size(), 2u);  // one pair of boxes
  EXPECT_TRUE(Fakes().stages.calls.empty());
  EXPECT_EQ(m.lvResult.count(), 40);
}

TEST(FixerParsers, DwordAndStartupProgram) {
  struct Dword {
    const wchar_t* text;
    std::optional<std::int32_t> value;
  };
  for (const Dword& d : {Dword{L"0", 0}, Dword{L"-5", -5}, Dword{L"&H10", 16}, Dword{L"&HFFFFFFFF", -1},
                         Dword{L"2147483648", std::nullopt}, Dword{L"abc", std::nullopt},
                         Dword{L"", std::nullopt}, Dword{L"1 ", std::nullopt}})
    EXPECT_EQ(ParseRegDword(d.text), d.value) << d.text;
  const std::wstring key = sys::EncodeRegRowTarget(InTestKey(L"V", L"", L"\"C:\\a b\\v.exe\""));
  EXPECT_EQ(StartupRowProgram(L"Virus Startup (X)", key), L"C:\\a b\\v.exe");
  EXPECT_EQ(StartupRowProgram(L"Bad String Value", key), L"");
  EXPECT_EQ(StartupRowProgram(L"Virus Startup (X)", L"HKCU\\Run\\V => (C:\\v.exe)"), L"");  // not a kept target
}

TEST_F(FixerTest, RowToolsGoThroughTheShell) {
  frmMain& m = Main();
  const std::wstring file = dir / L"tool.exe";
  WriteFileBytes(file, "t");
  Fill(m.lvResult, {{2, L"EICAR", file, L"Not-Deleted"}});
  m.ClickedRow = 0;
  m.ExploreRow();
  m.PropertiesRow();
  m.ClickedRow = 5;  // stale: the list was cleared since
  m.ExploreRow();
  m.PropertiesRow();
  Fill(m.lvReg, {{8, L"Virus Startup (EICAR)", L"HKCU\\Run\\V => (\"" + file + L"\")", L"", true,
                  InTestKey(L"V", L"", L"\"" + file + L"\"")},
                 {8, L"Bad String Value", L"HKCU\\Run\\V => (" + file + L")", L"", true, InTestKey(L"V", L"", file)}});
  m.RegClickedRow = 0;
  m.ExploreRegRow();
  m.PropertiesRegRow();
  m.RegClickedRow = 1;
  m.ExploreRegRow();
  EXPECT_EQ(Fakes().shell.done,
            (std::vector<std::wstring>{L"run explorer.exe /e,\"" + dir.path() + L"\"", L"properties " + file,
                                       L"run explorer.exe /e,\"" + dir.path() + L"\"", L"properties " + file}));
}

}  // namespace
}  // namespace delmo::app::testing

namespace delmo::app::testing {
namespace {

// A copy of this program started as the script host sleeps here until it is killed; it sets this
// event once it is running.
constexpr wchar_t kSleeperAsleep[] = L"DelmoFixerTestSleeperAsleep";

// A copy of this program started as the script host sleeps here until it is killed.
TEST(ChildHelper, Sleeps) {
  if (GetEnvironmentVariableW(L"DELMO_SLEEPER", nullptr, 0) == 0) GTEST_SKIP() << "child-process helper";
  if (HANDLE asleep = OpenEventW(EVENT_MODIFY_STATE, FALSE, kSleeperAsleep)) SetEvent(asleep);
  Sleep(delmo::testing::Patience(60000));  // outlives every wait of the test below
}

TEST_F(FixerTest, WithoutSystemScansFixEndsTheScriptHostFirst) {
  Options().ck4.SetValue(0);
  const std::wstring system32 = ScratchWindows() + L"\\System32";
  CreateDirectoryW(system32.c_str(), nullptr);
  const std::wstring host = system32 + L"\\wscript.exe";
  wchar_t self[MAX_PATH]{};
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  ASSERT_TRUE(CopyFileW(self, host.c_str(), FALSE));
  SetEnvironmentVariableW(L"DELMO_SLEEPER", L"1");
  STARTUPINFOW si{};
  si.cb = sizeof(si);
  PROCESS_INFORMATION pi{};
  HANDLE asleep = CreateEventW(nullptr, TRUE, FALSE, kSleeperAsleep);
  std::wstring cmd = L"\"" + host + L"\" --gtest_filter=ChildHelper.Sleeps";
  const bool started = delmo::testing::CreateProcessRetrying(nullptr, cmd, FALSE, nullptr, si, pi);
  SetEnvironmentVariableW(L"DELMO_SLEEPER", nullptr);
  ASSERT_TRUE(started) << "error " << GetLastError();
  ASSERT_EQ(WaitForSingleObject(asleep, delmo::testing::Patience(20000)), WAIT_OBJECT_0) << "the script host runs";
  CloseHandle(asleep);
  Fill(Main().lvResult, {{2, L"EICAR", dir / L"none", L"Not-Deleted", false}});  // no script row at all
  Fix(Main().lvResult);
  EXPECT_EQ(WaitForSingleObject(pi.hProcess, delmo::testing::Patience(5000)), WAIT_OBJECT_0);
  TerminateProcess(pi.hProcess, 0);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
}

}  // namespace
}  // namespace delmo::app::testing
