// The folder walk: extension filter, counters, hidden items, links, Stop, handles.

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>

#include "tests/engine/scan_fixture.h"
#include "tests/support/held_by_another_program.h"
#include "tests/support/pump.h"
#include "tests/support/unix_side.h"

namespace delmo::engine::testing {
namespace {

std::string Contents(const std::string& tag) { return "walk fixture " + tag + std::string(200, '#') + tag; }

class WalkTest : public ScanTest {
 protected:
  // A file whose code the table knows, so a scanned one leaves a row named after it.
  std::wstring Known(const std::wstring& relative, const std::string& tag) {
    AddSignatureFor(Contents(tag), "Walk." + tag);
    return Write(relative, Contents(tag));
  }
  long RowOf(const std::wstring& path) const {
    const auto& rows = surface.files.rows;
    const auto it = std::find_if(rows.begin(), rows.end(), [&](const Row& r) { return r.path() == path; });
    return it == rows.end() ? -1 : static_cast<long>(it - rows.begin());
  }
  std::set<std::wstring> Names() const {
    std::set<std::wstring> names;
    for (const Row& r : surface.files.rows) names.insert(r.name);
    return names;
  }
};

TEST_F(WalkTest, ExtensionFilterScansListedNamesAndCountsTheRest) {
  Known(L"x.html", "html");
  Known(L"x.htm", "htm");
  Known(L"x.db", "db");
  Known(L"x.js", "js");
  for (int ck1 : {1, 0}) {
    surface.files.rows.clear();
    ResetScanCounters();
    surface.Set(ScanOption::ck1, ck1);
    ScanFolder(dir.path(), surface.status, true);
    SCOPED_TRACE(ck1);
    EXPECT_EQ(FilesScanned, 4);
    EXPECT_EQ(surface.scanned.text, L"File Scanned : 4 file(s)");
    if (ck1 == 1) {
      EXPECT_EQ(Names(), (std::set<std::wstring>{L"Walk.html", L"Walk.htm", L"Walk.db"}));
      EXPECT_EQ(FilesChecked, 3);
      EXPECT_EQ(FilesSkipped, 1);
    } else {
      EXPECT_EQ(Names().size(), 4u);
      EXPECT_EQ(FilesChecked, 4);
      EXPECT_EQ(FilesSkipped, 0);
    }
  }
}

// As before Windows 7: the basic level and the large fetch are refused as invalid parameters.
HANDLE WINAPI FindFirstWithoutBasicLevel(LPCWSTR pattern, FINDEX_INFO_LEVELS level, LPVOID data,
                                         FINDEX_SEARCH_OPS search, LPVOID filter, DWORD flags) {
  if (level != FindExInfoStandard || flags != 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  return FindFirstFileExW(pattern, level, data, search, filter, flags);
}

TEST_F(WalkTest, OlderSystemsRefusingTheQuickListingAreStillWalked) {
  Known(L"x.exe", "top");
  ASSERT_TRUE(CreateDirectoryW((dir / L"sub").c_str(), nullptr));
  Known(L"sub\\y.exe", "sub");
  SetFindFirstFileForTest(FindFirstWithoutBasicLevel);
  ScanFolder(dir.path(), surface.status, true);
  SetFindFirstFileForTest(nullptr);
  EXPECT_EQ(FilesScanned, 2);
  EXPECT_EQ(Names(), (std::set<std::wstring>{L"Walk.top", L"Walk.sub"}));
}

TEST_F(WalkTest, HiddenFolderRowComesBeforeItsFiles) {
  const std::wstring hidden = dir / L"hid";
  ASSERT_TRUE(CreateDirectoryW(hidden.c_str(), nullptr));
  const std::wstring inside = Known(L"hid\\in.exe", "inside");
  const std::wstring hidden_file = Write(L"secret.txt", "plain text");
  const std::wstring hidden_hit = Known(L"secret.exe", "secret");
  const std::wstring filtered = Write(L"secret.js", "skipped by the filter");
  for (const auto& p : {hidden, hidden_file, hidden_hit, filtered}) {
    SetFileAttributesW(p.c_str(), FILE_ATTRIBUTE_HIDDEN);
  }
  surface.Set(ScanOption::ck6, 1);
  surface.Set(ScanOption::ck1, 1);
  ScanFolder(dir.path(), surface.status, true);

  const auto& rows = surface.files.rows;
  const long folder_row = RowOf(hidden);
  ASSERT_GE(folder_row, 0);
  EXPECT_LT(folder_row, RowOf(inside));
  EXPECT_EQ(rows[folder_row].name, L"Hidden Folder");
  EXPECT_EQ(rows[folder_row].icon, 13);
  EXPECT_EQ(rows[folder_row].sub.at(2), L"N/A");
  EXPECT_EQ(rows[folder_row].sub.at(3), L"Wait to Normalize");
  EXPECT_TRUE(rows[folder_row].ghosted);
  for (const auto& p : {hidden_file, filtered}) {
    const long r = RowOf(p);
    ASSERT_GE(r, 0);
    EXPECT_EQ(rows[r].name, L"Hidden File");
    EXPECT_EQ(rows[r].icon, 12);
    EXPECT_TRUE(rows[r].ghosted);
  }
  // A detected file is not reported again as hidden.
  EXPECT_EQ(std::count_if(rows.begin(), rows.end(), [&](const Row& r) { return r.path() == hidden_hit; }), 1);
  EXPECT_EQ(rows[RowOf(hidden_hit)].name, L"Walk.secret");
  EXPECT_EQ(VirusCount, 2);  // hidden items count nothing
  EXPECT_NE(GetFileAttributesW(hidden.c_str()) & FILE_ATTRIBUTE_HIDDEN, 0u);
}

TEST_F(WalkTest, HiddenMaliciousShortcutGetsBothRows) {
  const std::wstring link = Write(L"trap.lnk", std::string("L\0\0\0", 4) + "cmd /c vbscript");
  SetFileAttributesW(link.c_str(), FILE_ATTRIBUTE_HIDDEN);
  surface.Set(ScanOption::ck3, 1);
  surface.Set(ScanOption::ck6, 1);
  ScanFolder(dir.path(), surface.status, true);
  ASSERT_EQ(surface.files.count(), 2);
  EXPECT_EQ(surface.files.rows[0].name, L"Suspect ! [Malicious Shortcut]");
  EXPECT_EQ(surface.files.rows[1].name, L"Hidden File");
  EXPECT_EQ(surface.files.rows[1].path(), link);
}

TEST_F(WalkTest, HiddenItemsByAutoFixValue) {
  const struct {
    int ck2;
    bool row;
    const wchar_t* status;
    bool ghosted;
    bool still_hidden;
  } cases[] = {{1, true, L"Normalize", false, false},
               {0, true, L"Wait to Normalize", true, true},
               {2, false, nullptr, false, true}};
  for (const auto& c : cases) {
    surface.files.rows.clear();
    surface.Set(ScanOption::ck2, c.ck2);
    surface.Set(ScanOption::ck6, 1);
    const std::wstring folder = dir / (L"h" + std::to_wstring(c.ck2));
    ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
    const std::wstring file = Write(L"h" + std::to_wstring(c.ck2) + L"\\f.txt", "x");
    SetFileAttributesW(folder.c_str(), FILE_ATTRIBUTE_HIDDEN);
    SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);  // 38: not hidden-item
    // The folder is cleared before the walk descends into it.
    bool descended_after_clear = false;
    surface.on_yield = [&] {
      if (!descended_after_clear) descended_after_clear = !(GetFileAttributesW(folder.c_str()) & FILE_ATTRIBUTE_HIDDEN);
    };
    ScanFolder(dir.path(), surface.status, true);
    surface.on_yield = nullptr;
    SCOPED_TRACE(c.ck2);
    const long r = RowOf(folder);
    EXPECT_EQ(r >= 0, c.row);
    if (r >= 0) {
      EXPECT_EQ(surface.files.rows[r].sub.at(3), c.status);
      EXPECT_EQ(surface.files.rows[r].ghosted, c.ghosted);
    }
    EXPECT_EQ(RowOf(file), -1);
    EXPECT_EQ((GetFileAttributesW(folder.c_str()) & FILE_ATTRIBUTE_HIDDEN) != 0, c.still_hidden);
    if (c.ck2 == 1) {
      EXPECT_TRUE(descended_after_clear);
    }
    SetFileAttributesW(folder.c_str(), FILE_ATTRIBUTE_NORMAL);
    SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_NORMAL);
  }
}

// With hidden items fixed during the scan, one whose attributes cannot change (immutable on the
// Linux side) is told as FIX tells a change it could not make, and left for FIX.
TEST_F(WalkTest, HiddenItemThatCannotChangeIsLeftForFix) {
  const std::wstring file = Write(L"stuck.txt", "x");
  ASSERT_TRUE(SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_HIDDEN));
  delmo::testing::ImmutableFile immutable(file);
  ASSERT_TRUE(immutable.made()) << "chattr +i (needs root)";
  surface.Set(ScanOption::ck2, 1);
  surface.Set(ScanOption::ck6, 1);
  ScanFolder(dir.path(), surface.status, true);
  const long r = RowOf(file);
  ASSERT_GE(r, 0);
  EXPECT_EQ(surface.files.rows[r].name, L"Hidden File");
  EXPECT_EQ(surface.files.rows[r].sub.at(3), L"Wait to Normalize");
  EXPECT_TRUE(surface.files.rows[r].ghosted);
  EXPECT_NE(GetFileAttributesW(file.c_str()) & FILE_ATTRIBUTE_HIDDEN, 0u);
}

// The listing of this folder is refused, as that of a folder the user may not open.
std::wstring& RefusedFolder() {
  static std::wstring folder;
  return folder;
}

HANDLE WINAPI FindFirstRefusing(LPCWSTR pattern, FINDEX_INFO_LEVELS level, LPVOID data, FINDEX_SEARCH_OPS search,
                                LPVOID filter, DWORD flags) {
  if (std::wstring_view(pattern).starts_with(RefusedFolder() + L"\\")) {
    SetLastError(ERROR_ACCESS_DENIED);
    return INVALID_HANDLE_VALUE;
  }
  return FindFirstFileExW(pattern, level, data, search, filter, flags);
}

// The walk's progress line; removes what is named in `vanishing` as the walk reaches it, as
// though another program had just deleted it.
struct VanishingCaption final : Caption {
  std::set<std::wstring> vanishing;
  void SetCaption(const std::wstring& path) override {
    if (vanishing.erase(path) == 0) return;
    EXPECT_TRUE(DeleteFileW(path.c_str()) || delmo::testing::RemoveTree(path)) << "cannot remove the fixture";
  }
};

// A file whose open or read is refused and a folder whose listing is refused are counted apart
// under Not Read, never as scanned; a file or folder that went during the scan is a plain miss.
TEST_F(WalkTest, WhatCannotBeReadIsCountedApartWhatWentIsAMiss) {
  // Wine reads through another program's lock on a range, so a locked file cannot be made here.
  enum class Kind { Readable, HeldWithoutSharing, FileGone, ListingRefused, FolderGone };
  const struct Case {
    const wchar_t* name;
    Kind kind;
    long rows;
    int scanned, not_read;
  } cases[] = {
      {L"readable", Kind::Readable, 1, 1, 0},      {L"held", Kind::HeldWithoutSharing, 0, 0, 1},
      {L"file-gone", Kind::FileGone, 0, 1, 0},     {L"refused", Kind::ListingRefused, 0, 0, 1},
      {L"folder-gone", Kind::FolderGone, 0, 0, 0},
  };
  VanishingCaption progress;
  std::vector<std::unique_ptr<delmo::testing::HeldByAnotherProgram>> holders;
  for (const Case& c : cases) {
    const std::wstring name = c.name;
    ASSERT_TRUE(CreateDirectoryW((dir / name).c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryW((dir / (name + L"\\inner")).c_str(), nullptr));
    const std::string tag(name.begin(), name.end());
    const std::wstring file = Known(name + L"\\inner\\f.exe", tag);  // a hit once it is read
    if (c.kind == Kind::HeldWithoutSharing) {
      holders.push_back(std::make_unique<delmo::testing::HeldByAnotherProgram>(file));
      ASSERT_TRUE(holders.back()->held()) << holders.back()->failure();
    }
    if (c.kind == Kind::FileGone) progress.vanishing.insert(file);
    if (c.kind == Kind::FolderGone) progress.vanishing.insert(dir / (name + L"\\inner"));
    if (c.kind == Kind::ListingRefused) RefusedFolder() = dir / (name + L"\\inner");
  }
  SetFindFirstFileForTest(FindFirstRefusing);
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(std::wstring(c.name)));
    ResetScanCounters();
    surface.files.rows.clear();
    surface.not_read = {};
    ScanFolder(dir / c.name, progress, true);
    EXPECT_EQ(surface.files.count(), c.rows);
    EXPECT_EQ(FilesScanned, c.scanned);
    EXPECT_EQ(FilesNotRead, c.not_read);
    EXPECT_EQ(surface.not_read.text, c.not_read ? L"Not Read : 1 item(s)" : L"");
  }
  // The whole tree at once: every item that cannot be read is counted, once.
  ResetScanCounters();
  surface.files.rows.clear();
  ScanFolder(dir.path(), progress, true);
  SetFindFirstFileForTest(nullptr);
  EXPECT_EQ(surface.files.count(), 1);
  EXPECT_EQ(FilesScanned, 1);
  EXPECT_EQ(surface.scanned.text, L"File Scanned : 1 file(s)");
  EXPECT_EQ(surface.not_read.text, L"Not Read : 2 item(s)");
}

TEST_F(WalkTest, StopDuringTheWalkEndsEveryLevel) {
  std::wstring deep = dir.path();
  for (int level = 0; level < 4; ++level) {
    deep += L"\\d" + std::to_wstring(level);
    ASSERT_TRUE(CreateDirectoryW(deep.c_str(), nullptr));
    for (int i = 0; i < 3; ++i) {
      const std::string tag = "stop" + std::to_string(level) + "_" + std::to_string(i);
      AddSignatureFor(Contents(tag), "Stop." + tag);
      ASSERT_TRUE(delmo::testing::WriteFileBytes(deep + L"\\f" + std::to_wstring(i) + L".exe", Contents(tag)));
    }
  }
  int scanned = 0;
  surface.on_yield = [&] {
    if (++scanned == 5) StopScan();
  };
  ScanFolder(dir.path(), surface.status, true);
  EXPECT_FALSE(ScanRunning);
  EXPECT_EQ(FilesScanned, 5);
  EXPECT_EQ(surface.files.count(), 5);  // the rows found so far, the fifth included
}

// A walk that starts a target (or a Startup folder) after Stop was taken in the same scan walks
// nothing, so "fix after found" fixes nothing; with no Stop it walks and fixes.
TEST_F(WalkTest, AWalkStartedAfterAStopWalksNothing) {
  AddSignatureFor(Contents("late"), "Walk.late");
  surface.Set(ScanOption::ck2, 1);
  for (const bool stopped : {false, true}) {
    SCOPED_TRACE(stopped ? "Stop taken" : "no Stop");
    const std::wstring file = Write(L"late.exe", Contents("late"));
    surface.files.rows.clear();
    ResetScanCounters();
    if (stopped) {  // as the Stop click does
      StopScan();
      gStopScan = true;
    }
    ScanFolder(dir.path(), surface.status, true);
    EXPECT_EQ(ScanRunning, !stopped);
    EXPECT_EQ(FilesScanned, stopped ? 0 : 1);
    EXPECT_EQ(surface.files.count(), stopped ? 0 : 1);
    EXPECT_EQ(GetFileAttributesW(file.c_str()) != INVALID_FILE_ATTRIBUTES, stopped);
  }
  gStopScan = false;
}

TEST_F(WalkTest, LinksAreNotFollowed) {
  const std::wstring target = dir / L"target";
  ASSERT_TRUE(CreateDirectoryW(target.c_str(), nullptr));
  Known(L"target\\t.exe", "linked");
  const std::wstring walked = dir / L"walked";
  ASSERT_TRUE(CreateDirectoryW(walked.c_str(), nullptr));
  const std::wstring link = walked + L"\\link";
  ASSERT_TRUE(delmo::testing::MakeUnixLink(link, target));
  WIN32_FIND_DATAW entry{};
  HANDLE find = FindFirstFileW(link.c_str(), &entry);
  ASSERT_NE(find, INVALID_HANDLE_VALUE);
  FindClose(find);
  EXPECT_EQ(entry.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT),
            DWORD{FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT});
  ASSERT_TRUE(Exists(link + L"\\t.exe"));  // the link itself leads to the file

  surface.Set(ScanOption::ck6, 1);
  ScanFolder(walked, surface.status, true);
  EXPECT_EQ(FilesScanned, 0);
  EXPECT_EQ(surface.files.count(), 0);
  EXPECT_EQ(surface.status.changes, 0);  // passed over like "."
  RemoveDirectoryW(link.c_str());
  DeleteFileW(link.c_str());
}

TEST_F(WalkTest, NoHandleLeftAfterAFolderOfCleanFiles) {
  surface.Set(ScanOption::ck3, 1);
  const std::wstring folder = dir / L"clean";
  ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
  for (int i = 0; i < 30; ++i) Write(L"clean\\c" + std::to_wstring(i) + L".exe", "MZ clean " + std::to_string(i));
  ScanFolder(folder, surface.status, true);
  EXPECT_EQ(FilesScanned, 30);
  EXPECT_EQ(surface.files.count(), 0);
  EXPECT_TRUE(delmo::testing::RemoveTree(folder));
  EXPECT_FALSE(Exists(folder));
}

TEST(WalkHelpers, BackslashAndNul) {
  EXPECT_EQ(AddBackslash(L"C:\\a"), L"C:\\a\\");
  EXPECT_EQ(AddBackslash(L"C:\\"), L"C:\\");
  EXPECT_EQ(TrimNullChar(std::wstring(L"ab\0cd", 5)), L"ab");
  EXPECT_EQ(TrimNullChar(L"abc"), L"abc");
}

}  // namespace
}  // namespace delmo::engine::testing
