#include <gtest/gtest.h>

#include "engine/file.h"
#include "engine/file_call_path.h"
#include "engine/file_helpers.h"
#include "forms/prompts.h"
#include "tests/engine/detection_files.h"
#include "tests/support/temp_dir.h"
#include "tests/support/unix_side.h"

namespace delmo::engine {
namespace {

using delmo::testing::ReadFileBytes;
using delmo::testing::TempDir;
using delmo::testing::WriteFileBytes;

TEST(FileLayer, ReadCodes) {
  TempDir dir;
  ASSERT_TRUE(WriteFileBytes(dir / L"100.bin", std::string(100, 'x')));
  ASSERT_TRUE(WriteFileBytes(dir / L"empty.bin", ""));
  const struct { const wchar_t* file; std::int64_t start, count, result; } cases[] = {
      {L"100.bin", 1, 410, 100}, {L"100.bin", 1, 100, 100}, {L"100.bin", 100, 5, 1},
      {L"100.bin", 101, 1, -3},  {L"100.bin", 0, 1, -4},    {L"100.bin", 1, 0, -5},
      {L"empty.bin", 1, 1, -2},  {L"empty.bin", 0, 0, -2},
  };
  for (const auto& c : cases) {
    const FileHandle file = VbOpenFile(dir / c.file, 1, 4);
    ASSERT_TRUE(file) << c.file;
    std::vector<std::uint8_t> bytes(7, 0);
    EXPECT_EQ(VbReadFileB(file.get(), c.start, c.count, bytes), c.result) << c.start << "," << c.count;
    EXPECT_EQ(static_cast<std::int64_t>(bytes.size()), c.result > 0 ? c.result : 0);
  }
  std::vector<std::uint8_t> none;
  EXPECT_EQ(VbReadFileB(nullptr, 1, 1, none), -1);
}

TEST(FileLayer, OpenOptions) {
  TempDir dir;
  const std::wstring path = dir / L"f.bin";
  EXPECT_FALSE(VbOpenFile(path, 1, 4));  // open existing
  EXPECT_FALSE(VbOpenFile(path, 4, 4));
  EXPECT_FALSE(VbOpenFile(path, 7, 4));  // unknown create option
  FileHandle created = VbOpenFile(path, 2, 4);
  EXPECT_TRUE(created);
  EXPECT_TRUE(VbCloseFile(created));
  EXPECT_FALSE(created);
  EXPECT_TRUE(VbOpenFile(path, 3, 4));
  // 64-bit sizes: 3 GiB is not read as negative.
  ASSERT_TRUE(testing::MakeSparseFile(path, 3ull << 30));
  EXPECT_EQ(VbFileLen(VbOpenFile(path, 1, 4).get()), static_cast<std::int64_t>(3ull << 30));
}

TEST(FileLayer, ReadFileTextLimit) {
  TempDir dir;
  ASSERT_TRUE(testing::MakeSparseFile(dir / L"limit.bin", 140'000'000, 139'999'999, "z"));
  ASSERT_TRUE(testing::MakeSparseFile(dir / L"over.bin", 140'000'001));
  const std::string text = ReadFileText(dir / L"limit.bin", false);
  EXPECT_EQ(text.size(), 140'000'000u);
  EXPECT_EQ(text.back(), 'z');
  EXPECT_EQ(ReadFileText(dir / L"over.bin", false), "");
  EXPECT_EQ(ReadFileText(dir / L"missing.bin", false), "");
}

class RecordingPrompts : public forms::Prompts {
 public:
  int MsgBox(HWND, std::wstring_view text, UINT, std::wstring_view) override {
    shown.emplace_back(text);
    return IDOK;
  }
  std::optional<std::wstring> InputBox(HWND, std::wstring_view, std::wstring_view, std::wstring_view) override {
    return std::nullopt;
  }
  std::vector<std::wstring> shown;
};

TEST(FileLayer, ReadFileTextTellsOnlyWhenAsked) {
  TempDir dir;
  RecordingPrompts prompts;
  forms::SetPrompts(&prompts);
  EXPECT_EQ(ReadFileText(dir / L"missing.txt", false), "");
  EXPECT_TRUE(prompts.shown.empty());
  EXPECT_EQ(ReadFileText(dir / L"missing.txt", true), "");
  EXPECT_EQ(prompts.shown, std::vector<std::wstring>{L"#gagal membuka file ! :("});
  ASSERT_TRUE(WriteFileBytes(dir / L"empty.txt", ""));
  EXPECT_EQ(ReadFileText(dir / L"empty.txt", true), "");
  EXPECT_EQ(prompts.shown.size(), 1u);
  forms::SetPrompts(nullptr);
}

TEST(FileLayer, LockTableGrowsAndLocksOutReaders) {
  TempDir dir;
  int waits = 0;
  SetLockWaitForTest([&] { ++waits; });
  const std::size_t before = LockedHandleCount();
  EXPECT_FALSE(LockFileHandle(dir / L"missing.exe"));
  EXPECT_EQ(LockedHandleCount(), before);
  for (int i = 0; i < 205; ++i) {  // more than the 201 handles of the old fixed table
    const std::wstring path = dir / (L"locked" + std::to_wstring(i) + L".exe");
    ASSERT_TRUE(WriteFileBytes(path, "MZ"));
    ASSERT_TRUE(LockFileHandle(path));
  }
  EXPECT_EQ(LockedHandleCount(), before + 205);
  EXPECT_EQ(waits, 206);
  EXPECT_FALSE(VbOpenFile(dir / L"locked0.exe", 1, 4));
  EXPECT_EQ(GetLastError(), 32u);
}

// Letting go of one file's lock keeps every other file's: names that differ only where a
// linguistic comparison looks past them are other files, a name in another case the same.
TEST(FileLayer, ReleaseOwnLockLetsGoOfThatFileOnly) {
  TempDir dir;
  SetLockWaitForTest([] {});
  const struct {
    const wchar_t* locked;
    const wchar_t* released;
    bool same;
  } cases[] = {
      {L"evil.exe", L"ev\u00ADil.exe", false},            // soft hyphen
      {L"strasse.exe", L"stra\u00DFe.exe", false},         // sharp s
      {L"caf\u00E9.exe", L"cafe\u0301.exe", false},         // composed and decomposed accent
      {L"setup.exe", L"SETUP.EXE", true},
      {L"\u00FCbung.exe", L"\u00DCBUNG.exe", true},
  };
  for (const auto& c : cases) {
    const std::wstring locked = dir / c.locked, released = dir / c.released;
    ASSERT_TRUE(WriteFileBytes(locked, "MZ"));
    if (!c.same) ASSERT_TRUE(WriteFileBytes(released, "MZ"));
    ASSERT_TRUE(LockFileHandle(locked));
    const std::size_t locks = LockedHandleCount();
    EXPECT_EQ(ReleaseOwnLock(released), c.same);
    EXPECT_EQ(LockedHandleCount(), c.same ? locks - 1 : locks);
    EXPECT_EQ(static_cast<bool>(VbOpenFile(locked, 1, 4)), c.same);
    ReleaseOwnLock(locked);
  }
}

TEST(FileLayer, Writes) {
  TempDir dir;
  const std::wstring path = dir / L"w.txt";
  ASSERT_TRUE(WriteBinaryFile(path, "a long first content"));
  ASSERT_TRUE(WriteBinaryFile(path, "ab"));
  EXPECT_EQ(ReadFileBytes(path), "ab");  // truncated, no old tail
  ASSERT_TRUE(WriteFileViaTemp(path, std::string("x\0y", 3)));
  EXPECT_EQ(ReadFileBytes(path), std::string("x\0y", 3));
  EXPECT_EQ(ListFolderFiles(dir.path()).size(), 1u);  // no temporary left behind
  EXPECT_FALSE(WriteFileViaTemp(dir / L"no-such-folder\\t.txt", "x"));
  // A target that cannot be replaced (a folder) stays, and the temporary goes again.
  ASSERT_TRUE(MakeDirectory(dir / L"taken"));
  EXPECT_FALSE(WriteFileViaTemp(dir / L"taken", "x"));
  EXPECT_TRUE(FolderExists(dir / L"taken"));
  EXPECT_EQ(ListFolderFiles(dir.path()).size(), 1u);
  EXPECT_EQ(ReadBinaryFile(path), std::string("x\0y", 3));
  EXPECT_EQ(ReadBinaryFile(dir / L"missing"), std::nullopt);
}

TEST(FileLayer, WriteCodes) {
  TempDir dir;
  const std::vector<std::uint8_t> wxyz = {'W', 'X', 'Y', 'Z'};
  const struct { int open; std::int64_t start, count, result; const char* after; } cases[] = {
      {3, 3, 4, 4, "abWXYZgh"},        // over the middle
      {3, 7, 4, 4, "abcdefWXYZ"},      // past the end: the file grows
      {3, 1, 2, 2, "WXcdefgh"},        // the first count bytes of the array
      {3, 0, 4, -1, "abcdefgh"},       // start below 1
      {3, 1, 0, -2, "abcdefgh"},       // count below 1
      {3, 0, 0, -1, "abcdefgh"},       // start is tested first
      {3, 1, 5, -3, "abcdefgh"},       // more than the array holds
      {1, 1, 4, -7, "abcdefgh"},       // opened for reading only: the write fails
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(WriteFileBytes(dir / L"w.bin", "abcdefgh"));
    {
      const FileHandle file = VbOpenFile(dir / L"w.bin", c.open, 4);
      ASSERT_TRUE(file);
      EXPECT_EQ(VbWriteFileB(file.get(), c.start, c.count, wxyz), c.result) << c.start << "," << c.count;
    }
    EXPECT_EQ(ReadFileBytes(dir / L"w.bin"), c.after) << c.start << "," << c.count;
  }
}

TEST(FileLayer, ExtractResourceToFile) {
  TempDir dir;
  const std::wstring path = dir / L"bucket0.db";
  ASSERT_TRUE(WriteFileBytes(path, std::string(5000, '\x7F')));  // longer than the resource
  ASSERT_TRUE(ExtractResourceToFile(101, L"CUSTOM", path));
  const std::string written = ReadFileBytes(path);
  EXPECT_NE(written.find("0*****1A6657;Trojan.Agent.B"), std::string::npos);
  EXPECT_EQ(written.find('\x7F'), std::string::npos);  // nothing of the old content left
  const struct { int id; const wchar_t* type; std::wstring target; } refused[] = {
      {999, L"CUSTOM", path},                          // no such resource
      {101, L"NOSUCHTYPE", path},
      {101, L"CUSTOM", dir / L"no-such-folder\\x.db"},  // cannot be written
  };
  for (const auto& c : refused) EXPECT_FALSE(ExtractResourceToFile(c.id, c.type, c.target)) << c.id;
  EXPECT_EQ(ReadFileBytes(path), written);
  EXPECT_EQ(ListFolderFiles(dir.path()).size(), 1u);  // no temporary left behind
}

TEST(FileLayer, ExistsDeleteAndListing) {
  TempDir dir;
  ASSERT_TRUE(WriteFileBytes(dir / L"a.exe", "MZx"));
  ASSERT_TRUE(MakeDirectory(dir / L"sub"));
  EXPECT_TRUE(FileExists(dir / L"a.exe"));
  EXPECT_FALSE(FileExists(dir / L"sub"));
  EXPECT_TRUE(FolderExists(dir / L"sub"));
  EXPECT_EQ(DeleteResultText(dir / L"sub"), L"Deleted");
  EXPECT_EQ(DeleteResultText(dir / L"a.exe"), L"Can't Deleted!");
  EXPECT_EQ(ListFolderFiles(dir.path()), std::vector<std::wstring>{dir / L"a.exe"});
  {
    const FileHandle file = VbOpenFile(dir / L"a.exe", 1, 4);
    EXPECT_TRUE(IsMzFile(file.get()));
    EXPECT_EQ(ReadFileChunk(file.get(), 2, 2), "Zx");
    EXPECT_EQ(ReadFileChunk(file.get(), 0, 2), "");
  }
  SetFileAttributesW((dir / L"a.exe").c_str(), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN);
  EXPECT_TRUE(ForceDeleteFile(dir / L"a.exe"));
  EXPECT_EQ(DeleteResultText(dir / L"a.exe"), L"Deleted");
  EXPECT_FALSE(ForceDeleteFile(dir / L"a.exe"));
}

// A delete call can succeed while the file stays: another handle holds it open sharing delete
// (the file would go only once that handle closes), or it is immutable. A delete is told only
// once the file is gone, and none is left pending.
TEST(FileLayer, DeleteIsToldOnlyOnceTheFileIsGone) {
  TempDir dir;
  const std::wstring held = dir / L"held.exe";
  ASSERT_TRUE(WriteFileBytes(held, "MZ held"));
  ASSERT_TRUE(SetFileAttributesW(held.c_str(), FILE_ATTRIBUTE_HIDDEN));
  const DWORD attributes = GetFileAttributesW(held.c_str());
  {
    testing::HeldFile holder(held, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE);
    ASSERT_NE(holder.get(), INVALID_HANDLE_VALUE);
    EXPECT_FALSE(ForceDeleteFile(held));
    EXPECT_EQ(GetFileAttributesW(held.c_str()), attributes);
  }
  EXPECT_EQ(ReadFileBytes(held), "MZ held");  // it outlives the other handle

  // Our own lock (a stopped process's file) does not keep a file from its delete, and comes
  // back when the file stays.
  SetLockWaitForTest([] {});
  const std::wstring locked = dir / L"locked.exe", stuck = dir / L"stuck.exe";
  ASSERT_TRUE(WriteFileBytes(locked, "MZ locked"));
  ASSERT_TRUE(WriteFileBytes(stuck, "MZ stuck"));
  ASSERT_TRUE(LockFileHandle(locked));
  ASSERT_TRUE(LockFileHandle(stuck));
  const std::size_t locks = LockedHandleCount();
  EXPECT_TRUE(ForceDeleteFile(locked));
  EXPECT_EQ(GetFileAttributesW(locked.c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(LockedHandleCount(), locks - 1);
  {
    delmo::testing::ImmutableFile immutable(stuck);
    ASSERT_TRUE(immutable.made()) << "chattr +i (needs root)";
    EXPECT_FALSE(ForceDeleteFile(stuck));
    EXPECT_EQ(LockedHandleCount(), locks - 1);
    EXPECT_FALSE(VbOpenFile(stuck, 1, 4));
    EXPECT_EQ(GetLastError(), 32u);
  }
  EXPECT_TRUE(FileExists(stuck));
}

// The form file calls get: the path itself where Win32 reads it as written, the "\\?\" form
// where it would read another file or the path is too long for the plain form, and paths that
// no listing gives unchanged.
TEST(FileLayer, FileCallPathForms) {
  const std::wstring deep = L"C:\\" + std::wstring(244, L'd');  // 247 characters
  const struct { std::wstring path, call; } cases[] = {
      {L"C:\\x\\a.exe", L"C:\\x\\a.exe"},
      {L"c:\\x\\a.exe", L"c:\\x\\a.exe"},
      {L"C:\\x\\", L"C:\\x\\"},
      {L"C:\\", L"C:\\"},
      {L"C:\\x\\a.exe.", L"\\\\?\\C:\\x\\a.exe."},
      {L"C:\\x\\a.exe ", L"\\\\?\\C:\\x\\a.exe "},
      {L"C:\\x\\con", L"\\\\?\\C:\\x\\con"},
      {L"C:\\x\\aux.txt", L"\\\\?\\C:\\x\\aux.txt"},
      {L"C:\\x\\com1.exe", L"\\\\?\\C:\\x\\com1.exe"},
      {L"C:\\x\\console", L"C:\\x\\console"},
      {L"\\\\server\\share\\a.exe.", L"\\\\?\\UNC\\server\\share\\a.exe."},
      {deep, deep},
      {deep + L"d", L"\\\\?\\" + deep + L"d"},
      {L"a.exe.", L"a.exe."},                        // relative
      {L"C:\\x\\..\\a.exe.", L"C:\\x\\..\\a.exe."},  // typed, not listed
      {L"C:/x/a.exe.", L"C:/x/a.exe."},
      {L"C:\\x\\\\a.exe.", L"C:\\x\\\\a.exe."},
      {L"\\\\?\\C:\\x\\a.exe.", L"\\\\?\\C:\\x\\a.exe."},  // already raw
      {L"\\\\.\\pipe\\x", L"\\\\.\\pipe\\x"},
  };
  for (const auto& c : cases) EXPECT_EQ(FileCallPath(c.path), c.call) << c.path;
}

TEST(FileLayer, TextAndPathHelpers) {
  const std::wstring_view walkList =
      L"SYS LNK VBE HTM HTT EXE DLL VBS VMX TML .DB COM SCR BAT INF TML CMD TXT PIF MSI SIS JAR VMX HTM CPL VIR BMP HTML";
  const struct { const wchar_t* path; bool listed; } extensions[] = {
      {L"a.htm", true}, {L"C:\\x\\Y.ExE", true}, {L"a.html", true}, {L"a.db", true}, {L"names S L", true},
      {L"a.js", false}, {L"a.doc", false}};
  for (const auto& c : extensions) EXPECT_EQ(ExtensionInList(c.path, walkList), c.listed) << c.path;
  EXPECT_EQ(GetFileName(L"C:\\a\\b.txt"), L"b.txt");
  EXPECT_EQ(GetFileName(L"b.txt"), L"b.txt");
  EXPECT_EQ(GetParentFolder(L"C:\\a\\b.txt"), L"C:\\a");
  EXPECT_EQ(GetParentFolder(L"b.txt"), std::nullopt);
  // One backslash between folder and name, also after a drive's root (the program's folder on a
  // USB stick reads "E:\").
  const struct { const wchar_t* folder; const wchar_t* name; const wchar_t* joined; } joins[] = {
      {L"C:\\a", L"DELMO Updater.exe", L"C:\\a\\DELMO Updater.exe"},
      {L"E:\\", L"DELMO Updater.exe", L"E:\\DELMO Updater.exe"},
      {L"C:\\a\\", L"Quarantine", L"C:\\a\\Quarantine"},
      {L"\\\\server\\share", L"b.txt", L"\\\\server\\share\\b.txt"},
  };
  for (const auto& c : joins) EXPECT_EQ(JoinPath(c.folder, c.name), c.joined) << c.folder;
  EXPECT_EQ(TrimAtNull(std::wstring(L"ab\0cd", 5)), L"ab");
  EXPECT_EQ(TrimAtNull(L"abc"), L"");
  EXPECT_EQ(RemoveNulls(std::string("a\0b\0", 4)), "ab");
  EXPECT_EQ(CutRight(L"abcdef", 2), L"abcd");
  EXPECT_EQ(CutRight(L"ab", 5), L"");
  EXPECT_FALSE(GetSpecialFolder(0x0005).empty());  // the documents folder
}

}  // namespace
}  // namespace delmo::engine
