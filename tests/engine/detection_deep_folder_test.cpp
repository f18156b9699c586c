// Writes into folders deeper than the plain Win32 form reaches (a walk lists and quarantines
// files there): restore, healing, the infector's restore and resource extraction, at folder
// lengths around the limits.

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/file_helpers.h"
#include "engine/heal.h"
#include "engine/quarantine.h"
#include "tests/support/temp_dir.h"

namespace delmo::engine {
namespace {

using delmo::testing::ReadFileBytes;
using delmo::testing::TempDir;
using delmo::testing::Verbatim;
using delmo::testing::WriteFileBytes;

// A folder of exactly `length` characters below base, of elements of at most 100 characters.
std::wstring MakeFolderOfLength(const std::wstring& base, std::size_t length) {
  std::wstring folder = base;
  CreateDirectoryW(Verbatim(folder).c_str(), nullptr);
  while (folder.size() + 1 < length) {
    const std::size_t left = length - folder.size();
    std::size_t element = std::min<std::size_t>(100, left - 1);
    if (left - (element + 1) == 1) --element;  // never a last element of nothing
    folder += L'\\' + std::wstring(element, L'd');
    CreateDirectoryW(Verbatim(folder).c_str(), nullptr);
  }
  return folder;
}

int TemporaryFilesIn(const std::wstring& folder) {
  int count = 0;
  WIN32_FIND_DATAW entry{};
  const HANDLE find = FindFirstFileW(Verbatim(folder + L"\\*.tmp").c_str(), &entry);
  if (find == INVALID_HANDLE_VALUE) return 0;
  do ++count;
  while (FindNextFileW(find, &entry));
  FindClose(find);
  return count;
}

TEST(DeepFolder, WritesReachTheFolderOrFailKeepingEverything) {
  TempDir dir;
  gQuarantineDir = dir / L"Quarantine";
  CreateQuarantineFolder();
  const std::wstring quarantined = gQuarantineDir + L"\\\u0100.qen";
  const std::string ole2("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
  const std::string document = ole2 + std::string(64, '\0') + "Word.Document.8" + std::string(40, 'd');
  for (const std::size_t length : {240u, 247u, 248u, 260u, 300u, 400u}) {
    SCOPED_TRACE(length);
    const std::wstring folder = MakeFolderOfLength(dir / std::to_wstring(length), length);
    ASSERT_EQ(folder.size(), length);
    ASSERT_TRUE(FolderExists(folder));

    // Quarantined from the folder and restored into it (the quarantine window's "Restore").
    const std::wstring original = folder + L"\\original.exe";
    ASSERT_TRUE(WriteFileBytes(Verbatim(original), "quarantined content"));
    ASSERT_TRUE(QuarantineFile(original, gQuarantineDir, L"N"));
    EXPECT_TRUE(RestoreQuarantinedFile(quarantined, original));
    EXPECT_EQ(ReadFileBytes(Verbatim(original)), "quarantined content");
    // A name no file system takes: a failure, with the quarantine file kept.
    const std::wstring unwritable = folder + L"\\" + std::wstring(300, L'n') + L".exe";
    EXPECT_FALSE(RestoreQuarantinedFile(quarantined, unwritable));
    EXPECT_FALSE(ReadFileBytes(quarantined).empty());
    ASSERT_TRUE(DeleteFileW(quarantined.c_str()));

    // FIX's healing of a document dropper.
    const std::wstring dropper = folder + L"\\dropper.exe";
    ASSERT_TRUE(WriteFileBytes(Verbatim(dropper), "MZ dropper code" + document));
    EXPECT_EQ(HealDocument(dropper, dropper + L"_repair_.doc"), L"Success !");
    EXPECT_EQ(ReadFileBytes(Verbatim(dropper + L"_repair_.doc")), document);

    // The infector's restore: its pieces in a folder beside it, then the last one beside it.
    const std::wstring host = folder + L"\\host.exe";
    ASSERT_TRUE(WriteFileBytes(Verbatim(host), "MZ infector|||||MZA program|||||MZB program"));
    const RestoreResult restored = RestoreFromFileInfector(host);
    EXPECT_TRUE(restored.ok);
    EXPECT_EQ(restored.pieces, 2);
    EXPECT_EQ(ReadFileBytes(Verbatim(host + L"_FULL_RESTORE\\file_restore_qen_(1).exe")), "MZA program");
    EXPECT_EQ(ReadFileBytes(Verbatim(host + L"_restore.exe")), "MZB program");

    // A resource of the program written out.
    EXPECT_TRUE(ExtractResourceToFile(101, L"CUSTOM", folder + L"\\bucket0.db"));
    EXPECT_NE(ReadFileBytes(Verbatim(folder + L"\\bucket0.db")).find("Trojan.Agent.B"), std::string::npos);

    EXPECT_EQ(TemporaryFilesIn(folder), 0);
    EXPECT_EQ(TemporaryFilesIn(host + L"_FULL_RESTORE"), 0);
  }
}

}  // namespace
}  // namespace delmo::engine
