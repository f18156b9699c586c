#include <windows.h>
#include <psapi.h>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <random>

#include "engine/core/quarantine_format.h"
#include "engine/file_helpers.h"
#include "engine/quarantine.h"
#include "tests/engine/detection_files.h"
#include "tests/support/temp_dir.h"
#include "tests/support/unix_side.h"

namespace delmo::engine {
namespace {

using delmo::testing::ReadFileBytes;
using delmo::testing::TempDir;
using delmo::testing::WriteFileBytes;

std::string AsString(const std::vector<std::uint8_t>& b) { return std::string(b.begin(), b.end()); }

// A quarantine folder inside a fresh temporary folder, set as the program's.
class Quarantine : public ::testing::Test {
 protected:
  void SetUp() override {
    gQuarantineDir = dir / L"Quarantine";
    CreateQuarantineFolder();
  }
  std::wstring Q(const std::wstring& name) const { return gQuarantineDir + L"\\" + name + L".qen"; }
  std::vector<std::wstring> QuarantineFiles() const {
    std::vector<std::wstring> files = ListFolderFiles(gQuarantineDir);
    std::erase(files, gQuarantineDir + L"\\Quarantine.txt");
    return files;
  }
  TempDir dir;
};

TEST_F(Quarantine, RoundTrips) {
  std::mt19937 rng(5);
  std::string random(65'536, '\0');
  for (char& c : random) c = static_cast<char>(rng());
  std::string all256(256, '\0');
  for (int i = 0; i < 256; ++i) all256[i] = static_cast<char>(i);
  MakeDirectory(dir / L"Ünïcode ✓ Āā");
  const struct { const wchar_t* name; std::string content; char container; } cases[] = {
      {L"empty.bin", "", 0},
      {L"one.bin", "\x01", '0'},
      {L"fifty.bin", std::string(50, 'q'), '0'},
      {L"hundred-fifty.bin", std::string(150, 'q'), '3'},
      {L"random.bin", random, '3'},
      {L"all256.bin", all256, '3'},
      {L"Ünïcode ✓ Āā\\файл 文件.exe", "MZ unicode", '3'},
  };
  for (const auto& c : cases) {
    const std::wstring original = dir / c.name;
    ASSERT_TRUE(WriteFileBytes(original, c.content)) << c.content.size();
    ASSERT_TRUE(QuarantineFile(original, gQuarantineDir, L"Virus.Heuristic")) << c.content.size();
    EXPECT_FALSE(FileExists(original));
    const std::vector<std::wstring> files = QuarantineFiles();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0], Q(L"\u0100"));
    const std::string stored = ReadFileBytes(files[0]);
    const std::size_t separator = stored.find("*****|");
    ASSERT_NE(separator, std::string::npos);
    if (c.container != 0) EXPECT_EQ(stored.substr(separator + 6, 4), std::string("HE") + c.container + "\r");
    else EXPECT_EQ(stored.size(), separator + 6);

    ASSERT_TRUE(RestoreQuarantinedFile(files[0], original));
    EXPECT_EQ(ReadFileBytes(original), c.content);
    EXPECT_TRUE(FileExists(files[0]));  // the quarantine window deletes it, not the restore
    ASSERT_TRUE(ForceDeleteFile(files[0]));
  }
}

TEST_F(Quarantine, NamesFoldCaseUnderWine) {
  // With U+0100 present, U+0101 counts as existing (names fold case as on NTFS).
  for (const wchar_t* name : {L"a", L"b", L"c"}) ASSERT_TRUE(WriteFileBytes(dir / name, "abc"));
  ASSERT_TRUE(QuarantineFile(dir / L"a", gQuarantineDir, L"N"));
  ASSERT_TRUE(QuarantineFile(dir / L"b", gQuarantineDir, L"N"));
  EXPECT_TRUE(FileExists(Q(L"\u0100")));
  EXPECT_TRUE(FileExists(Q(L"\u0102")));
  ASSERT_TRUE(ForceDeleteFile(Q(L"\u0100")));
  EXPECT_EQ(UniqueQuarantineName(gQuarantineDir), L"\u0100");
  ASSERT_TRUE(QuarantineFile(dir / L"c", gQuarantineDir, L"N"));
  EXPECT_TRUE(FileExists(Q(L"\u0100")));
}

// The first free name is the one the file system reports free: every name before it is taken,
// whatever the case of the entry that takes it (a file or a folder), and only whole names take one.
TEST_F(Quarantine, FirstFreeNameIsTheFileSystemsOwn) {
  const struct {
    const wchar_t* what;
    std::vector<std::wstring> files, folders;
    wchar_t first_free;
  } cases[] = {
      {L"empty (the marker only)", {}, {}, 0x100},
      {L"taken in lower case", {L"\u0101.qen"}, {}, 0x102},
      {L"taken in upper case, extension too", {L"\u0100.QEN"}, {}, 0x102},
      {L"taken by a folder", {}, {L"\u0101.qen"}, 0x102},
      {L"a gap", {L"\u0100.qen", L"\u0104.qen"}, {}, 0x102},
      {L"mixed case and kinds in a row", {L"\u0101.qen", L"\u0102.QEN", L"\u0106.qen"}, {L"\u0105.Qen"}, 0x108},
      {L"names that are no quarantine name", {L"\u0100", L"\u0100.qen.bak", L"x\u0100.qen", L"\u0100qen"}, {}, 0x100},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir folder;
    for (const std::wstring& f : c.files) ASSERT_TRUE(WriteFileBytes(folder / f, "taken"));
    for (const std::wstring& f : c.folders) ASSERT_TRUE(MakeDirectory(folder / f));
    const std::wstring name = UniqueQuarantineName(folder.path());
    EXPECT_EQ(name, std::wstring(1, c.first_free));
    for (wchar_t taken = 0x100; taken < c.first_free; ++taken)
      EXPECT_NE(GetFileAttributesW((folder / (std::wstring(1, taken) + L".qen")).c_str()), INVALID_FILE_ATTRIBUTES)
          << static_cast<int>(taken);
    EXPECT_EQ(GetFileAttributesW((folder / (name + L".qen")).c_str()), INVALID_FILE_ATTRIBUTES);
  }
}

// The messages a listener window answered.
int answered = 0;
LRESULT CALLBACK CountAnswers(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_APP) ++answered;
  return DefWindowProcW(h, m, w, l);
}

// The name search yields as a scan does: a message waiting when it starts is answered before it
// ends.
TEST_F(Quarantine, TheNameSearchAnswersMessages) {
  WNDCLASSW kind{};
  kind.lpfnWndProc = CountAnswers;
  kind.hInstance = GetModuleHandleW(nullptr);
  kind.lpszClassName = L"DelmoNameSearchListener";
  RegisterClassW(&kind);
  const HWND listener = CreateWindowExW(0, kind.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                        kind.hInstance, nullptr);
  ASSERT_TRUE(listener);
  for (const wchar_t* name : {L"\u0100.qen", L"\u0102.qen", L"other.txt"}) ASSERT_TRUE(WriteFileBytes(gQuarantineDir + L"\\" + name, "x"));
  Sleep(20);  // the yield pumps at once when its last pump is 10 ms or more ago: a time, no event
  answered = 0;
  PostMessageW(listener, WM_APP, 0, 0);
  EXPECT_EQ(UniqueQuarantineName(gQuarantineDir), L"\u0104");
  EXPECT_EQ(answered, 1);
  DestroyWindow(listener);
}

// While the names are kept (a FIX run), a name taken from outside since they were read is
// refused by the write, which takes the next free one and leaves that file as it was; a copy
// removed again (its original could not be deleted) gives its name back.
TEST_F(Quarantine, KeptNamesNeverOverwriteAndGiveBackAFailedCopysName) {
  for (const wchar_t* name : {L"a", L"b", L"c", L"d"}) ASSERT_TRUE(WriteFileBytes(dir / name, name == std::wstring(L"b") ? "bb" : "abc"));
  const KeepQuarantineNames kept;
  ASSERT_TRUE(QuarantineFile(dir / L"a", gQuarantineDir, L"N"));
  EXPECT_TRUE(FileExists(Q(L"\u0100")));
  ASSERT_TRUE(WriteFileBytes(Q(L"\u0103"), "planted"));  // folds onto U+0102, the next free name
  {
    testing::HeldFile undeletable(dir / L"b", FILE_SHARE_READ);
    EXPECT_FALSE(QuarantineFile(dir / L"b", gQuarantineDir, L"N"));
  }
  ASSERT_TRUE(QuarantineFile(dir / L"c", gQuarantineDir, L"N"));
  ASSERT_TRUE(QuarantineFile(dir / L"d", gQuarantineDir, L"N"));
  EXPECT_EQ(ReadFileBytes(Q(L"\u0103")), "planted");
  EXPECT_TRUE(FileExists(Q(L"\u0104")));
  EXPECT_TRUE(FileExists(Q(L"\u0106")));
  EXPECT_EQ(QuarantineFiles().size(), 4u);
  EXPECT_EQ(ReadFileBytes(dir / L"b"), "bb");
}

// Between quarantines the names are kept while the folder is only changed by them: any other
// change, made at once (within the clock step that stamped the folder's own time), is seen.
TEST_F(Quarantine, KeptNamesFollowEveryChangeFromOutside) {
  const struct {
    const wchar_t* what;
    std::function<bool(const std::wstring& folder)> change;
    wchar_t first_free;
  } cases[] = {
      {L"none", [](const std::wstring&) { return true; }, 0x104},
      {L"a quarantine file deleted", [](const std::wstring& q) { return DeleteFileW((q + L"\\\u0100.qen").c_str()) != 0; }, 0x100},
      {L"a quarantine file renamed",
       [](const std::wstring& q) { return MoveFileW((q + L"\\\u0102.qen").c_str(), (q + L"\\kept.qen").c_str()) != 0; }, 0x102},
      {L"the next name taken in another case", [](const std::wstring& q) { return WriteFileBytes(q + L"\\\u0105.QEN", "x"); }, 0x106},
      {L"the next name taken by a folder", [](const std::wstring& q) { return MakeDirectory(q + L"\\\u0104.qen"); }, 0x106},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir run;
    gQuarantineDir = run / L"Quarantine";
    CreateQuarantineFolder();
    for (const wchar_t* name : {L"a", L"b"}) {
      ASSERT_TRUE(WriteFileBytes(run / name, "abc"));
      ASSERT_TRUE(QuarantineFile(run / name, gQuarantineDir, L"N"));
    }
    ASSERT_TRUE(c.change(gQuarantineDir));
    EXPECT_EQ(UniqueQuarantineName(gQuarantineDir), std::wstring(1, c.first_free));
    ASSERT_TRUE(WriteFileBytes(run / L"c", "abc"));
    ASSERT_TRUE(QuarantineFile(run / L"c", gQuarantineDir, L"N"));
    EXPECT_TRUE(FileExists(gQuarantineDir + L"\\" + std::wstring(1, c.first_free) + L".qen"));
  }
}

// A FIX run keeps its names even when the folder changes from outside; after it, they are read
// again, so a name freed during the run is the first free one.
TEST_F(Quarantine, AFixRunsNamesAreReadAgainAfterIt) {
  for (const wchar_t* name : {L"a", L"b"}) ASSERT_TRUE(WriteFileBytes(dir / name, "abc"));
  {
    const KeepQuarantineNames run;
    ASSERT_TRUE(QuarantineFile(dir / L"a", gQuarantineDir, L"N"));
    ASSERT_TRUE(ForceDeleteFile(Q(L"\u0100")));
    ASSERT_TRUE(QuarantineFile(dir / L"b", gQuarantineDir, L"N"));
    EXPECT_TRUE(FileExists(Q(L"\u0102")));
  }
  EXPECT_EQ(UniqueQuarantineName(gQuarantineDir), L"\u0100");
}

// The temporary file of a quarantine is made beside the quarantine folder, or in it where the
// folder beside takes no file or lies on another volume; none is left anywhere.
TEST_F(Quarantine, TheTemporaryFileNeverStays) {
  const auto temporary_files = [](const std::wstring& folder) {
    std::vector<std::wstring> found;
    for (const std::wstring& file : ListFolderFiles(folder))
      if (file.ends_with(L".tmp")) found.push_back(file);
    return found;
  };
  const std::wstring shm = L"Z:\\dev\\shm\\delmo-quarantine-" + std::to_wstring(GetCurrentProcessId());
  const struct {
    const wchar_t* what;
    bool other_volume, parent_refuses;
  } cases[] = {
      {L"beside", false, false},
      {L"the folder on another volume", true, false},
      {L"the folder beside takes no file", false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir run;
    const std::wstring parent = run / L"program";
    ASSERT_TRUE(MakeDirectory(parent));
    gQuarantineDir = parent + L"\\Quarantine";
    if (c.other_volume) {
      RemoveDirectoryW(shm.c_str());
      ASSERT_TRUE(MakeDirectory(shm));
      ASSERT_TRUE(delmo::testing::MakeUnixLink(gQuarantineDir, shm));
    }
    CreateQuarantineFolder();
    ASSERT_TRUE(WriteFileBytes(run / L"found.vbs", "abc"));
    std::optional<delmo::testing::ImmutableFile> refusing;
    if (c.parent_refuses) {
      refusing.emplace(parent);
      ASSERT_TRUE(refusing->made()) << "chattr +i (needs root)";
    }
    EXPECT_TRUE(QuarantineFile(run / L"found.vbs", gQuarantineDir, L"N"));
    EXPECT_FALSE(FileExists(run / L"found.vbs"));
    EXPECT_TRUE(FileExists(Q(L"\u0100")));
    EXPECT_TRUE(temporary_files(parent).empty());
    EXPECT_TRUE(temporary_files(gQuarantineDir).empty());
    refusing.reset();
    if (c.other_volume) {
      ForceDeleteFile(Q(L"\u0100"));
      ForceDeleteFile(gQuarantineDir + L"\\Quarantine.txt");
      DeleteFileW(gQuarantineDir.c_str());  // the link (Wine takes it for a file of its own)
      RemoveDirectoryW(gQuarantineDir.c_str());
      RemoveDirectoryW(shm.c_str());
    }
  }
}

TEST_F(Quarantine, AFolderTakesAName) {
  ASSERT_TRUE(MakeDirectory(Q(L"\u0100")));
  ASSERT_TRUE(WriteFileBytes(dir / L"a", "abc"));
  ASSERT_TRUE(QuarantineFile(dir / L"a", gQuarantineDir, L"N"));
  EXPECT_TRUE(FolderExists(Q(L"\u0100")));
  EXPECT_EQ(QuarantineFiles().size(), 1u);
}

TEST_F(Quarantine, RefusalsKeepTheOriginal) {
  ASSERT_TRUE(testing::MakeSparseFile(dir / L"2gib.bin", 2ull << 30));
  ASSERT_TRUE(WriteFileBytes(dir / L"long-name.bin", "abc"));
  ASSERT_TRUE(WriteFileBytes(dir / L"held.bin", "abc"));
  EXPECT_FALSE(QuarantineFile(dir / L"2gib.bin", gQuarantineDir, L"N"));
  EXPECT_FALSE(QuarantineFile(dir / L"long-name.bin", gQuarantineDir, std::wstring(480, L'n')));
  EXPECT_FALSE(QuarantineFile(dir / L"missing.bin", gQuarantineDir, L"N"));
  EXPECT_FALSE(QuarantineFile(dir / L"long-name.bin", dir / L"no-such-folder", L"N"));
  {
    testing::HeldFile locked(dir / L"held.bin", 0);
    EXPECT_FALSE(QuarantineFile(dir / L"held.bin", gQuarantineDir, L"N"));
  }
  {
    // Readable but not deletable: the written copy is removed again, and the original keeps
    // its attributes (read-only, hidden, system).
    const DWORD kept = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
    ASSERT_TRUE(SetFileAttributesW((dir / L"held.bin").c_str(), kept));
    const DWORD before = GetFileAttributesW((dir / L"held.bin").c_str());
    testing::HeldFile undeletable(dir / L"held.bin", FILE_SHARE_READ);
    EXPECT_FALSE(QuarantineFile(dir / L"held.bin", gQuarantineDir, L"N"));
    EXPECT_EQ(GetFileAttributesW((dir / L"held.bin").c_str()), before);
    EXPECT_EQ(before & kept, kept);
    SetFileAttributesW((dir / L"held.bin").c_str(), FILE_ATTRIBUTE_NORMAL);
  }
  {
    // Held by a handle that shares delete: a delete call succeeds, yet the file stays (until
    // that handle closes). The copy goes, and the original outlives the handle.
    testing::HeldFile sharing(dir / L"held.bin", FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE);
    EXPECT_FALSE(QuarantineFile(dir / L"held.bin", gQuarantineDir, L"N"));
    EXPECT_TRUE(QuarantineFiles().empty());
  }
  EXPECT_EQ(ReadFileBytes(dir / L"long-name.bin"), "abc");
  EXPECT_EQ(ReadFileBytes(dir / L"held.bin"), "abc");
  EXPECT_TRUE(FileExists(dir / L"2gib.bin"));
  EXPECT_TRUE(QuarantineFiles().empty());
}

TEST_F(Quarantine, FileBuiltFromTheLayoutRestores) {
  std::string file;
  for (char16_t c : std::u16string(u"DELMOC:\\x\\v.exe|5|Trojan.X|")) file += {static_cast<char>(c), static_cast<char>(c >> 8)};
  file += "*****|HE0\r";
  for (char c : std::string("hello")) file += static_cast<char>(c ^ 0x9E);
  ASSERT_TRUE(WriteFileBytes(Q(L"\u0100"), file));
  ASSERT_TRUE(RestoreQuarantinedFile(Q(L"\u0100"), dir / L"out.txt"));
  EXPECT_EQ(ReadFileBytes(dir / L"out.txt"), "hello");
}

TEST_F(Quarantine, DamagedFilesRestoreNothing) {
  ASSERT_TRUE(WriteFileBytes(dir / L"a.exe", "some content to quarantine, some content"));
  ASSERT_TRUE(QuarantineFile(dir / L"a.exe", gQuarantineDir, L"N"));
  std::string good = ReadFileBytes(Q(L"\u0100"));
  std::string damaged = good;
  damaged[good.find("*****|") + 6 + 4] ^= 0x01;  // the checksum byte
  const struct { const wchar_t* what; std::string file; } cases[] = {
      {L"damaged body", damaged},
      {L"truncated", good.substr(0, good.size() - 3)},
      {L"no separator", good.substr(0, good.find("*****|"))},
      {L"empty", ""},
  };
  ASSERT_TRUE(WriteFileBytes(dir / L"target.exe", "keep me"));
  for (const auto& c : cases) {
    ASSERT_TRUE(WriteFileBytes(Q(L"x"), c.file));
    EXPECT_FALSE(RestoreQuarantinedFile(Q(L"x"), dir / L"target.exe")) << c.what;
    EXPECT_FALSE(RestoreQuarantinedFile(Q(L"x"), dir / L"new.exe")) << c.what;
    EXPECT_EQ(ReadFileBytes(Q(L"x")), c.file) << c.what;
  }
  EXPECT_EQ(ReadFileBytes(dir / L"target.exe"), "keep me");
  EXPECT_FALSE(FileExists(dir / L"new.exe"));
  EXPECT_FALSE(RestoreQuarantinedFile(Q(L"missing"), dir / L"new.exe"));
  // Restoring onto an existing file replaces it.
  ASSERT_TRUE(RestoreQuarantinedFile(Q(L"\u0100"), dir / L"target.exe"));
  EXPECT_EQ(ReadFileBytes(dir / L"target.exe"), "some content to quarantine, some content");
}

// The peak memory of this process so far.
std::size_t PeakMemory() {
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof counters;
  return GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters) ? counters.PeakWorkingSetSize : 0;
}

TEST_F(Quarantine, HeaderIsCheckedBeforeTheContainerIsRead) {
  std::string header;
  for (char16_t c : std::u16string(u"DELMOC:\\x\\v.exe|5|Trojan.X|")) header += {static_cast<char>(c), static_cast<char>(c >> 8)};
  header += "*****|HE0\r";
  const std::string hello = "\xF6\xFB\xF2\xF2\xF1";  // "hello" XORed with 0x9E
  // A 3 GiB file whose header says 5 bytes: refused from its length, not after reading it.
  ASSERT_TRUE(testing::MakeSparseFile(Q(L"big"), 3ull << 30, 0, header + hello));
  const std::size_t before = PeakMemory();
  ASSERT_GT(before, 0u);
  EXPECT_FALSE(RestoreQuarantinedFile(Q(L"big"), dir / L"out.txt"));
  EXPECT_LT(PeakMemory() - before, std::size_t{64} << 20);
  EXPECT_FALSE(FileExists(dir / L"out.txt"));

  std::string oversize;
  for (char16_t c : std::u16string(u"DELMOC:\\x\\v.exe|2147483648|Trojan.X|")) oversize += {static_cast<char>(c), static_cast<char>(c >> 8)};
  const struct { const wchar_t* what; std::string file; bool restores; } cases[] = {
      {L"as written", header + hello, true},
      {L"trailing bytes past any container of 5 bytes", header + hello + std::string(9000, 'x'), false},
      {L"size of 2 GiB", oversize + "*****|HE0\r" + hello, false},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(WriteFileBytes(Q(L"x"), c.file));
    EXPECT_EQ(RestoreQuarantinedFile(Q(L"x"), dir / L"out.txt"), c.restores) << c.what;
    EXPECT_EQ(FileExists(dir / L"out.txt"), c.restores) << c.what;
    DeleteFileW((dir / L"out.txt").c_str());
  }
}

TEST(MarkerFolders, WrittenOnCreationOnly) {
  TempDir dir;
  gQuarantineDir = dir / L"Quarantine";
  gLockDir = dir / L"DELMO Lock";
  CreateQuarantineFolder();
  CreateLockFolder();
  EXPECT_EQ(ReadFileBytes(gQuarantineDir + L"\\Quarantine.txt"), AsString(QuarantineMarkerText()));
  EXPECT_EQ(ReadFileBytes(gLockDir + L"\\QEN-Lock.ini"), AsString(LockMarkerText()));
  EXPECT_EQ(ListFolderFiles(gQuarantineDir).size(), 1u);
  ASSERT_TRUE(ForceDeleteFile(gLockDir + L"\\QEN-Lock.ini"));
  CreateLockFolder();  // an existing folder is not re-marked
  EXPECT_FALSE(FileExists(gLockDir + L"\\QEN-Lock.ini"));
}

// Each start and quarantine marks an existing folder exactly read-only, but only a folder of
// its own: where the name is a link (anyone may make the lock folder one), whatever it leads to
// keeps its attributes.
TEST(MarkerFolders, AFolderThatIsALinkIsNotMarked) {
  constexpr DWORD kHiddenSystem = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
  const struct {
    std::wstring* name;
    void (*create)();
  } folders[] = {{&gQuarantineDir, CreateQuarantineFolder}, {&gLockDir, CreateLockFolder}};
  for (const auto& folder : folders) {
    for (const bool link : {true, false}) {
      SCOPED_TRACE(::testing::Message() << (folder.name == &gLockDir ? "lock" : "quarantine")
                                        << (link ? " folder is a link" : " folder of its own"));
      TempDir dir;
      const std::wstring reached = dir / L"somebody's folder";
      ASSERT_TRUE(MakeDirectory(reached));
      ASSERT_TRUE(SetFileAttributesW(reached.c_str(), kHiddenSystem));
      ASSERT_EQ(GetFileAttributesW(reached.c_str()) & kHiddenSystem, kHiddenSystem);
      *folder.name = link ? dir / L"marked" : reached;
      if (link) ASSERT_TRUE(delmo::testing::MakeUnixLink(*folder.name, reached));
      folder.create();
      EXPECT_EQ(GetFileAttributesW(reached.c_str()) & kHiddenSystem, link ? kHiddenSystem : 0u);
      EXPECT_TRUE(FolderExists(reached));
      if (link) {
        DeleteFileW(folder.name->c_str());  // the link (Wine takes it for a file of its own)
        RemoveDirectoryW(folder.name->c_str());
      }
      SetFileAttributesW(reached.c_str(), FILE_ATTRIBUTE_NORMAL);
    }
  }
}

TEST(MarkerFolders, NamesAtStartUp) {
  InitQuarantineNames(L"C:\\Program Files\\DELMO");
  EXPECT_EQ(gQuarantineExt, L".qen");
  EXPECT_EQ(gQuarantineDir, L"C:\\Program Files\\DELMO\\Quarantine");
  EXPECT_EQ(gLockDir, L"C:\\DELMO Lock");
}

}  // namespace
}  // namespace delmo::engine
