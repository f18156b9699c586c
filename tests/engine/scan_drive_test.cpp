// Drive roots on a simulated removable drive E:, the removable-drive heuristic, and healing in
// the system's folders (this executable runs in a throwaway prefix).

#include <windows.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "engine/core/scan_text.h"
#include "engine/heal.h"
#include "forms/clock.h"
#include "tests/engine/detection_files.h"
#include "tests/engine/scan_fixture.h"
#include "tests/support/held_by_another_program.h"
#include "tests/support/removable_drive.h"
#include "tests/support/run_locale.h"
#include "tests/support/slowness.h"
#include "tests/support/utf16_bytes.h"

namespace delmo::engine::testing {
namespace {

using delmo::testing::ReadFileBytes;
using delmo::testing::Utf16Bytes;
using delmo::testing::WriteFileBytes;

// Fixture for tests that put files on the removable drive. What OnDrive creates is listed in
// created_ and taken away after each test, so one test's autorun file cannot steer the next one's
// scan.
class DriveTest : public ScanTest {
 protected:
  void SetUp() override {
    const auto root = delmo::testing::RemovableDriveRoot();
    // A fatal failure in SetUp makes gtest skip the test body, so no test runs with an empty
    // root_.
    ASSERT_TRUE(root.has_value()) << "no removable drive mapped";
    root_ = *root;
    if (root_.back() != L'\\') root_ += L'\\';
  }
  void TearDown() override {
    for (const auto& p : created_) {
      // DeleteFileW refuses a read-only file, so the attributes are reset first.
      SetFileAttributesW(p.c_str(), FILE_ATTRIBUTE_NORMAL);
      // DeleteFileW fails on a folder, which is how folders reach RemoveTree.
      if (!DeleteFileW(p.c_str())) delmo::testing::RemoveTree(p);
    }
  }
  // Makes at most one folder level: only the part before the first backslash is created, so
  // relative must not be nested deeper. A failed write fails the test, but the path is still
  // returned.
  std::wstring OnDrive(const std::wstring& relative, const std::string& bytes) {
    const std::wstring path = root_ + relative;
    const size_t slash = relative.find(L'\\');
    if (slash != std::wstring::npos) {
      // The result is ignored because an earlier call may have made the folder already, as with
      // two files in foo; the folder is then simply listed twice.
      CreateDirectoryW((root_ + relative.substr(0, slash)).c_str(), nullptr);
      created_.push_back(root_ + relative.substr(0, slash));
    }
    EXPECT_TRUE(WriteFileBytes(path, bytes));
    // Files go to the front and folders to the back, so TearDown deletes files before the folder
    // that held them. After foo\setup.exe and foo\other.exe the list reads other.exe, setup.exe,
    // foo, foo.
    created_.insert(created_.begin(), path);
    return path;
  }
  long RowsNamed(const std::wstring& name) const {
    long n = 0;
    for (const Row& r : surface.files.rows) n += r.name == name;
    return n;
  }

  std::wstring root_;
  std::vector<std::wstring> created_;
};

TEST_F(DriveTest, DriveLists) {
  // Searching with the comma in front matches the start of an entry, not the middle of one.
  EXPECT_NE(GetRemovableDrives().find(L"," + root_), std::wstring::npos);
  EXPECT_EQ(GetRemovableDriveList(), GetRemovableDrives());
  const auto drives = ListScanDrives();
  EXPECT_NE(std::find(drives.begin(), drives.end(), L"C:\\"), drives.end());
  EXPECT_NE(std::find(drives.begin(), drives.end(), root_), drives.end());
  // Wine by default maps Z: to the whole Unix file system, so a scan that listed it would walk the
  // host.
  EXPECT_EQ(std::find(drives.begin(), drives.end(), L"Z:\\"), drives.end());
}

// Only the plain hidden attribute makes a finding: hidden together with system, or neither, gives
// no row. The second file shows that the root check counts ordinary files too.
TEST_F(DriveTest, HiddenAutorunFileInARoot) {
  const std::wstring autorun = OnDrive(L"AUTORUN.INF", "[autorun]\r\nopen=x.exe\r\n");
  const std::wstring other = OnDrive(L"readme.txt", "just text");
  const struct {
    DWORD attributes;
    bool flagged;
  } cases[] = {{FILE_ATTRIBUTE_HIDDEN, true},
               {FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM, false},
               {FILE_ATTRIBUTE_NORMAL, false}};
  for (const auto& c : cases) {
    // Rows, beeps and counters add up across scans, so each case starts from nothing and can
    // expect exactly one of each.
    surface.files.rows.clear();
    surface.beeps.clear();
    ResetScanCounters();
    ASSERT_TRUE(SetFileAttributesW(autorun.c_str(), c.attributes));
    SCOPED_TRACE(GetFileAttributesW(autorun.c_str()));
    ScanDriveRoots(surface.status);
    // A lower bound, since the drive's root may hold more than the two files made here.
    EXPECT_GE(FilesScanned, 2);
    EXPECT_EQ(FilesChecked, FilesScanned);
    EXPECT_EQ(RowsNamed(L"Suspected ! [Autorun]"), c.flagged ? 1 : 0);
    if (c.flagged) {
      const Row& row = surface.files.rows[0];
      EXPECT_EQ(row.path(), autorun);
      EXPECT_EQ(row.icon, 3);
      // 9 characters for [autorun], 10 for open=x.exe and two line ends of 2 bytes each make 23.
      EXPECT_EQ(row.sub.at(2), L"23 Byte");
      EXPECT_EQ(row.sub.at(3), L"Not-Deleted");
      EXPECT_EQ(VirusCount, 1);
      EXPECT_EQ(surface.beeps.size(), 1u);
    }
  }
  (void)other;
  // Stop set before the check ends it at once.
  ResetScanCounters();
  gStopScan = true;
  ScanDriveRoots(surface.status);
  EXPECT_EQ(FilesScanned, 0);
}

// The root check and the walk of the drive both visit a root file: one row per finding, and a
// file that another program holds open without sharing is counted once under Not Read and
// never as scanned (against the same drive without the file).
TEST_F(DriveTest, ARootFileVisitedByTheRootCheckAndTheWalkKeepsOneRowPerFindingAndOneNotRead) {
  // The counters are reset once, before the root check, so afterwards they hold the sum of both
  // visits.
  const auto visitBoth = [&] {
    ResetScanCounters();
    surface.files.rows.clear();
    surface.not_read = {};
    ScanDriveRoots(surface.status);
    ScanFolder(root_, surface.status, true);
  };
  visitBoth();
  // Taken before the test file exists, as the baseline for the counts below. A file that was
  // already unreadable would shift them, hence the assertion that follows.
  const auto scannedWithout = FilesScanned;
  ASSERT_EQ(FilesNotRead, 0);
  for (const bool held : {false, true}) {
    SCOPED_TRACE(held ? "held by another program" : "readable");
    // The filler letter differs per pass, so each file has contents, and so a signature, of its
    // own.
    const std::string body = "root finding " + std::string(64, held ? 'h' : 'r');
    AddSignatureFor(body, "Root.Test");
    const std::wstring file = OnDrive(held ? L"held.exe" : L"found.exe", body);
    std::optional<delmo::testing::HeldByAnotherProgram> holder;
    if (held) {
      holder.emplace(file);
      ASSERT_TRUE(holder->held()) << holder->failure();
    }
    visitBoth();
    ASSERT_EQ(RowsNamed(L"Root.Test"), held ? 0 : 1);
    for (const Row& r : surface.files.rows) {
      if (r.name == L"Root.Test") {
        EXPECT_EQ(r.path(), file);
      }
    }
    EXPECT_EQ(VirusCount, held ? 0 : 1);
    EXPECT_EQ(FilesNotRead, held ? 1 : 0);
    EXPECT_EQ(surface.not_read.text, held ? L"Not Read : 1 item(s)" : L"");
    // The readable file adds 2 to the baseline, one per visit, though VirusCount and the rows stay
    // at 1. The held file adds 0 here and 1 to FilesNotRead.
    EXPECT_EQ(FilesScanned, scannedWithout + (held ? 0 : 2));  // both visits of a file read count
    // The other program must let go first: a file held open without sharing cannot be deleted, and
    // the next pass needs the drive back at its baseline.
    holder.reset();
    ASSERT_TRUE(DeleteFileW(file.c_str()));
  }
}

TEST_F(DriveTest, RootShortcutTextIsTheUpperCasedStartOfTheFirstShortcut) {
  // The explicit length 4 keeps the zero bytes, which would otherwise end the string after L. The
  // filler pushes TAIL beyond the first 1,000 bytes, so it must not show up in the text.
  const std::string link = std::string("L\0\0\0", 4) + Utf16Bytes("foo\\Setup.exe") + std::string(2'000, 'q') + "TAIL";
  OnDrive(L"start.lnk", link);
  ReadRemovableRootShortcut(root_);
  EXPECT_EQ(RootShortcutText, UpperNoNulls(link.substr(0, 1'000)));
  // Found as one unbroken run only because the zero bytes between the UTF-16 letters are gone.
  EXPECT_NE(RootShortcutText.find("FOO\\SETUP.EXE"), std::string::npos);
  // Reading another root replaces the text, so nothing from the earlier drive lingers.
  ReadRemovableRootShortcut(L"C:\\");
  EXPECT_TRUE(RootShortcutText.empty());
}

TEST_F(DriveTest, RemovableDriveHeuristicLearnsTheCode) {
  OnDrive(L"Autorun.Inf", "[autorun]\r\nopen=foo\\setup.exe\r\nicon=bar\\two.exe\r\n");
  const std::string program = "MZ worm body " + std::string(300, 'w');
  const std::wstring worm = OnDrive(L"foo\\setup.exe", program);
  const std::wstring unnamed = OnDrive(L"foo\\other.exe", "MZ not named " + std::string(300, 'n'));
  surface.Set(ScanOption::ck3, 1);

  // Lies in the same folder as the named program, so being on the drive beside it is not enough.
  EXPECT_FALSE(ScanFile(unnamed).detected);
  const ScanFileResult first = ScanFile(worm);
  // The first detection comes from the autorun file naming the program; its code is learned only
  // then, which is why the copy below is a signature hit.
  EXPECT_FALSE(first.signatureHit);
  EXPECT_TRUE(first.detected);
  ASSERT_EQ(surface.files.count(), 1);
  EXPECT_EQ(surface.files.rows[0].name, L"Virus.Heuristic");
  EXPECT_EQ(surface.files.rows[0].icon, 3);
  EXPECT_EQ(surface.files.rows[0].sub.at(2), L"313 Byte");
  EXPECT_EQ(surface.beeps.size(), 1u);

  // Its copy on a fixed drive is now a signature hit.
  const std::wstring copy = Write(L"copy.exe", program);
  const ScanFileResult second = ScanFile(copy);
  EXPECT_TRUE(second.signatureHit);
  ASSERT_EQ(surface.files.count(), 2);
  EXPECT_EQ(surface.files.rows[1].name, L"Arrs Heuristic Virus");
  EXPECT_EQ(surface.files.rows[1].icon, 2);

  // A code the tests put into the same bucket still hits: nothing shipped was replaced.
  const std::string learned = AddSignatureFor(program, "unused");
  for (int i = 0; i < 2'000; ++i) {
    const std::string other = "bucket mate " + std::to_string(i) + std::string(250, 'b');
    const std::string code = CodeOfBytes(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(other.data()), other.size()));
    // The bucket is taken from the code's first character, so texts are tried until one shares it
    // with the learned code.
    if (code[0] != learned[0]) continue;
    AddSignatureFor(other, "Bucket.Mate");
    EXPECT_TRUE(ScanFile(Write(L"mate.exe", other)).signatureHit);
    EXPECT_EQ(surface.files.rows.back().name, L"Bucket.Mate");
    break;
  }
}

// The next test derives its expectations from whatever code page is active, so it could not notice
// a run in the wrong locale by itself.
TEST(DriveRunLocale, IsTheOneTheRunnerSet) { EXPECT_EQ(delmo::testing::RunLocaleMismatch(), ""); }

// The shell reads the autorun file in the system's code page: a program named there is found
// whatever script its name is in, in another case, as long as that code page holds the name.
TEST_F(DriveTest, RemovableDriveHeuristicReadsTheAutorunFileInTheSystemCodePage) {
  const wchar_t* const names[] = {
      L"plain\\setup.exe", L"Fotos \u00C4rger\\\u00DC" L"bung.exe",
      L"Belgeler \u015Eubat\\\u0131\u015F\u0131k \u0130zmir.exe",
      L"\u65E5\u672C\u8A9E\\\u30C6\u30B9\u30C8.exe", L"\u0422\u0435\u0441\u0442\\\u0424\u0430\u0439\u043B.exe"};
  std::string autorun = "[autorun]\r\n";
  std::vector<bool> held;
  for (const wchar_t* name : names) {
    BOOL lossy = FALSE;
    char bytes[128];
    const int length = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, name, -1, bytes, sizeof bytes, nullptr, &lossy);
    // The length includes the terminator, so a converted name gives more than 1 and a failed call
    // gives 0. Best fit is turned off because a lookalike letter would otherwise pass as a
    // faithful conversion.
    held.push_back(length > 1 && !lossy);
    if (held.back()) autorun += "open=" + std::string(bytes) + "\r\n";
  }
  OnDrive(L"Autorun.Inf", autorun);
  surface.Set(ScanOption::ck3, 1);
  for (std::size_t i = 0; i < std::size(names); ++i) {
    std::wstring upper = names[i];
    CharUpperBuffW(upper.data(), static_cast<DWORD>(upper.size()));
    // The number gives each program its own contents; otherwise a code learned from one would make
    // the next a hit whatever its name.
    const std::wstring program = OnDrive(upper, "MZ program " + std::to_string(i) + std::string(300, 'p'));
    EXPECT_EQ(ScanFile(program).detected, held[i]) << "name " << i << " in code page " << GetACP();
  }
}

TEST_F(DriveTest, ShortRootShortcutTextFallsBackToTheAutorunFile) {
  OnDrive(L"Autorun.Inf", "[autorun]\r\nopen=bar\\two.exe\r\n");
  const std::wstring named = OnDrive(L"bar\\two.exe", "MZ second worm " + std::string(280, 's'));
  surface.Set(ScanOption::ck3, 1);
  RootShortcutText = "0123456789";  // 10 characters: none
  EXPECT_TRUE(ScanFile(named).detected);
  RootShortcutText = "OPEN=ELSEWHERE.EXE";  // a usable text that does not name it
  surface.files.rows.clear();
  // Needs new contents: the code of two.exe was learned by the first scan and would now hit as a
  // signature.
  const std::wstring other = OnDrive(L"bar\\three.exe", "MZ third " + std::string(280, 't'));
  EXPECT_FALSE(ScanFile(other).detected);
}

// An autorun file as large as the whole-file limit (sparse), naming the file in its last bytes:
// it is still read whole, and the scan yields as it reads, so Stop is never held.
TEST_F(DriveTest, HugeAutorunFileIsReadWholeWithoutHoldingStop) {
  const std::string naming = "\r\nopen=huge\\named.exe\r\n";
  const std::wstring autorun = root_ + L"Autorun.Inf";
  // The naming text is 23 bytes, so it starts 23 before the limit and ends on the file's last
  // byte.
  ASSERT_TRUE(MakeSparseFile(autorun, kMaxWholeFileBytes, kMaxWholeFileBytes - naming.size(), naming));
  created_.insert(created_.begin(), autorun);
  const std::wstring named = OnDrive(L"huge\\named.exe", "MZ named by a huge autorun " + std::string(280, 'h'));
  surface.Set(ScanOption::ck3, 1);
  std::uint64_t last_yield = 0, longest = 0;
  surface.on_yield = [&] {
    const std::uint64_t now = forms::Milliseconds();
    // Zero means no yield yet, so the first one only starts the clock.
    if (last_yield) longest = std::max(longest, now - last_yield);
    last_yield = now;
  };
  EXPECT_TRUE(ScanFile(named).detected);
  surface.on_yield = nullptr;
  ASSERT_NE(last_yield, 0u);
  // The stretch from the last yield to the scan's return counts as well.
  longest = std::max(longest, forms::Milliseconds() - last_yield);
  EXPECT_LT(longest, delmo::testing::Patience(500)) << "milliseconds without a yield";
}

TEST_F(DriveTest, UnreadableNamedFileIsNotLearned) {
  OnDrive(L"Autorun.Inf", "[autorun]\r\nopen=lock\\held.exe\r\n");
  const std::wstring held = OnDrive(L"lock\\held.exe", "MZ held " + std::string(300, 'h'));
  // Share mode 0 makes other opens fail, so the scan has no contents to take a code from even
  // though the autorun file names this program.
  HANDLE lock = CreateFileW(held.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(lock, INVALID_HANDLE_VALUE);
  surface.Set(ScanOption::ck3, 1);
  EXPECT_FALSE(ScanFile(held).detected);
  CloseHandle(lock);
  EXPECT_EQ(surface.files.count(), 0);
}

// In the Windows, system32 and startup folders the infector is removed and nothing is extracted;
// elsewhere the program after the ||||| marker is also restored.
TEST_F(DriveTest, InfectorInSystemFoldersIsOnlyDeleted) {
  ASSERT_TRUE(delmo::testing::InPrivatePrefix());
  wchar_t windows[MAX_PATH] = {};
  ASSERT_TRUE(SHGetSpecialFolderPathW(nullptr, windows, CSIDL_WINDOWS, FALSE));
  wchar_t startup[MAX_PATH] = {};
  ASSERT_TRUE(SHGetSpecialFolderPathW(nullptr, startup, CSIDL_STARTUP, TRUE));
  // Begins with the same text as the Windows folder but is not inside it, so a bare prefix
  // comparison would wrongly yield 0 pieces here.
  const std::wstring sibling = std::wstring(windows) + L"2";
  ASSERT_TRUE(CreateDirectoryW(sibling.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
  const struct {
    std::wstring path;
    int pieces;
  } cases[] = {{std::wstring(windows) + L"\\inf.exe", 0},
               {std::wstring(windows) + L"\\system32\\inf.exe", 0},
               {std::wstring(startup) + L"\\inf.exe", 0},
               {sibling + L"\\inf.exe", 1}};
  for (const auto& c : cases) {
    ASSERT_TRUE(WriteFileBytes(c.path, "MZ infector|||||MZA"));
    const RestoreResult result = RestoreFromFileInfector(c.path);
    SCOPED_TRACE(std::string(c.path.begin(), c.path.end()));
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(result.pieces, c.pieces);
    EXPECT_FALSE(Exists(c.path));
    EXPECT_EQ(Exists(c.path + L"_FULL_RESTORE"), c.pieces > 0);
    if (c.pieces > 0) {
      EXPECT_EQ(ReadFileBytes(c.path + L"_restore.exe"), "MZA");
    }
  }
}

}  // namespace
}  // namespace delmo::engine::testing
