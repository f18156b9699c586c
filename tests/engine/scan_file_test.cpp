// ScanFile, the report step and the heuristic chain against real files in the prefix.

#include <windows.h>
#include <winioctl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/file_identity.h"
#include "engine/core/icon_hash.h"
#include "engine/held_file.h"
#include "engine/icon_heuristic.h"
#include "forms/clock.h"
#include "tests/engine/detection_files.h"
#include "tests/engine/scan_fixture.h"
#include "tests/support/slowness.h"
#include "tests/support/unix_side.h"

namespace delmo::engine::testing {
namespace {

using namespace std::string_literals;

// Contents of their own per test, so the codes the tests add never meet.
std::string Unique(const std::string& tag, size_t size = 300) {
  const size_t seed = std::hash<std::string>{}(tag);
  std::string bytes = tag;
  for (size_t i = bytes.size(); i < size; ++i) bytes.push_back(static_cast<char>('A' + (i * 7 + seed) % 26));
  return bytes;
}

TEST_F(ScanTest, SignatureHitByAutoFixValue) {
  const struct {
    int ck2;
    bool deleted;
    const wchar_t* status;
    long icon;
  } cases[] = {{0, false, L"Not-Deleted", 2}, {1, true, L"Deleted", 7}, {2, true, L"Deleted", 7}};
  int found = 0;
  for (const auto& c : cases) {
    const std::string contents = Unique("hit" + std::to_string(c.ck2), 5'000);
    AddSignatureFor(contents, "Test.Hit" + std::to_string(c.ck2));
    const std::wstring path = Write(L"hit" + std::to_wstring(c.ck2) + L".exe", contents);
    surface.Set(ScanOption::ck2, c.ck2);

    const ScanFileResult result = ScanFile(path);
    ++found;
    EXPECT_TRUE(result.signatureHit);
    EXPECT_TRUE(result.detected);
    EXPECT_EQ(result.size, 5'000);
    EXPECT_TRUE(FileInfected);
    EXPECT_EQ(CurFileHandle, nullptr);
    EXPECT_EQ(LastAction, c.status);
    ASSERT_EQ(surface.files.count(), found);
    const Row& row = surface.files.rows.back();
    EXPECT_EQ(row.name, L"Test.Hit" + std::to_wstring(c.ck2));
    EXPECT_EQ(row.path(), path);
    EXPECT_EQ(row.sub.at(2), L"5,000 B");
    EXPECT_EQ(row.sub.at(3), c.status);
    EXPECT_EQ(row.icon, c.icon);
    EXPECT_FALSE(row.ghosted);
    EXPECT_EQ(Exists(path), !c.deleted);
    if (!c.deleted) {
      EXPECT_TRUE(NobodyHoldsOpen(path));
    }
  }
  EXPECT_EQ(VirusCount, 3);
  EXPECT_EQ(surface.threat.text, L"Virus Found : 3 file(s)");
  EXPECT_EQ(surface.beeps, (std::vector<std::pair<unsigned, unsigned>>(3, {1900u, 80u})));
}

TEST_F(ScanTest, FirstLineOfARepeatedCodeWins) {
  const std::string contents = Unique("twice");
  AddSignatureFor(contents, "First.Name");
  AddSignatureFor(contents, "Second.Name");
  ScanFile(Write(L"twice.bin", contents));
  ASSERT_EQ(surface.files.count(), 1);
  EXPECT_EQ(surface.files.rows[0].name, L"First.Name");
}

TEST_F(ScanTest, CleanFilesAreMissedAndClosed) {
  surface.Set(ScanOption::ck3, 1);
  for (int i = 0; i < 20; ++i) {
    const std::wstring path = Write(L"clean" + std::to_wstring(i) + L".txt", Unique("clean" + std::to_string(i)));
    const ScanFileResult result = ScanFile(path);
    EXPECT_FALSE(result.signatureHit);
    EXPECT_FALSE(result.detected);
    EXPECT_FALSE(FileInfected);
    EXPECT_TRUE(NobodyHoldsOpen(path));
  }
  EXPECT_EQ(surface.files.count(), 0);
  EXPECT_EQ(VirusCount, 0);
  EXPECT_TRUE(surface.beeps.empty());
  EXPECT_GE(surface.yields, 20);  // at least one yield per file
}

TEST_F(ScanTest, BadInputIsAMissNeverACrash) {
  surface.Set(ScanOption::ck3, 1);
  surface.Set(ScanOption::ck2, 1);
  // Vanished, empty, locked.
  EXPECT_FALSE(ScanFile(dir / L"gone.vbs").detected);
  const std::wstring empty = Write(L"empty.vbs", "");
  EXPECT_EQ(ScanFile(empty).size, 0);
  const std::wstring locked = Write(L"locked.vbs", "WScript 123456789012345");
  HANDLE lock = CreateFileW(locked.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(lock, INVALID_HANDLE_VALUE);
  EXPECT_FALSE(ScanFile(locked).detected);
  CloseHandle(lock);
  EXPECT_EQ(surface.files.count(), 0);
  EXPECT_TRUE(Exists(empty));
  EXPECT_TRUE(Exists(locked));

  // A 3 GiB sparse file: code from its window at 3,999, 64-bit size.
  const std::wstring big = dir / L"big.bin";
  HANDLE h = CreateFileW(big.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  DWORD ignored = 0;
  DeviceIoControl(h, FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &ignored, nullptr);
  LARGE_INTEGER at{};
  at.QuadPart = 3'999;
  SetFilePointerEx(h, at, nullptr, FILE_BEGIN);
  const std::string window = Unique("sparse", 410);
  DWORD written = 0;
  WriteFile(h, window.data(), static_cast<DWORD>(window.size()), &written, nullptr);
  at.QuadPart = 3LL << 30;
  SetFilePointerEx(h, at, nullptr, FILE_BEGIN);
  SetEndOfFile(h);
  CloseHandle(h);
  AddSignatureFor(std::string(3'999, '\0') + window + std::string(1'000, '\0'), "Test.Sparse");
  surface.Set(ScanOption::ck2, 0);
  const ScanFileResult result = ScanFile(big);
  EXPECT_EQ(result.size, 3LL << 30);
  EXPECT_TRUE(result.signatureHit);
  ASSERT_EQ(surface.files.count(), 1);
  EXPECT_EQ(surface.files.rows[0].sub.at(2), L"3,221,225,472 B");
  EXPECT_TRUE(NobodyHoldsOpen(big));
}

TEST_F(ScanTest, NamesOutsideTheAnsiCodePage) {
  const std::string contents = Unique("unicode");
  AddSignatureFor(contents, "Test.Unicode");
  const std::wstring path = Write(L"\u0444\u4E2D\u0101.exe", contents);
  EXPECT_TRUE(ScanFile(path).signatureHit);
  ASSERT_EQ(surface.files.count(), 1);
  EXPECT_EQ(surface.files.rows[0].path(), path);
}

const std::string kLinkHeader("L\0\0\0", 4);
const std::string kPattern2("\x45\x49\x35\x10\x9C\x82\xDE\x18\x04\x0F\xF9\x12\x57\xE7\x91\xCF\x08");

// A program of the given size whose tail window (ending one byte before the end) holds the
// pattern at tail offset at (or past its end when at is negative: the file's last bytes).
std::string InfectedProgram(size_t size, long at) {
  std::string bytes = "MZ" + std::string(size - 2, '\x90');
  const size_t tail = size - 40'001;
  const size_t place = at >= 0 ? tail + static_cast<size_t>(at) : size - kPattern2.size();
  bytes.replace(place, kPattern2.size(), kPattern2);
  return bytes;
}

std::wstring Grouped(size_t n) {
  std::wstring digits = std::to_wstring(n);
  for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) digits.insert(static_cast<size_t>(at), L",");
  return digits;
}

struct HeuristicCase {
  const wchar_t* file;
  std::string bytes;
  const wchar_t* name;  // nullptr: no finding
  long icon;
  const wchar_t* suffix;
  bool beep;
  bool detected;
};

TEST_F(ScanTest, HeuristicRowsWithHeuristicsAt0And1And2) {
  const std::string digits(40, '7');
  const HeuristicCase cases[] = {
      {L"evil.lnk", kLinkHeader + "\\\0r\0\xEA\0c\0y\0c\0l\0\xEA\0r\0\\\0"s, L"Suspect ! [Malicious Shortcut]", 3, L" B", false, false},
      {L"evil2.LnK", kLinkHeader + "wscript //e:VBScript", L"Suspect ! [Malicious Shortcut]", 3, L" B", false, false},
      {L"plain.lnk", kLinkHeader + "C:\\RECYCLER\\x.exe", nullptr, 0, nullptr, false, false},
      {L"drop.vbs", "set f = \"autorun.inf\" ' WScript " + digits, L"VBS.1 Heuristic", 5, L" Byte", true, true},
      {L"num.vbs", "WScript " + digits, L"VBS.2 Heuristic", 5, L" Byte", true, true},
      {L"even.vbs", "WScript" + std::string(7, '1'), nullptr, 0, nullptr, false, false},
      {L"num.txt", "WScript " + digits, nullptr, 0, nullptr, false, false},
      {L"alman.exe", InfectedProgram(40'971, 1), L"Infected Alman.A/B", 4, L" Byte", true, true},
      {L"alman0.exe", InfectedProgram(40'971, 0), nullptr, 0, nullptr, false, false},
      {L"almanend.exe", InfectedProgram(40'971, -1), nullptr, 0, nullptr, false, false},
      {L"small.exe", InfectedProgram(40'970, 1), nullptr, 0, nullptr, false, false},
  };
  for (int ck3 : {0, 1, 2}) {
    for (const HeuristicCase& c : cases) {
      surface.Set(ScanOption::ck3, ck3);
      surface.files.rows.clear();
      surface.beeps.clear();
      const std::wstring path = Write(c.file, c.bytes);
      const ScanFileResult result = ScanFile(path);
      const bool expect_row = ck3 == 1 && c.name;
      SCOPED_TRACE(::testing::Message() << "ck3 " << ck3 << " file " << std::string(c.file, c.file + wcslen(c.file)));
      EXPECT_FALSE(result.signatureHit);
      EXPECT_EQ(result.detected, expect_row && c.detected);
      EXPECT_EQ(FileInfected, expect_row && c.detected);
      ASSERT_EQ(surface.files.count(), expect_row ? 1 : 0);
      EXPECT_EQ(surface.beeps.size(), expect_row && c.beep ? 1u : 0u);
      if (expect_row) {
        const Row& row = surface.files.rows[0];
        EXPECT_EQ(row.name, c.name);
        EXPECT_EQ(row.icon, c.icon);
        EXPECT_EQ(row.sub.at(2), Grouped(c.bytes.size()) + c.suffix);
        EXPECT_EQ(row.sub.at(3), L"Not-Deleted");
      }
      EXPECT_TRUE(NobodyHoldsOpen(path));
    }
  }
}

// The automatic delete of a finding: gone, or told as not deleted where its folder refuses the
// unlink (immutable on the Linux side: the file itself accepts its delete, and stays).
TEST_F(ScanTest, AutoDeletedHeuristicFindingIsGoneOrToldKept) {
  surface.Set(ScanOption::ck3, 1);
  surface.Set(ScanOption::ck2, 1);
  for (const bool folderKeepsIt : {false, true}) {
    SCOPED_TRACE(folderKeepsIt ? "in a folder that keeps it" : "in a plain folder");
    surface.files.rows.clear();
    const std::wstring folder = dir / (folderKeepsIt ? L"keeps" : L"plain");
    ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
    const std::wstring path = folder + L"\\gone.vbs";
    ASSERT_TRUE(delmo::testing::WriteFileBytes(path, "WScript 1234567890123456789"));
    std::optional<delmo::testing::ImmutableFile> stuck;
    if (folderKeepsIt) {
      stuck.emplace(folder);
      ASSERT_TRUE(stuck->made()) << "chattr +i (needs root)";
    }
    EXPECT_TRUE(ScanFile(path).detected);
    ASSERT_EQ(surface.files.count(), 1);
    EXPECT_EQ(surface.files.rows[0].sub.at(3), folderKeepsIt ? L"Can't Deleted!" : L"Deleted");
    EXPECT_EQ(surface.files.rows[0].icon, folderKeepsIt ? 5 : 7);  // the heuristic's own, or deleted
    EXPECT_EQ(Exists(path), folderKeepsIt);
  }
}

// What the scan found is the file it read, whatever takes its name meanwhile: here the found
// file is moved aside and a clean one put at its path after the read. The automatic delete
// goes through the handle the file was read with, so it never reaches the clean one, and the
// row tells what became of the found one (Windows reopens that handle's file wherever it went;
// Wine reopens by its first name, finds another file there and leaves both). Without the
// automatic delete the row keeps the identity of the file read, which is what FIX checks.
TEST_F(ScanTest, TheFileReadIsTheOneActedOnAndKept) {
  const struct {
    int ck2;
    bool swapped;
    const wchar_t* status;  // nullptr: as the found file fared
    long icon;
  } cases[] = {{1, false, L"Deleted", 7}, {1, true, nullptr, 0}, {0, true, L"Not-Deleted", 2}};
  int n = 0;
  for (const auto& c : cases) {
    const std::string found = Unique("read" + std::to_string(++n), 2'000), clean = "a clean file";
    AddSignatureFor(found, "Test.Read" + std::to_string(n));
    const std::wstring path = Write(L"read" + std::to_wstring(n) + L".exe", found), aside = path + L".aside";
    SCOPED_TRACE(path);
    surface.Set(ScanOption::ck2, c.ck2);
    std::optional<FileIdentity> read;
    bool swapped = false;
    surface.on_yield = [&] {
      if (!c.swapped || swapped) return;
      swapped = true;
      const FileHandle look(CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, 7, nullptr, OPEN_EXISTING, 0, nullptr));
      read = IdentityOf(look.get());
      ASSERT_TRUE(MoveFileW(path.c_str(), aside.c_str()));
      ASSERT_TRUE(delmo::testing::WriteFileBytes(path, clean));
    };
    EXPECT_TRUE(ScanFile(path).signatureHit);
    surface.on_yield = nullptr;
    EXPECT_EQ(swapped, c.swapped);
    const Row& row = surface.files.rows.back();
    const bool found_deleted = !Exists(c.swapped ? aside : path);
    EXPECT_EQ(row.sub.at(3), c.status ? c.status : found_deleted ? L"Deleted" : L"Can't Deleted!");
    EXPECT_EQ(row.icon, c.status ? c.icon : found_deleted ? 7 : 2);
    const auto kept = DecodeFileIdentity(row.key);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->size, found.size());
    if (!c.swapped) {
      EXPECT_FALSE(Exists(path));
      continue;
    }
    EXPECT_EQ(delmo::testing::ReadFileBytes(path), clean);
    if (c.ck2 == 0) {
      EXPECT_TRUE(Exists(aside));
    }
    ASSERT_TRUE(read);
    EXPECT_EQ(*kept, *read);
  }
}

// A file that starts as a shortcut and runs on for gigabytes (sparse: nothing on disk). The
// check reads no further than a real shortcut reaches, and a Stop pressed while the file is
// scanned gets through within a moment: no stretch of the walk goes without a yield for longer.
TEST_F(ScanTest, HugeShortcutIsReadOnlyAsFarAsAShortcutReachesAndStopGetsThrough) {
  surface.Set(ScanOption::ck3, 1);
  constexpr std::uint64_t kHuge = 5ull << 30;
  constexpr std::size_t kReach = 1 << 20;  // what a shortcut can hold
  const struct {
    const wchar_t* folder;
    std::size_t patternAt;  // 0: no pattern
    bool reported;
  } cases[] = {
      {L"near", kLinkHeader.size(), true},
      {L"last", kReach - 8, true},  // "VBSCRIPT" ends on the last byte a shortcut can hold
      {L"past", kReach, false},
      {L"plain", 0, false},  // no pattern decides it: read to where a shortcut ends
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << std::string(c.folder, c.folder + wcslen(c.folder)));
    surface.files.rows.clear();
    const std::wstring folder = dir / c.folder;
    ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
    std::string head = kLinkHeader;
    if (c.patternAt) {
      head.resize(c.patternAt, '\0');
      head += "VBSCRIPT";
    }
    ASSERT_TRUE(MakeSparseFile(folder + L"\\huge.lnk", kHuge, 0, head));

    std::uint64_t stopped = 0, last_yield = 0, longest = 0;
    surface.on_yield = [&] {
      const std::uint64_t now = forms::Milliseconds();
      if (last_yield) longest = std::max(longest, now - last_yield);
      last_yield = now;
      if (!stopped) {
        StopScan();
        stopped = now;
      }
    };
    ScanFolder(folder, surface.status, true);
    surface.on_yield = nullptr;
    const std::uint64_t returned = forms::Milliseconds();
    ASSERT_NE(stopped, 0u);
    longest = std::max(longest, returned - last_yield);
    EXPECT_LT(longest, delmo::testing::Patience(500)) << "milliseconds without a yield";
    EXPECT_LT(returned - stopped, delmo::testing::Patience(1000)) << "milliseconds from Stop to the walk's end";
    EXPECT_FALSE(ScanRunning);
    EXPECT_EQ(surface.files.count(), c.reported ? 1 : 0);
  }
}

// A 16x16 32-bit icon file of one opaque colour (BGRA).
std::string SolidIconFile(std::uint8_t b, std::uint8_t g, std::uint8_t r) {
  std::string image;
  auto put32 = [&](std::uint32_t v) { for (int i = 0; i < 4; ++i) image.push_back(static_cast<char>(v >> (8 * i))); };
  auto put16 = [&](std::uint16_t v) { image.push_back(static_cast<char>(v)); image.push_back(static_cast<char>(v >> 8)); };
  put32(40); put32(16); put32(32); put16(1); put16(32); put32(0); put32(16 * 16 * 4 + 16 * 4);
  put32(0); put32(0); put32(0); put32(0);
  for (int i = 0; i < 256; ++i) { image.push_back(static_cast<char>(b)); image.push_back(static_cast<char>(g)); image.push_back(static_cast<char>(r)); image.push_back('\xFF'); }
  image.append(16 * 4, '\0');  // AND mask: opaque
  std::string file;
  auto f16 = [&](std::uint16_t v) { file.push_back(static_cast<char>(v)); file.push_back(static_cast<char>(v >> 8)); };
  auto f32 = [&](std::uint32_t v) { for (int i = 0; i < 4; ++i) file.push_back(static_cast<char>(v >> (8 * i))); };
  f16(0); f16(1); f16(1);
  file.push_back(16); file.push_back(16); file.push_back(0); file.push_back(0);
  f16(1); f16(32); f32(static_cast<std::uint32_t>(image.size())); f32(22);
  return file + image;
}

TEST_F(ScanTest, IconHeuristicHashesTheDrawnImage) {
  const std::wstring icon = Write(L"red.ico", SolidIconFile(0, 0, 255));
  const IconImage image = RenderFileIcon(icon);
  ASSERT_EQ(image.status, IconImage::Status::Drawn);
  for (size_t i = 0; i < kIconPixelBytes; i += 3) {
    ASSERT_EQ(image.bottomUpBgr[i], 0);
    ASSERT_EQ(image.bottomUpBgr[i + 2], 255);
  }
  EXPECT_EQ(RenderFileIcon(Write(L"no.txt", "text")).status, IconImage::Status::NoIcon);

  surface.Set(ScanOption::ck3, 1);
  EXPECT_FALSE(ScanFile(icon).detected);  // not a known icon
  EXPECT_EQ(surface.files.count(), 0);

  const auto file = IconBitmapFile(image.bottomUpBgr);
  const int index = AddIconHashForTest(FileSquareSumHex(std::string_view(reinterpret_cast<const char*>(file.data()), file.size())));
  const ScanFileResult result = ScanFile(icon);
  ClearIconHashesForTest();
  EXPECT_TRUE(result.detected);
  ASSERT_EQ(surface.files.count(), 1);
  const Row& row = surface.files.rows[0];
  EXPECT_EQ(row.name, L"Icon Heuristic-" + std::to_wstring(index));
  EXPECT_EQ(row.icon, 6);
  EXPECT_EQ(row.sub.at(2), L"1,150 Byte");
  EXPECT_EQ(VirusCount, 1);
  EXPECT_EQ(surface.beeps.size(), 1u);
  EXPECT_TRUE(NobodyHoldsOpen(icon));
}

TEST_F(ScanTest, NestedScanFromAYieldKeepsTheOuterScanApart) {
  const std::string outer_bytes = Unique("outer", 6'000);
  const std::string inner_bytes = Unique("inner", 100);
  AddSignatureFor(outer_bytes, "Outer.Sig");
  AddSignatureFor(inner_bytes, "Inner.Sig");
  const std::wstring outer = Write(L"outer.exe", outer_bytes);
  const std::wstring inner = Write(L"inner.exe", inner_bytes);
  bool nested = false;
  surface.on_yield = [&] {
    if (nested) return;
    nested = true;
    EXPECT_TRUE(ScanFile(inner).signatureHit);
  };
  const ScanFileResult result = ScanFile(outer);
  EXPECT_TRUE(nested);
  EXPECT_TRUE(result.signatureHit);
  EXPECT_EQ(result.size, 6'000);
  EXPECT_EQ(CurFileSize, 6'000);
  ASSERT_EQ(surface.files.count(), 2);
  EXPECT_EQ(surface.files.rows[0].name, L"Inner.Sig");
  EXPECT_EQ(surface.files.rows[1].name, L"Outer.Sig");
  EXPECT_EQ(surface.files.rows[1].sub.at(2), L"6,000 B");
  EXPECT_TRUE(NobodyHoldsOpen(outer));
  EXPECT_TRUE(NobodyHoldsOpen(inner));
}

}  // namespace
}  // namespace delmo::engine::testing
