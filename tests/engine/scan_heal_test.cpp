// Healing of document droppers and file infectors on real files.

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "engine/heal.h"
#include "tests/engine/scan_fixture.h"

namespace delmo::engine::testing {
namespace {

using delmo::testing::ReadFileBytes;

const std::string kOle2("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
const std::string kDocument = kOle2 + std::string(64, '\0') + "Word.Document.8" + std::string(40, 'd');

TEST_F(ScanTest, DropperIsHealedIntoItsDocument) {
  const std::wstring dropper = Write(L"dropper.exe", "MZ dropper code" + kDocument);
  EXPECT_TRUE(IsInfectedDocument(dropper));
  const std::wstring output = dropper + L"_repair_.doc";
  Write(L"dropper.exe_repair_.doc", std::string(10'000, 'o'));  // a longer old file is replaced whole
  EXPECT_EQ(HealDocument(dropper, output), L"Success !");
  EXPECT_EQ(ReadFileBytes(output), kDocument);
  EXPECT_FALSE(Exists(dropper));
}

TEST_F(ScanTest, NonDroppersAndDamagedDroppers) {
  EXPECT_FALSE(IsInfectedDocument(Write(L"plain.doc", kDocument)));
  EXPECT_FALSE(IsInfectedDocument(Write(L"nomark.exe", "MZ" + kOle2 + "no marker")));
  EXPECT_FALSE(IsInfectedDocument(dir / L"missing.exe"));

  const std::wstring damaged = Write(L"damaged.exe", "MZ Word.Document.8 but no header");
  EXPECT_EQ(HealDocument(damaged, damaged + L"_repair_.doc"), L"Fail !");
  EXPECT_TRUE(Exists(damaged));
  EXPECT_FALSE(Exists(damaged + L"_repair_.doc"));

  // The output cannot be written (a folder is in its place): the dropper stays.
  const std::wstring dropper = Write(L"blocked.exe", "MZ" + kDocument);
  ASSERT_TRUE(CreateDirectoryW((dropper + L"_repair_.doc").c_str(), nullptr));
  EXPECT_EQ(HealDocument(dropper, dropper + L"_repair_.doc"), L"Fail !");
  EXPECT_TRUE(Exists(dropper));
}

TEST_F(ScanTest, InfectorPiecesAreRestoredThenTheFileDeleted) {
  const std::wstring infected = Write(L"host.exe", "MZ infector|||||MZA program|||||MZB program");
  const RestoreResult result = RestoreFromFileInfector(infected);
  EXPECT_EQ(result.pieces, 2);
  EXPECT_TRUE(result.ok);
  EXPECT_EQ(ReadFileBytes(infected + L"_FULL_RESTORE\\file_restore_qen_(1).exe"), "MZA program");
  EXPECT_EQ(ReadFileBytes(infected + L"_FULL_RESTORE\\file_restore_qen_(2).exe"), "MZB program");
  EXPECT_EQ(ReadFileBytes(infected + L"_restore.exe"), "MZB program");
  EXPECT_FALSE(Exists(infected));
}

TEST_F(ScanTest, InfectorWithoutSeparatorIsOnlyDeleted) {
  const std::wstring infected = Write(L"lone.exe", "MZ infector only");
  const RestoreResult result = RestoreFromFileInfector(infected);
  EXPECT_EQ(result.pieces, 0);
  EXPECT_TRUE(result.ok);
  EXPECT_FALSE(Exists(infected));
  EXPECT_FALSE(Exists(infected + L"_restore.exe"));
}

TEST_F(ScanTest, FailedPieceKeepsTheInfectedFile) {
  const std::wstring infected = Write(L"stuck.exe", "MZ x|||||MZone|||||MZtwo|||||MZthree");
  const std::wstring folder = infected + L"_FULL_RESTORE";
  ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
  ASSERT_TRUE(CreateDirectoryW((folder + L"\\file_restore_qen_(2).exe").c_str(), nullptr));
  const RestoreResult result = RestoreFromFileInfector(infected);
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.pieces, 1);
  EXPECT_TRUE(Exists(infected));
  EXPECT_EQ(ReadFileBytes(folder + L"\\file_restore_qen_(1).exe"), "MZone");
  EXPECT_FALSE(Exists(folder + L"\\file_restore_qen_(3).exe"));
  EXPECT_FALSE(Exists(infected + L"_restore.exe"));
  // No temporary file is left beside the pieces.
  WIN32_FIND_DATAW entry{};
  HANDLE find = FindFirstFileW((folder + L"\\*.tmp").c_str(), &entry);
  EXPECT_EQ(find, INVALID_HANDLE_VALUE);
  if (find != INVALID_HANDLE_VALUE) FindClose(find);
}

TEST_F(ScanTest, UnreadableInfectorIsKept) {
  const std::wstring infected = Write(L"held.exe", "MZ|||||MZA");
  HANDLE lock = CreateFileW(infected.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(lock, INVALID_HANDLE_VALUE);
  const RestoreResult result = RestoreFromFileInfector(infected);
  CloseHandle(lock);
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.pieces, 0);
  EXPECT_TRUE(Exists(infected));
}

}  // namespace
}  // namespace delmo::engine::testing
