// Names that the plain Win32 form reads as another file (a trailing dot or space is dropped, a
// device name names the device), as sticks and shares from other systems hold them: the walk
// opens and reports exactly the file it listed, under the path the user knows, and deleting,
// quarantining and restoring that path reach that file and no other.

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>

#include "engine/file_helpers.h"
#include "engine/quarantine.h"
#include "tests/engine/scan_fixture.h"

namespace delmo::engine::testing {
namespace {

using delmo::testing::ReadFileBytes;
using delmo::testing::Verbatim;
using delmo::testing::WriteFileBytes;

struct Listed {
  const wchar_t* name;
  bool infected;
};

// Each odd name beside the twin the plain form would read instead, and alone.
const Listed kFiles[] = {
    {L"pair.com.", true},   {L"pair.com", false},   // the infected one behind a clean twin
    {L"pair2.com.", false}, {L"pair2.com", true},   // a clean one whose twin is infected
    {L"space.com ", true},  {L"space.com", false},
    {L"dot.com.", true},    {L"alone.com ", true},  {L"dots.exe..", true},
    {L"con", true},         {L"nul", true},         {L"aux.txt", true}, {L"com1.exe", true},
};

std::string Contents(const Listed& file) {
  std::string bytes = "listed fixture ";
  for (const wchar_t* c = file.name; *c; ++c) bytes += static_cast<char>(*c);
  return bytes + std::string(300, '#');
}

std::string DetectionName(const Listed& file) {
  std::string name = "Listed.";
  for (const wchar_t* c = file.name; *c; ++c) name += static_cast<char>(*c);
  return name;
}

class ListedNamesTest : public ScanTest {
 protected:
  ListedNamesTest() {
    for (const Listed& file : kFiles) {
      if (file.infected) AddSignatureFor(Contents(file), DetectionName(file));
      EXPECT_TRUE(WriteFileBytes(Verbatim(dir / file.name), Contents(file))) << file.name;
    }
  }
  // Every fixture file other than `except` still holds its own bytes.
  void ExpectOthersUntouched(const Listed& except) const {
    for (const Listed& file : kFiles)
      if (&file != &except) EXPECT_EQ(ReadFileBytes(Verbatim(dir / file.name)), Contents(file)) << file.name;
  }
};

TEST_F(ListedNamesTest, WalkReportsTheFileItListed) {
  for (const Listed& file : kFiles) ASSERT_EQ(ReadFileBytes(Verbatim(dir / file.name)), Contents(file));
  surface.Set(ScanOption::ck1, 0);  // every name, not only listed extensions
  ScanFolder(dir.path(), surface.status, true);
  EXPECT_EQ(FilesScanned, static_cast<std::int32_t>(std::size(kFiles)));
  std::set<std::pair<std::wstring, std::wstring>> rows, expected;
  for (const Row& row : surface.files.rows) rows.insert({row.path(), row.name});
  for (const Listed& file : kFiles)
    if (file.infected) expected.insert({dir / file.name, AnsiText(DetectionName(file))});
  EXPECT_EQ(rows, expected);
}

TEST_F(ListedNamesTest, AutomaticDeleteTakesTheListedFileOnly) {
  surface.Set(ScanOption::ck1, 0);
  surface.Set(ScanOption::ck2, 1);
  ScanFolder(dir.path(), surface.status, true);
  for (const Row& row : surface.files.rows) {
    EXPECT_EQ(row.sub.at(3), L"Deleted") << row.path();
    EXPECT_EQ(row.icon, 7) << row.path();
  }
  EXPECT_EQ(surface.files.rows.size(), static_cast<std::size_t>(std::count_if(
                                           std::begin(kFiles), std::end(kFiles), [](const Listed& f) { return f.infected; })));
  for (const Listed& file : kFiles)
    EXPECT_EQ(ReadFileBytes(Verbatim(dir / file.name)), file.infected ? "" : Contents(file)) << file.name;
}

TEST_F(ListedNamesTest, QuarantineRestoreAndDeleteReachTheListedFile) {
  gQuarantineDir = dir / L"Quarantine";
  CreateQuarantineFolder();
  const std::wstring quarantined = gQuarantineDir + L"\\\u0100.qen";
  for (const Listed& file : kFiles) {
    if (!file.infected) continue;
    SCOPED_TRACE(file.name);
    const std::wstring path = dir / file.name;
    ASSERT_TRUE(QuarantineFile(path, gQuarantineDir, L"Listed"));
    EXPECT_EQ(GetFileAttributesW(Verbatim(path).c_str()), INVALID_FILE_ATTRIBUTES);
    ExpectOthersUntouched(file);
    ASSERT_TRUE(RestoreQuarantinedFile(quarantined, path));
    EXPECT_EQ(ReadFileBytes(Verbatim(path)), Contents(file));
    ExpectOthersUntouched(file);
    ASSERT_TRUE(ForceDeleteFile(quarantined));
    EXPECT_TRUE(FileExists(path));
    EXPECT_TRUE(ForceDeleteFile(path));
    EXPECT_EQ(DeleteResultText(path), L"Deleted");
    EXPECT_EQ(GetFileAttributesW(Verbatim(path).c_str()), INVALID_FILE_ATTRIBUTES);
    ExpectOthersUntouched(file);
    ASSERT_TRUE(WriteFileBytes(Verbatim(path), Contents(file)));
  }
}

}  // namespace
}  // namespace delmo::engine::testing
