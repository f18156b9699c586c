// Healing of document droppers and file infectors on real files.

#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/heal.h"
#include "tests/engine/scan_fixture.h"
#include "tests/support/unix_side.h"

namespace delmo::engine::testing {
namespace {

using delmo::testing::ReadFileBytes;
using delmo::testing::WriteFileBytes;

// Builds small infected files from byte strings in the fixture's temporary folder, runs the
// healing calls on them, then checks the returned result, the bytes written and whether the source
// file is still there. The rule behind the tests is that the source is deleted only when healing
// succeeds; a failure leaves it in place. The document droppers are put together from the two
// constants here, and these eight bytes are the signature of an OLE2 compound file.
const std::string kOle2("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
// 127 bytes: the signature at 0, 64 zero bytes, the marker at 72, then filler. It must stay below
// kOle2, because constants in one source file are initialised in the order they are defined.
const std::string kDocument = kOle2 + std::string(64, '\0') + "Word.Document.8" + std::string(40, 'd');

TEST_F(ScanTest, DropperIsHealedIntoItsDocument) {
  // The document starts at offset 15, right after the "MZ dropper code" text, and healing must cut
  // exactly there.
  const std::wstring dropper = Write(L"dropper.exe", "MZ dropper code" + kDocument);
  EXPECT_TRUE(IsInfectedDocument(dropper));
  const std::wstring output = dropper + L"_repair_.doc";
  // With 10,000 old bytes against 127 new ones, any tail left over would fail the comparison
  // below.
  Write(L"dropper.exe_repair_.doc", std::string(10'000, 'o'));  // a longer old file is replaced whole
  EXPECT_EQ(HealDocument(dropper, output), L"Success !");
  EXPECT_EQ(ReadFileBytes(output), kDocument);
  EXPECT_FALSE(Exists(dropper));
}

TEST_F(ScanTest, NonDroppersAndDamagedDroppers) {
  // Signature and marker are both present, but the file does not start with "MZ", so a genuine
  // document is not reported.
  EXPECT_FALSE(IsInfectedDocument(Write(L"plain.doc", kDocument)));
  EXPECT_FALSE(IsInfectedDocument(Write(L"nomark.exe", "MZ" + kOle2 + "no marker")));
  EXPECT_FALSE(IsInfectedDocument(dir / L"missing.exe"));

  // The reverse of nomark.exe: the marker is there but no signature, so no start of a document can
  // be found.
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
  // The text before the first separator is the infector itself and is not counted, so two
  // separators give two pieces.
  const std::wstring infected = Write(L"host.exe", "MZ infector|||||MZA program|||||MZB program");
  const RestoreResult result = RestoreFromFileInfector(infected);
  EXPECT_EQ(result.pieces, 2);
  EXPECT_TRUE(result.ok);
  EXPECT_EQ(ReadFileBytes(infected + L"_FULL_RESTORE\\file_restore_qen_(1).exe"), "MZA program");
  EXPECT_EQ(ReadFileBytes(infected + L"_FULL_RESTORE\\file_restore_qen_(2).exe"), "MZB program");
  // The copy beside the infected file holds the last piece, not the first.
  EXPECT_EQ(ReadFileBytes(infected + L"_restore.exe"), "MZB program");
  EXPECT_FALSE(Exists(infected));
}

// Having nothing to restore counts as success, with zero pieces, so the file is still deleted.
TEST_F(ScanTest, InfectorWithoutSeparatorIsOnlyDeleted) {
  const std::wstring infected = Write(L"lone.exe", "MZ infector only");
  const RestoreResult result = RestoreFromFileInfector(infected);
  EXPECT_EQ(result.pieces, 0);
  EXPECT_TRUE(result.ok);
  EXPECT_FALSE(Exists(infected));
  EXPECT_FALSE(Exists(infected + L"_restore.exe"));
}

// Names in a folder that match a pattern such as "*.tmp".
std::vector<std::wstring> Matching(const std::wstring& folder, const wchar_t* pattern) {
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW entry{};
  const HANDLE find = FindFirstFileW((folder + L"\\" + pattern).c_str(), &entry);
  // A missing folder also ends here, so a caller gets an empty list whether the folder is gone or
  // merely has no match.
  if (find == INVALID_HANDLE_VALUE) return names;
  do names.emplace_back(entry.cFileName);
  while (FindNextFileW(find, &entry));
  FindClose(find);
  return names;
}

// A restore that fails keeps the infected file and removes the pieces and the folder it wrote,
// and nothing that was there before it.
TEST_F(ScanTest, FailedRestoreKeepsTheInfectedFileAndRemovesWhatItWrote) {
  const std::string infector = "MZ x|||||MZone|||||MZtwo|||||MZthree";
  constexpr wchar_t kFolder[] = L"_FULL_RESTORE";
  constexpr wchar_t kPiece1[] = L"_FULL_RESTORE\\file_restore_qen_(1).exe";
  constexpr wchar_t kPiece2[] = L"_FULL_RESTORE\\file_restore_qen_(2).exe";
  constexpr wchar_t kPiece3[] = L"_FULL_RESTORE\\file_restore_qen_(3).exe";
  struct Case {
    const char* what;
    std::function<void(const std::wstring& infected)> before;  // what is there before the restore
    bool infected_stays;  // the infected file cannot be deleted
    // Pieces written before the failure, counted even though they are removed again.
    int pieces;
    std::vector<std::wstring> kept, gone;  // after the infected file's path
  };
  const Case cases[] = {
      {"the last copy's name taken by a folder",
       [](const std::wstring& infected) {
         // All three pieces are written before this name is needed, hence a count of 3.
         ASSERT_TRUE(CreateDirectoryW((infected + L"_restore.exe").c_str(), nullptr));
         ASSERT_TRUE(WriteFileBytes(infected + L"_restore.exe\\mine.txt", "mine"));
       },
       false, 3, {L"_restore.exe\\mine.txt"}, {kFolder}},
      {"the second piece's name taken by a folder, in a folder there before",
       [&](const std::wstring& infected) {
         ASSERT_TRUE(CreateDirectoryW((infected + kFolder).c_str(), nullptr));
         ASSERT_TRUE(WriteFileBytes(infected + kFolder + L"\\earlier.txt", "earlier"));
         // Piece 1 is written and piece 2 is blocked, hence a count of 1.
         ASSERT_TRUE(CreateDirectoryW((infected + kPiece2).c_str(), nullptr));
       },
       false, 1, {kFolder + std::wstring(L"\\earlier.txt"), kPiece2}, {kPiece1, kPiece3, L"_restore.exe"}},
      // Its delete is refused as it is opened, before anything is written.
      {"the infected file cannot be deleted", [](const std::wstring&) {}, true, 0, {}, {kFolder, L"_restore.exe"}},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new name for each case keeps leftovers of one from affecting the next.
    const std::wstring infected = Write(L"infected" + std::to_wstring(++n) + L".exe", infector);
    c.before(infected);
    std::optional<delmo::testing::ImmutableFile> stays;
    if (c.infected_stays) {
      // Made only after the fixture is written, since an immutable file refuses writes.
      stays.emplace(infected);
      ASSERT_TRUE(stays->made()) << "chattr +i (needs root)";
    }
    const RestoreResult result = RestoreFromFileInfector(infected);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.pieces, c.pieces);
    EXPECT_EQ(ReadFileBytes(infected), infector);
    for (const std::wstring& suffix : c.kept) EXPECT_TRUE(Exists(infected + suffix)) << "kept: " << suffix;
    for (const std::wstring& suffix : c.gone) EXPECT_FALSE(Exists(infected + suffix)) << "gone: " << suffix;
    // No temporary file is left either.
    EXPECT_EQ(Matching(dir.path(), L"*.tmp"), std::vector<std::wstring>{});
    EXPECT_EQ(Matching(infected + kFolder, L"*.tmp"), std::vector<std::wstring>{});
  }
}

TEST_F(ScanTest, UnreadableInfectorIsKept) {
  const std::wstring infected = Write(L"held.exe", "MZ|||||MZA");
  // Share mode 0 makes other attempts to read the file fail while this handle is open, even from
  // the same process.
  HANDLE lock = CreateFileW(infected.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(lock, INVALID_HANDLE_VALUE);
  const RestoreResult result = RestoreFromFileInfector(infected);
  CloseHandle(lock);
  EXPECT_FALSE(result.ok);
  // One piece follows the separator, so 0 shows that nothing was extracted.
  EXPECT_EQ(result.pieces, 0);
  EXPECT_TRUE(Exists(infected));
}

}  // namespace
}  // namespace delmo::engine::testing
