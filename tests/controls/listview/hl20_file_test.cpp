// SaveToFile and LoadFromFile on real files: the golden bytes, damaged files refused with the
// list kept, the refusals, the old file kept on every failure, byte-identical re-saves.
#include <gtest/gtest.h>

#include <windows.h>
#include <psapi.h>

#include <string>

#include "controls/listview/uc_hyper_list_ng.h"
#include "tests/support/temp_dir.h"

namespace delmo::controls {
namespace {

using delmo::testing::ReadFileBytes;
using delmo::testing::TempDir;
using delmo::testing::WriteFileBytes;
using ErrorLog = std::vector<std::pair<std::wstring, int32_t>>;

const std::string kGolden(
    "HL20\x01\x00\x00\x00"
    "\x01\x00\x01\x00\x00\x00\x00\x00\x00\x00\x01\x00" "a"
    "\x01\x00\x01\x00\x00\x00\x00\x00\x00\x00\x02\x00\x00\x00"
    "\x01\x00\x01\x00\x00\x00\x00\x00\x00\x00"
    "\x00\x00"
    "\x01\x00\x01\x00\x00\x00\x01\x00\x00\x00\x01\x00" "b",
    60);

// A standalone control (no window) in ListMode 2 with two columns.
struct FileList {
  FileList() {
    list.eHErrCond = [this](const std::wstring& r, int32_t e) { errors.emplace_back(r, e); };
    list.ListMode(2);
    list.ColumnAdd(0, L"Name", 100);
    list.ColumnAdd(1, L"Path", 100);
  }
  void Rows(std::initializer_list<const wchar_t*> texts) {
    for (const wchar_t* t : texts) {
      const auto row = static_cast<int32_t>(list.count());
      list.ItemAdd(row, L"", t, row, 0);
      list.SubItemsAdd(row, 1, std::wstring(t) + L".1");
    }
  }
  ucHyperListNG list;
  ErrorLog errors;
};

TEST(Hl20File, GoldenBytesBothWays) {
  TempDir dir;
  FileList f;
  f.list.ItemAdd(0, L"", L"a", 2, 0);
  f.list.SubItemsAdd(0, 1, L"b");
  ASSERT_TRUE(f.list.SaveToFile(dir / L"golden.hl"));
  EXPECT_EQ(ReadFileBytes(dir / L"golden.hl"), kGolden);

  FileList g;
  g.list.ListMode(0);
  g.Rows({L"old"});
  g.list.Checked(0, true);
  ASSERT_TRUE(g.list.LoadFromFile(dir / L"golden.hl"));
  EXPECT_EQ(g.list.ListMode(), 2);
  EXPECT_EQ(g.list.count(), 1);
  EXPECT_EQ(g.list.ItemText(0), L"a");
  EXPECT_EQ(g.list.SubItemText(0, 1), L"b");
  EXPECT_EQ(g.list.ItemIcon(0), 2);
  EXPECT_FALSE(g.list.Checked(0));  // rows start unchecked
  ASSERT_TRUE(g.list.SaveToFile(dir / L"again.hl"));
  EXPECT_EQ(ReadFileBytes(dir / L"again.hl"), kGolden);
  EXPECT_TRUE(f.errors.empty());
  EXPECT_TRUE(g.errors.empty());
}

TEST(Hl20File, EveryTruncatedPrefixIsRefusedAndTheListKept) {
  TempDir dir;
  FileList f;
  f.Rows({L"x", L"y"});
  f.list.Checked(1, true);
  for (size_t n = 0; n < kGolden.size(); ++n) {
    ASSERT_TRUE(WriteFileBytes(dir / L"cut.hl", kGolden.substr(0, n)));
    EXPECT_FALSE(f.list.LoadFromFile(dir / L"cut.hl")) << n;
    ASSERT_EQ(f.list.count(), 2) << n;
    EXPECT_EQ(f.list.ItemText(1), L"y");
    EXPECT_TRUE(f.list.Checked(1));
  }
  EXPECT_EQ(f.errors.size(), kGolden.size());
  EXPECT_EQ(f.errors.back(), (std::pair<std::wstring, int32_t>{L"LoadFromFile", 0}));
}

TEST(Hl20File, CountsAreClampedAndTrailingBytesIgnored) {
  TempDir dir;
  struct Case { std::string bytes; int32_t count; };
  std::string above = kGolden;
  above[4] = 5;  // five rows claimed, one held
  const Case cases[] = {
      {std::string("HL20\0\0\0\0", 8), 0},
      {std::string("HL20\xFF\xFF\xFF\xFF", 8), 0},
      {above, 1},
      {kGolden + "trailing", 1},
  };
  for (const Case& c : cases) {
    FileList f;
    f.list.ListMode(0);
    f.Rows({L"old"});
    ASSERT_TRUE(WriteFileBytes(dir / L"c.hl", c.bytes));
    EXPECT_TRUE(f.list.LoadFromFile(dir / L"c.hl"));
    EXPECT_EQ(f.list.count(), c.count);
    EXPECT_EQ(f.list.ListMode(), 2);
    EXPECT_EQ(f.list.ItemText(c.count), L"");  // nothing beyond the rows
  }
}

TEST(Hl20File, RefusalsKeepTheOldFile) {
  TempDir dir;
  const std::wstring target = dir / L"list.hl";
  ASSERT_TRUE(WriteFileBytes(target, "old"));
  FileList f;
  EXPECT_FALSE(f.list.SaveToFile(target));  // no rows: false, no event
  f.Rows({L"a"});
  EXPECT_FALSE(f.list.SaveToFile(dir / L"nodot"));
  EXPECT_FALSE(f.list.SaveToFile(dir / L"missing\\x.hl"));
  EXPECT_TRUE(f.errors.empty());
  f.list.ItemText(0, std::wstring(65536, L'x'));
  EXPECT_FALSE(f.list.SaveToFile(target));
  f.list.ItemText(0, L"a");
  f.list.ListMode(0);
  EXPECT_FALSE(f.list.SaveToFile(target));
  EXPECT_EQ(f.errors, (ErrorLog{{L"SaveToFile", 0}, {L"SaveToFile", 0}}));
  EXPECT_EQ(ReadFileBytes(target), "old");
  EXPECT_FALSE(f.list.LoadFromFile(dir / L"absent.hl"));
  EXPECT_EQ(f.errors.back().first, L"LoadFromFile");
  EXPECT_NE(f.errors.back().second, 0);  // the system's code
  f.list.ListMode(2);
  ASSERT_TRUE(f.list.SaveToFile(target));  // replaces the old file whole
  EXPECT_EQ(ReadFileBytes(target).substr(0, 4), "HL20");
}

// A save replaces a file that is there, wherever it is; a new file needs a folder part that
// exists, so a bare new name never lands in whatever the current folder happens to be.
TEST(Hl20File, SaveNeedsTheFileOrAnExistingFolder) {
  TempDir dir, current;
  ASSERT_TRUE(WriteFileBytes(current / L"there.hl", "old"));
  wchar_t previous[MAX_PATH]{};
  GetCurrentDirectoryW(MAX_PATH, previous);
  ASSERT_TRUE(SetCurrentDirectoryW(current.path().c_str()));
  struct Case {
    std::wstring path, written;  // written: where the file shows up, "" when nowhere
    bool saved;
  } cases[] = {
      {L"new.hl", L"", false},                     // bare, not there
      {L"there.hl", current / L"there.hl", true},  // bare, there: replaced
      {dir / L"missing\\new.hl", L"", false},       // its folder is not there
      {dir / L"new.hl", dir / L"new.hl", true},    // its folder is there
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.path.begin(), k.path.end()));
    FileList f;
    f.Rows({L"a"});
    EXPECT_EQ(f.list.SaveToFile(k.path), k.saved);
    EXPECT_TRUE(f.errors.empty());
    if (!k.written.empty()) EXPECT_EQ(ReadFileBytes(k.written).substr(0, 4), "HL20");
  }
  EXPECT_EQ(GetFileAttributesW((current / L"new.hl").c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetFileAttributesW((dir / L"missing").c_str()), INVALID_FILE_ATTRIBUTES);
  SetCurrentDirectoryW(previous);
}

size_t PeakWorkingSet() {
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof(counters);
  GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof(counters));
  return counters.PeakWorkingSetSize;
}

// Files a load must refuse before it costs more than a few times their size, and a bare name,
// which names no folder: each leaves the list as it was.
TEST(Hl20File, OversizedAndBareNamedFilesAreRefusedAndTheListKept) {
  TempDir dir;
  // Eight million empty texts: 16 MB on disk, hundreds of MB as strings.
  std::string empties("HL20\x01\x00\x00\x00\x01\x00\x00\x00\x80\x00\x00\x00\x00\x00", 18);
  empties.resize(empties.size() + (8u << 20) * 2 + 4, '\0');  // + undimensioned icons, subs
  ASSERT_TRUE(WriteFileBytes(dir / L"empties.hl", empties));
  empties = {};
  // An empty list followed by 64 MB and one byte of padding.
  {
    HANDLE h = CreateFileW((dir / L"huge.hl").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    WriteFile(h, "HL20\0\0\0\0", 8, &written, nullptr);
    LARGE_INTEGER end{};
    end.QuadPart = (64LL << 20) + 1;
    SetFilePointerEx(h, end, nullptr, FILE_BEGIN);
    SetEndOfFile(h);
    CloseHandle(h);
  }
  ASSERT_TRUE(WriteFileBytes(dir / L"bare.hl", kGolden));
  wchar_t previous[MAX_PATH]{};
  GetCurrentDirectoryW(MAX_PATH, previous);
  ASSERT_TRUE(SetCurrentDirectoryW(dir.path().c_str()));

  struct Case {
    const wchar_t* path;
    ErrorLog errors;
  } cases[] = {
      {L"empties.hl", {{L"LoadFromFile", 0}}},
      {L"huge.hl", {{L"LoadFromFile", ERROR_FILE_TOO_LARGE}}},
      {L"bare.hl", {}},  // no folder part: refused without an event
  };
  for (const Case& k : cases) {
    const std::wstring path = k.errors.empty() ? k.path : dir / k.path;
    SCOPED_TRACE(std::string(path.begin(), path.end()));
    FileList f;
    f.Rows({L"x", L"y"});
    f.list.Checked(1, true);
    const size_t peakBefore = PeakWorkingSet();
    EXPECT_FALSE(f.list.LoadFromFile(path));
    EXPECT_LT(PeakWorkingSet() - peakBefore, 64u << 20);
    EXPECT_EQ(f.errors, k.errors);
    ASSERT_EQ(f.list.count(), 2);
    EXPECT_EQ(f.list.ItemText(1), L"y");
    EXPECT_TRUE(f.list.Checked(1));
  }
  SetCurrentDirectoryW(previous);
}

TEST(Hl20File, SpareElementsAndBoundsResaveByteIdentical) {
  TempDir dir;
  // Texts 0..2 with one spare, icons 0..2, sub records 0..2, sub icons 1..1, texts 1..2.
  std::string bytes("HL20\x02\x00\x00\x00", 8);
  bytes += std::string("\x01\x00\x03\x00\x00\x00\x00\x00\x00\x00", 10) + std::string("\x01\x00", 2) + "p" +
           std::string("\x01\x00", 2) + "q" + std::string("\x05\x00", 2) + "spare";
  bytes += std::string("\x01\x00\x03\x00\x00\x00\x00\x00\x00\x00\x07\x00\x00\x00\x08\x00\x00\x00\x09\x00\x00\x00", 22);
  bytes += std::string("\x01\x00\x03\x00\x00\x00\x00\x00\x00\x00", 10);
  for (int i = 0; i < 3; ++i)
    bytes += std::string("\x01\x00\x01\x00\x00\x00\x01\x00\x00\x00\x2A\x00\x00\x00", 14) +
             std::string("\x01\x00\x02\x00\x00\x00\x01\x00\x00\x00\x01\x00", 12) + "s" + std::string("\x00\x00", 2);
  ASSERT_TRUE(WriteFileBytes(dir / L"spare.hl", bytes));
  FileList f;
  ASSERT_TRUE(f.list.LoadFromFile(dir / L"spare.hl"));
  EXPECT_EQ(f.list.count(), 2);
  EXPECT_EQ(f.list.SubItemIcon(1, 1), 42);
  ASSERT_TRUE(f.list.SaveToFile(dir / L"resaved.hl"));
  EXPECT_EQ(ReadFileBytes(dir / L"resaved.hl"), bytes);
  f.list.ItemAdd(2, L"", L"r", 0, 0);  // the next change drops the spare element
  EXPECT_EQ(f.list.Model().Records()->texts.Size(), 3u);
  EXPECT_EQ(f.list.ItemText(2), L"r");
}

TEST(Hl20File, AnsiTextsRoundTrip) {
  ASSERT_EQ(GetACP(), 1252u);  // the test prefix's ANSI code page
  TempDir dir;
  FileList f;
  f.Rows({L"caf\u00e9"});
  ASSERT_TRUE(f.list.SaveToFile(dir / L"ansi.hl"));
  EXPECT_NE(ReadFileBytes(dir / L"ansi.hl").find("caf\xE9"), std::string::npos);
  FileList g;
  ASSERT_TRUE(g.list.LoadFromFile(dir / L"ansi.hl"));
  EXPECT_EQ(g.list.ItemText(0), L"caf\u00e9");
  EXPECT_EQ(g.list.SubItemText(0, 1), L"caf\u00e9.1");
}

}  // namespace
}  // namespace delmo::controls
