/*
 * Checks that the signature lines load and that codes computed from files on disk find them. The
 * fixture calls LoadDatabase before each of its tests, which then reach the lines through
 * Signatures(). FileChecksum turns a file into a code, and Lookup turns the code into a name. The
 * FileChecksum suite uses plain TEST, so it runs without that load.
 */
#include <gtest/gtest.h>

#include "engine/core/file_code.h"
#include "engine/signature_db.h"
#include "tests/engine/core/detection_bytes.h"
#include "tests/engine/detection_files.h"
#include "tests/support/temp_dir.h"

namespace delmo::engine {
namespace {

using delmo::testing::TempDir;
using delmo::testing::WriteFileBytes;

class SignatureDatabase : public ::testing::Test {
 protected:
  void SetUp() override { LoadDatabase(); }
};

TEST_F(SignatureDatabase, EveryBucketLoadsFromTheProgram) {
  // A lookup goes to the bucket of the code's first hex digit, so C35AA* is sought in bucket 12.
  // The counts add up to 3 + 1 + 1 + 1 = 6, the number of lines the listing test expects, so a new
  // shipped line changes both tests.
  const int lines[kBucketCount] = {3, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0};
  for (int b = 0; b < kBucketCount; ++b) EXPECT_EQ(Signatures().Count(b), lines[b]) << b;
  const struct { const char* code; const char* name; } hits[] = {
      {"0*****1A6657", "Trojan.Agent.B"}, {"00000009FB04", "Trojan.Agent2"},
      {"0000005FE700", "merlin-gingo(Autorun)"}, {"3F2EAB3C285*", "Trojan/Starter.Y"},
      {"C35AA*0*****", "EICAR-Test-File"}};
  for (const auto& h : hits) {
    const auto hit = Signatures().Lookup(h.code);
    ASSERT_TRUE(hit) << h.code;
    EXPECT_EQ(hit->name, h.name);
  }
  EXPECT_FALSE(Signatures().Lookup("464C5045B8F7"));  // shipped in bucket 2, looked up in 4
  EXPECT_EQ(Signatures().Lines(2).at(0).code, "464C5045B8F7");
  EXPECT_FALSE(Signatures().Lookup(kFailureCode));
}

TEST_F(SignatureDatabase, TestFileIsFound) {
  TempDir dir;
  ASSERT_TRUE(WriteFileBytes(dir / L"eicar.com", std::string(testing::kEicar)));
  const FileCodeResult result = FileChecksum(dir / L"eicar.com");
  // Coding the same bytes in memory ties the file route to CodeOfBytes.
  EXPECT_EQ(result.code, CodeOfBytes(testing::ToBytes(testing::kEicar)));
  EXPECT_EQ(result.size, 68);
  EXPECT_TRUE(result.file);
  const auto hit = Signatures().Lookup(result.code);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->name, "EICAR-Test-File");
}

TEST(FileChecksum, CodesOfFiles) {
  TempDir dir;
  ASSERT_TRUE(WriteFileBytes(dir / L"abc", "abc"));
  ASSERT_TRUE(WriteFileBytes(dir / L"zero", std::string(1, '\0')));
  ASSERT_TRUE(WriteFileBytes(dir / L"empty", ""));
  // 3 GiB: the window at offset 3,999 is read (a 32-bit size read negative and gave no window).
  ASSERT_TRUE(testing::MakeSparseFile(dir / L"big", 3ull << 30, 3'999, "abc"));
  // Missing and empty files share code and size; only the open flag tells them apart. The big file
  // has the code of the three-byte one, so size is not part of the code.
  const struct { const wchar_t* file; const char* code; std::int64_t size; bool open; } cases[] = {
      {L"abc", "11998*0*****", 3, true},
      {L"zero", "0*****0*****", 1, true},
      {L"empty", "00000000000", 0, true},  // stays open as the file under test
      {L"missing", "00000000000", 0, false},
      {L"big", "11998*0*****", static_cast<std::int64_t>(3ull << 30), true},
  };
  for (const auto& c : cases) {
    const FileCodeResult r = FileChecksum(dir / c.file);
    EXPECT_EQ(r.code, c.code) << c.file;
    EXPECT_EQ(r.size, c.size) << c.file;
    EXPECT_EQ(static_cast<bool>(r.file), c.open) << c.file;
  }
}

TEST(FileChecksum, UnshareableFilesGiveTheFailureValue) {
  TempDir dir;
  ASSERT_TRUE(WriteFileBytes(dir / L"a", "abc"));
  // Has to stay in scope through both checksum calls, since the file itself exists and holds
  // readable bytes.
  testing::HeldFile held(dir / L"a", 0);
  const FileCodeResult r = FileChecksum(dir / L"a");
  EXPECT_EQ(r.code, kFailureCode);
  EXPECT_FALSE(r.file);
  EXPECT_EQ(FileChecksumFull(dir / L"a"), kFailureCode);
}

TEST(FileChecksum, WholeFileVariant) {
  TempDir dir;
  ASSERT_TRUE(WriteFileBytes(dir / L"abc", "abc"));
  ASSERT_TRUE(testing::MakeSparseFile(dir / L"limit", 140'000'000, 3'999, "abc"));
  // One byte past the limit of FileChecksumFull; FileChecksum still gives this file a code.
  ASSERT_TRUE(testing::MakeSparseFile(dir / L"over", 140'000'001, 3'999, "abc"));
  EXPECT_EQ(FileChecksumFull(dir / L"abc"), "11998*0*****");
  EXPECT_EQ(FileChecksumFull(dir / L"limit"), "11998*0*****");
  EXPECT_EQ(FileChecksumFull(dir / L"over"), kFailureCode);
  EXPECT_EQ(FileChecksum(dir / L"over").code, "11998*0*****");
  EXPECT_EQ(FileChecksumFull(dir / L"missing"), kFailureCode);
}

// Puts markers and item texts into one vector, so a single comparison checks both the content and
// the order of the calls.
class RecordingListBox : public DatabaseListBox {
 public:
  void Show() override { calls.push_back(L"show"); }
  void Clear() override { calls.push_back(L"clear"); }
  void AddItem(const std::wstring& text) override { calls.push_back(text); }
  std::vector<std::wstring> calls;
};

TEST_F(SignatureDatabase, ListingShowsShippedLinesOnly) {
  // Learned before the listing runs, so its absence from the expected items shows that learned
  // lines are left out.
  Signatures().Learn("1AAAAA1AAAAA", "Arrs Heuristic Virus");
  RecordingListBox list;
  ShowDatabaseList(list);
  const std::vector<std::wstring> expected = {
      L"show", L"clear", L" 1 - Trojan.Agent.B", L" 2 - Trojan.Agent2", L" 3 - merlin-gingo(Autorun)",
      L" 4 - Worm.Misfiled", L" 5 - Trojan/Starter.Y", L" 6 - EICAR-Test-File"};
  EXPECT_EQ(list.calls, expected);
}

}  // namespace
}  // namespace delmo::engine
