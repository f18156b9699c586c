// The icon step reads program files through their resource directory; its images must be the
// shell extractor's, pixel for pixel, or the known-icon hashes would stop matching.

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/icon_hash.h"
#include "engine/file.h"
#include "engine/icon_heuristic.h"
#include "engine/pe_icon_file.h"
#include "tests/engine/scan_fixture.h"

namespace delmo::engine::testing {
namespace {

std::wstring BesideThisProgram(const std::wstring& name) {
  wchar_t self[MAX_PATH];
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring path = self;
  return path.substr(0, path.find_last_of(L'\\') + 1) + name;
}

std::string HashOf(const IconImage& image) {
  const auto file = IconBitmapFile(image.bottomUpBgr);
  return FileSquareSumHex(std::string_view(reinterpret_cast<const char*>(file.data()), file.size()));
}

// The drawn image as a bitmap file in the build's artifacts folder, to look at.
void SaveArtifact(const std::wstring& name, const IconImage& image) {
  const std::wstring folder = BesideThisProgram(L"..\\..\\artifacts");
  CreateDirectoryW(folder.c_str(), nullptr);
  const auto file = IconBitmapFile(image.bottomUpBgr);
  delmo::testing::WriteFileBytes(folder + L"\\" + name + L".bmp",
                                 std::string(reinterpret_cast<const char*>(file.data()), file.size()));
}

// The outcome of the resource reader alone (no fallback).
PeIconLookup::Outcome ReaderOutcome(const std::wstring& path) {
  const FileHandle file = VbOpenFile(path, 1, 4);
  PeIconLookup found = ReadSmallIcon(file.get());
  if (found.icon) DestroyIcon(found.icon);
  return found.outcome;
}

// Renders through the open file and through the extractor; fails the test on any difference.
void ExpectSameAsExtractor(const std::wstring& path, IconImage* ours = nullptr) {
  const FileHandle file = VbOpenFile(path, 1, 4);
  ASSERT_TRUE(file) << "cannot open";
  const IconImage fast = RenderFileIcon(path, file.get());
  const IconImage system = RenderFileIconBySystem(path);
  ASSERT_EQ(static_cast<int>(fast.status), static_cast<int>(system.status));
  if (system.status == IconImage::Status::Drawn) {
    ASSERT_EQ(HashOf(fast), HashOf(system));
    ASSERT_TRUE(fast.bottomUpBgr == system.bottomUpBgr);
  }
  if (ours) *ours = fast;
}

bool AllWhite(const IconImage& image) {
  for (std::uint8_t b : image.bottomUpBgr) {
    if (b != 0xFF) return false;
  }
  return true;
}

TEST_F(ScanTest, IconProgramsBuiltWithTheProductAreReadThroughTheirResources) {
  const struct {
    const wchar_t* name;
    PeIconLookup::Outcome reader;
    IconImage::Status status;
  } cases[] = {
      {L"icon_program.exe", PeIconLookup::Outcome::Icon, IconImage::Status::Drawn},
      {L"large_icon_program.exe", PeIconLookup::Outcome::Icon, IconImage::Status::Drawn},
      {L"scan_icon_test.exe", PeIconLookup::Outcome::NoIcon, IconImage::Status::NoIcon},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::wstring path = BesideThisProgram(c.name);
    EXPECT_EQ(ReaderOutcome(path), c.reader);
    IconImage image;
    ExpectSameAsExtractor(path, &image);
    EXPECT_EQ(image.status, c.status);
    if (c.status == IconImage::Status::Drawn) {
      EXPECT_FALSE(AllWhite(image));
      SaveArtifact(c.name, image);
    }
  }
}

TEST_F(ScanTest, IconProgramIsReportedOnceItsHashIsKnown) {
  const std::wstring program = dir / L"copy.exe";
  ASSERT_TRUE(CopyFileW(BesideThisProgram(L"icon_program.exe").c_str(), program.c_str(), FALSE));
  surface.Set(ScanOption::ck3, 1);
  EXPECT_FALSE(ScanFile(program).detected);  // no such icon in the table
  EXPECT_EQ(surface.files.count(), 0);

  const int index = AddIconHashForTest(HashOf(RenderFileIconBySystem(program)));
  const ScanFileResult result = ScanFile(program);
  ClearIconHashesForTest();
  EXPECT_TRUE(result.detected);
  ASSERT_EQ(surface.files.count(), 1);
  EXPECT_EQ(surface.files.rows[0].name, L"Icon Heuristic-" + std::to_wstring(index));
  EXPECT_TRUE(NobodyHoldsOpen(program));
}

// A program whose name ends in a dot beside a twin without it: the icon step draws the listed
// program's icon or none, never the twin's (the shell's extractor takes no "\\?\" path under
// Wine: there it finds no icon, which is a miss, not another file's icon).
TEST_F(ScanTest, IconOfANameEndingInADotIsTheListedProgramsOwn) {
  const struct {
    const wchar_t *listed, *twin;
    IconImage::Status status;
  } cases[] = {
      {L"icon_program.exe", L"scan_icon_test.exe", IconImage::Status::Drawn},
      {L"scan_icon_test.exe", L"icon_program.exe", IconImage::Status::NoIcon},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.listed);
    const std::wstring listed = dir / L"program.exe.";
    ASSERT_TRUE(CopyFileW(BesideThisProgram(c.listed).c_str(), delmo::testing::Verbatim(listed).c_str(), FALSE));
    ASSERT_TRUE(CopyFileW(BesideThisProgram(c.twin).c_str(), (dir / L"program.exe").c_str(), FALSE));
    EXPECT_EQ(RenderFileIcon(listed).status, c.status);
    if (c.status == IconImage::Status::NoIcon) EXPECT_EQ(RenderFileIconBySystem(listed).status, c.status);
  }
}

// Damaged and odd files: whatever the reader decides must be what the extractor finds.
TEST_F(ScanTest, OddProgramFilesAgreeWithTheExtractor) {
  const std::string program = delmo::testing::ReadFileBytes(BesideThisProgram(L"icon_program.exe"));
  ASSERT_GT(program.size(), 4096u);
  const std::uint32_t pe = static_cast<std::uint8_t>(program[0x3C]) | (static_cast<std::uint8_t>(program[0x3D]) << 8);
  auto patched = [&](size_t at, const std::string& bytes) {
    std::string copy = program;
    copy.replace(at, bytes.size(), bytes);
    return copy;
  };
  std::string junk = "MZ";
  for (int i = 2; i < 3000; ++i) junk.push_back(static_cast<char>((i * 31 + 7) & 0x7F));
  const struct {
    const wchar_t* name;
    std::string bytes;
    bool cut;  // resources past the end: the extractor itself crashes on these, we find no icon
  } cases[] = {
      {L"mz.exe", "MZ", false},
      {L"junk.exe", junk, false},
      {L"header-only.exe", program.substr(0, 1024), true},
      {L"half.exe", program.substr(0, program.size() / 2), false},
      {L"all-but-last.exe", program.substr(0, program.size() - 1), false},
      {L"ne.exe", patched(pe, std::string("NE\0\0", 4)), false},
      {L"no-signature.exe", patched(pe, std::string("XX\0\0", 4)), false},
      {L"far-header.exe", patched(0x3C, std::string("\xF0\xFF\xFF\x7F", 4)), false},
      {L"bad-magic.exe", patched(pe + 24, std::string("\x07\x01", 2)), false},
      {L"zero-sections.exe", patched(pe + 6, std::string("\0\0", 2)), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::wstring path = Write(c.name, c.bytes);
    if (c.cut) {
      EXPECT_EQ(ReaderOutcome(path), PeIconLookup::Outcome::NoIcon);
      EXPECT_EQ(RenderFileIcon(path).status, IconImage::Status::NoIcon);
    } else {
      ExpectSameAsExtractor(path);
    }
  }
}

// Every program file of the Wine installation, reached through Z:, both ways; also the 32-bit
// build's programs when that build sits beside this one (the 32-bit Wine files need a foreign
// architecture these machines do not install).
TEST_F(ScanTest, WineInstallationHashesAreUnchanged) {
  const std::wstring folders[] = {
      L"Z:\\usr\\lib\\x86_64-linux-gnu\\wine\\x86_64-windows", L"Z:\\usr\\lib\\x86_64-linux-gnu\\wine\\i386-windows",
      L"Z:\\usr\\lib\\i386-linux-gnu\\wine\\i386-windows", L"Z:\\usr\\lib\\wine\\x86_64-windows",
      L"Z:\\usr\\lib\\wine\\i386-windows", BesideThisProgram(L"..\\..\\..\\i686\\bin"),
      BesideThisProgram(L"..\\..\\..\\i686\\tests\\engine")};
  int files = 0, icons = 0, fallbacks = 0;
  for (const std::wstring& folder : folders) {
    WIN32_FIND_DATAW entry;
    HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &entry);
    if (find == INVALID_HANDLE_VALUE) continue;
    do {
      if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
      const std::wstring path = folder + L"\\" + entry.cFileName;
      SCOPED_TRACE(path);
      IconImage image;
      ExpectSameAsExtractor(path, &image);
      ++files;
      if (image.status == IconImage::Status::Drawn) ++icons;
      if (ReaderOutcome(path) == PeIconLookup::Outcome::AskSystem) ++fallbacks;
      if (HasFailure()) return;
    } while (FindNextFileW(find, &entry));
    FindClose(find);
  }
  std::printf("%d program files, %d with an icon, %d through the extractor\n", files, icons, fallbacks);
  EXPECT_GT(files, 500);  // the installation was really there
  EXPECT_GT(icons, 10);
}

}  // namespace
}  // namespace delmo::engine::testing
