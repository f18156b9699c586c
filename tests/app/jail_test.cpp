// The quarantine window against a real quarantine folder made by the engine.
#include <gtest/gtest.h>
#include <windows.h>
#include <shlobj.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>

#include "tests/app/click.h"
#include "app/fixer.h"
#include "app/frm_jail.h"
#include "app/quarantine_rows.h"
#include "engine/core/quarantine_format.h"
#include "engine/file_helpers.h"
#include "engine/quarantine.h"
#include "tests/engine/detection_files.h"
#include "tests/support/scripted_folder_browser.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/held_by_another_program.h"
#include "tests/support/pixels.h"
#include "tests/support/pump.h"
#include "tests/support/temp_dir.h"
#include "tests/support/unix_side.h"

namespace delmo::app {
namespace {

using delmo::testing::ReadFileBytes;
using delmo::testing::WriteFileBytes;

// Clicks the real buttons of the quarantine window and then compares the texts of the scripted
// prompts, the rows and caption of the list, and the bytes left on disk. The fixture points
// engine::gQuarantineDir at a folder inside a temporary directory, and the tests share one window
// object, so files have to be in the folder before the window is shown or its list is loaded
// again. Prompt and folder answers have to be scripted before the click that needs them. Tests
// that loop over cases unload the window and clean up each round, so that row numbers and counts
// start over.
constexpr wchar_t kRestored[] = L"Virus Restored !";
// These texts are compared with the prompts letter for letter, spelling and the space before the
// exclamation mark included, so a change of wording in the window has to be made here as well.
constexpr wchar_t kFailed[] = L"Restore Failed !";
constexpr wchar_t kChanged[] = L"The quarantine has changed since it was listed !";
constexpr wchar_t kDotParts[] = L"The original path has . or .. parts - use custom path to restore viruses !";
constexpr wchar_t kNoPath[] = L"Path is not avalaible - use custom path to restore viruses !";
constexpr wchar_t kRestoredCopyStays[] = L"Virus Restored, but its quarantine copy could not be deleted !";
constexpr wchar_t kCleaned[] = L"All Virus Cleaned !";
// The numbers are part of the text, so this fits only a folder of three listed files of which one
// stays, as DeletesSayWhatCouldNotBeDeleted sets up.
constexpr wchar_t kOneOfThreeStays[] = L"1 of 3 file(s) could not be deleted !";
constexpr wchar_t kNotDeleted[] = L"The file could not be deleted !";
constexpr wchar_t kUnreadable[] = L"The quarantine folder could not be read !";

// The question before a file is replaced, naming it.
std::wstring Overwrite(const std::wstring& path) {
  // The path has to be the one the window would write to: the stored original for "Restore", the
  // chosen folder plus the file name for "Restore To..".
  return L"File is already exist. Do you want to over write?\n\n" + path;
}

// Repeatable bytes without a file to read them from. As 7 and 23 share no factor, the pattern
// repeats only after 23 bytes: seed 'a' gives a, h, o, v, f and so on. Different seeds differ at
// each position, so a mixed-up, shifted or shortened copy shows up in a comparison. A length of 0
// gives an empty string.
std::string Content(size_t n, char seed) {
  std::string s(n, '\0');
  for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>(seed + (i * 7) % 23);
  return s;
}

// How a file of the folder is kept from going.
enum class Hold { None, ByChildSharingNothing, ByChildSharingRead, Immutable };

// Holds the file the case's way for the life of the object.
class Holding {
 public:
  // With Hold::None both members stay empty and nothing is held. Sharing nothing (0) also refuses
  // readers, so the window cannot read the file when it lists again; FILE_SHARE_READ lets it be
  // read but still refuses the delete.
  Holding(Hold how, const std::wstring& path) {
    if (how == Hold::ByChildSharingNothing) child_.emplace(path, 0);
    if (how == Hold::ByChildSharingRead) child_.emplace(path, FILE_SHARE_READ);
    if (how == Hold::Immutable) immutable_.emplace(path);
  }
  // True for Hold::None too, since an empty member counts as made. Tests assert it before they
  // click: if the hold had failed, the file would simply go and the case would be testing
  // something else.
  bool made() const {
    return (!child_ || child_->held()) && (!immutable_ || immutable_->made());
  }

 private:
  // Destroying the Holding lets go of the file. The tests therefore put it in an inner block
  // around the click, so that the later byte checks and the cleanup can reach the file again.
  std::optional<delmo::testing::HeldByAnotherProgram> child_;
  std::optional<delmo::testing::ImmutableFile> immutable_;
};

// A window of the test's own that runs a handler when a posted WM_APP reaches it: a message
// waiting while a command runs, taken only when the command pumps.
class PostedProbe {
 public:
  // Registering the class a second time in one process fails, and the window is then made from the
  // class already there, so the result is not looked at.
  explicit PostedProbe(std::function<void()> handler) : handler_(std::move(handler)) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = Proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"DelmoJailTestProbe";
    RegisterClassW(&wc);
    // A message-only window is never shown, yet its posted messages wait in this thread's queue
    // like others, so whichever loop pumps the thread delivers them.
    hwnd_ = CreateWindowExW(0, wc.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
    // The window keeps this object's address, which is why copying is deleted. Messages sent
    // during creation arrive before the address is stored, so Proc has to cope with a null
    // pointer.
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  }
  ~PostedProbe() { DestroyWindow(hwnd_); }
  PostedProbe(const PostedProbe&) = delete;
  PostedProbe& operator=(const PostedProbe&) = delete;
  bool Post() { return PostMessageW(hwnd_, WM_APP, 0, 0) != FALSE; }
  // From the handler: taken again at a later yield. A message posted from inside the pump
  // would be taken by that same pump at once; a timer's comes only once the queue is empty.
  bool PostAgain() {
    // Works because Proc sets taken_ before it runs the handler: the reset made here from inside
    // the handler is then not overwritten. Until the timer's message comes, taken() answers false
    // again.
    taken_ = false;
    return SetTimer(hwnd_, 1, USER_TIMER_MINIMUM, nullptr) != 0;
  }
  bool taken() const { return taken_; }

 private:
  static LRESULT CALLBACK Proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    auto* self = reinterpret_cast<PostedProbe*>(GetWindowLongPtrW(h, GWLP_USERDATA));
    // A timer set with SetTimer keeps firing, so it is stopped at its first tick. This comes
    // before the handler runs, because the handler may set the same timer id again through
    // PostAgain, and that new timer must survive.
    if (msg == WM_TIMER) KillTimer(h, wp);
    // The taken_ check makes one request run the handler once, even if the handler itself pumps
    // messages and another WM_APP arrives meanwhile.
    if ((msg == WM_APP || msg == WM_TIMER) && self && !self->taken_) {
      self->taken_ = true;
      self->handler_();
      return 0;
    }
    return DefWindowProcW(h, msg, wp, lp);
  }
  std::function<void()> handler_;
  HWND hwnd_ = nullptr;
  bool taken_ = false;
};

class JailTest : public ::testing::Test {
 protected:
  // The folder global has to be set before CreateQuarantineFolder, which takes no argument and
  // works on it. The call also leaves Quarantine.txt, the marker that the listing and delete tests
  // expect to stay.
  void SetUp() override {
    origin = tmp / L"origin";
    ASSERT_TRUE(CreateDirectoryW(origin.c_str(), nullptr));
    engine::gQuarantineDir = tmp / L"Quarantine";
    engine::CreateQuarantineFolder();
  }
  void TearDown() override {
    // The window object outlives the test, while a handler may hold references to the test's
    // locals, as the counter in the Exit test does. Clearing it first keeps Unload or a later test
    // from calling into a stack frame that is gone.
    jail.Exited = nullptr;
    // An unloaded window lists its folder anew when it is next shown, so the next test does not
    // start with this one's rows.
    jail.Unload();
  }

  // Quarantines a new file of that name and content; returns its original path.
  std::wstring Quarantine(const std::wstring& name, const std::string& bytes, const wchar_t* detection) {
    // The file is first written under origin and then handed to the engine, so the stored original
    // path is a real one. The checks are EXPECT, not ASSERT, because a function that returns a
    // value cannot use ASSERT.
    const std::wstring path = origin + L"\\" + name;
    EXPECT_TRUE(WriteFileBytes(path, bytes));
    EXPECT_TRUE(engine::QuarantineFile(path, engine::gQuarantineDir, detection));
    return path;
  }
  // n quarantine files written straight into the folder as the engine writes them (one by one
  // through QuarantineFile would try every name already taken): originals origin\f<i>.exe.
  void Entries(int n) {
    // The entries share their 40 bytes and differ in name and original path only. The listing
    // order need not be the order of the numbers, so tests read paths from the rows instead of
    // working them out. A failing ASSERT leaves just this helper; the callers notice through their
    // own check of the row count.
    const std::string bytes = Content(40, 'e');
    for (int i = 0; i < n; ++i)
      ASSERT_TRUE(WriteQuarantineFile(engine::gQuarantineDir + L"\\e" + std::to_wstring(i) + L".qen",
                                      origin + L"\\f" + std::to_wstring(i) + L".exe", bytes, u"W32/Many"));
  }
  // A quarantine file at path, written as the engine writes one, holding that original path.
  static bool WriteQuarantineFile(const std::wstring& path, const std::wstring& original, const std::string& bytes,
                                  std::u16string_view detection) {
    // The length is passed along with the pointer, so content with zero bytes in it is stored
    // whole. The path can be copied unit by unit because wchar_t is 16 bits wide on Windows. If
    // the engine builds no file, nothing is written and the result is false.
    const auto content = std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    const auto file = engine::BuildQuarantineFile(std::u16string(original.begin(), original.end()), detection, content);
    return file && WriteFileBytes(path, std::string(file->begin(), file->end()));
  }
  // Removes every quarantine file the list shows.
  void EmptyTheFolder() {
    // Goes by the folder and not by the window's rows: whatever is there except Quarantine.txt is
    // deleted, listed or not. The window is not told, so its rows are out of date until it is
    // loaded again.
    for (const std::wstring& file : engine::ListFolderFiles(engine::gQuarantineDir))
      if (engine::GetFileName(file) != L"Quarantine.txt") engine::ForceDeleteFile(file);
  }
  // Looks the row up by the original path in column 1, so tests need not rely on the listing
  // order. It gives the first match, or -1, which callers have to check before they use it as a
  // row.
  int RowOf(const std::wstring& original) {
    for (int32_t i = 0; i < jail.LvJail.count(); ++i)
      if (jail.LvJail.SubItemText(i, 1) == original) return i;
    return -1;
  }
  // Column 3 holds only the file name, and the folder is added from the global at the time of the
  // call. Ask before a command runs: once rows go, the same number may mean another file or none.
  std::wstring QuarantinePath(int row) {
    return engine::gQuarantineDir + L"\\" + jail.LvJail.SubItemText(row, 3);
  }
  void Click(tkbutton& b) { app::testing::ClickCentre(b.hwnd); }

  delmo::testing::TempDir tmp;
  std::wstring origin;
  // The fixture does not own the window; it is the instance that forms::Instance hands out. That
  // is why TearDown has to put it back into its unloaded state.
  frmJail& jail = forms::Instance<frmJail>();
};

TEST_F(JailTest, ListsReadableQuarantineFilesOnlyAndLosesNothing) {
  const std::wstring a = Quarantine(L"alpha.exe", Content(1234, 'a'), L"W32/Alpha");
  const std::wstring b = Quarantine(L"Вирус-日本.exe", Content(10, 'b'), L"Trojan.Ω");
  const std::wstring c = Quarantine(L"empty.txt", "", L"Suspicious");
  // Beside them: junk, a header cut short, a file another program holds, the marker.
  jail.LoadForm();
  // The name the engine chose is known only from the listing, so the window is loaded once to find
  // the first file. Its bytes then serve as the pattern for the damaged and the held copies.
  const std::wstring first = QuarantinePath(RowOf(a));
  const std::string whole = ReadFileBytes(first);
  const std::wstring junk = engine::gQuarantineDir + L"\\junk.qen";
  const std::wstring cut = engine::gQuarantineDir + L"\\cut.qen";
  const std::wstring held = engine::gQuarantineDir + L"\\held.qen";
  WriteFileBytes(junk, "MZ\x90\x00 not a quarantine | file | at all");
  WriteFileBytes(cut, whole.substr(0, 40));
  WriteFileBytes(held, whole);
  // The held copy has a complete, valid content, so only this open, which shares nothing, keeps it
  // off the list. It has to stay open across the listing and is closed straight after.
  HANDLE lock = CreateFileW(held.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(lock, INVALID_HANDLE_VALUE);
  jail.LoadQuarantineList(engine::gQuarantineDir);
  CloseHandle(lock);

  ASSERT_EQ(jail.LvJail.count(), 3);
  EXPECT_EQ(jail.Caption(), L"Quarantines : 3 file(s)");
  EXPECT_TRUE(jail.LvJail.HeadersSkinned());
  struct Expected {
    std::wstring path, name, size;
  };
  // The size column groups thousands, so 1234 bytes read "1,234 B". An empty file shows " B" with
  // no digit, and it is still expected as a row.
  for (const Expected& e : {Expected{a, L"W32/Alpha", L"1,234 B"}, Expected{b, L"Trojan.Ω", L"10 B"},
                            Expected{c, L"Suspicious", L" B"}}) {
    const int row = RowOf(e.path);
    // Has to stop the test here, because the lines below would otherwise ask for the texts of row
    // -1.
    ASSERT_GE(row, 0) << "no row shows the path exactly as quarantined";
    EXPECT_EQ(jail.LvJail.ItemText(row), e.name);
    EXPECT_EQ(jail.LvJail.SubItemText(row, 2), e.size);
    EXPECT_TRUE(engine::FileExists(QuarantinePath(row)));
  }
  for (const std::wstring& kept : {junk, cut, held, engine::gQuarantineDir + L"\\Quarantine.txt"})
    EXPECT_TRUE(engine::FileExists(kept)) << "listing must not touch what it skips";
}

TEST_F(JailTest, AFolderHoldingOnlyTheMarkerListsNothing) {
  jail.LoadForm();
  EXPECT_EQ(jail.LvJail.count(), 0);
  EXPECT_EQ(jail.Caption(), L"Quarantines : 0 file(s)");
}

// A folder that cannot be listed is told apart from an empty one; a folder that is not there
// holds nothing.
// A file put into the folder that only starts like a quarantine file is no row: the header's
// tag, the separator after it and a length that the header's size allows are what every
// quarantine file has. The file the engine quarantined beside them is listed.
TEST_F(JailTest, AFileThatOnlyStartsLikeAQuarantineFileIsNoRow) {
  const std::wstring kept = Quarantine(L"kept.exe", Content(300, 'k'), L"W32/Kept");
  jail.LoadForm();
  ASSERT_EQ(jail.LvJail.count(), 1);
  const std::string whole = ReadFileBytes(QuarantinePath(RowOf(kept)));
  // The length has to be given: the tag holds two bytes per letter, and a plain string literal
  // would end at the first zero byte, right after the D.
  const std::string tag("D\0E\0L\0M\0O\0", 10);
  ASSERT_EQ(whole.substr(0, tag.size()), tag);
  // Everything before the separator, so a planted file can have a genuine header and lack only
  // what follows it.
  const std::string header = whole.substr(0, whole.find("*****|"));
  // Each file breaks one rule and keeps the rest. The first loses the 10 bytes of the tag. The
  // second has the true header and 300 bytes of content, as many as the original, with no
  // separator between. The third is the whole file with 20,000 bytes added, more than its header's
  // size allows.
  const struct {
    const wchar_t* name;
    std::string bytes;
  } planted[] = {
      {L"untagged.qen", whole.substr(tag.size())},
      {L"no separator.qen", header + Content(300, 'p')},
      {L"too long.qen", whole + std::string(20'000, 'x')},
  };
  for (const auto& p : planted) ASSERT_TRUE(WriteFileBytes(engine::gQuarantineDir + L"\\" + p.name, p.bytes));
  jail.LoadQuarantineList(engine::gQuarantineDir);
  ASSERT_EQ(jail.LvJail.count(), 1);
  EXPECT_EQ(jail.LvJail.SubItemText(0, 1), kept);
  EXPECT_EQ(jail.Caption(), L"Quarantines : 1 file(s)");
  // Files left off the list must still be on disk; the listing may skip them but not clear them
  // away.
  for (const auto& p : planted) EXPECT_TRUE(engine::FileExists(engine::gQuarantineDir + L"\\" + p.name));
}

TEST_F(JailTest, AFolderThatCannotBeListedSaysSo) {
  enum class Folder { MarkerOnly, Gone, AFileInItsPlace, ALinkToItself };
  struct Case {
    const char* what;
    Folder folder;
    std::vector<std::wstring> messages;
  };
  const Case cases[] = {
      {"marker only", Folder::MarkerOnly, {}},
      {"gone", Folder::Gone, {}},
      {"a file in its place", Folder::AFileInItsPlace, {kUnreadable}},
      {"a link to itself", Folder::ALinkToItself, {kUnreadable}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets a path of its own, such as Quarantine-2 for the file in the folder's place,
    // so what one case leaves behind cannot decide the next. Only the first case has the folder
    // created; in the others the engine's marker is absent too.
    engine::gQuarantineDir = tmp / (L"Quarantine-" + std::to_wstring(static_cast<int>(c.folder)));
    if (c.folder == Folder::MarkerOnly) engine::CreateQuarantineFolder();
    if (c.folder == Folder::AFileInItsPlace) {
      ASSERT_TRUE(WriteFileBytes(engine::gQuarantineDir, "not a folder"));
    }
    // The link is made and removed on the Linux side: Win32 cannot open it.
    const std::wstring unix_path = delmo::testing::UnixPathOf(engine::gQuarantineDir);
    // Tells whether the name exists, even when it cannot be opened. A link to itself never
    // resolves, so asking for its attributes fails, but with an error other than "file not found".
    // Only that one error counts as gone. GetLastError is read only after a failed call, when it
    // is valid.
    const auto there = [] {
      return GetFileAttributesW(engine::gQuarantineDir.c_str()) != INVALID_FILE_ATTRIBUTES ||
             GetLastError() != ERROR_FILE_NOT_FOUND;
    };
    if (c.folder == Folder::ALinkToItself) {
      // The link names its own path as its target. The program runs on its own after the start, so
      // the test waits until the name shows up before it goes on.
      ASSERT_TRUE(delmo::testing::StartUnixProgram(L"Z:\\usr\\bin\\ln", {L"-s", unix_path, unix_path}));
      ASSERT_TRUE(delmo::testing::WaitUntil(there));
    }
    // Has to exist before Show, because the listing, and with it the message about an unreadable
    // folder, happens while the window loads.
    delmo::testing::ScriptedPrompts prompts;
    jail.Unload();
    jail.Show();
    EXPECT_EQ(prompts.Texts(), c.messages);
    for (const auto& asked : prompts.asked) EXPECT_EQ(asked.title, L"DELMO");
    EXPECT_EQ(jail.LvJail.count(), 0);
    EXPECT_EQ(jail.Caption(), L"Quarantines : 0 file(s)");
    if (c.folder == Folder::ALinkToItself) {
      ASSERT_TRUE(delmo::testing::StartUnixProgram(L"Z:\\usr\\bin\\rm", {unix_path}));
      EXPECT_TRUE(delmo::testing::WaitUntil([&] { return !there(); }));
    }
  }
}

// Restore to the original place, with what happens to the folder before the click.
TEST_F(JailTest, RestoreWritesTheOriginalBackOnlyWhenItCan) {
  enum class Before { Nothing, OtherFileThere, OtherFileHeld, FolderRemoved, ContainerCorrupted };
  // Stands in for the overwrite question in the table, since the path it names is known only
  // inside the loop. The loop below swaps it for the real text before comparing.
  constexpr wchar_t kOverwriteOriginal[] = L"(the question naming the original)";
  struct Case {
    const char* what;
    Before before;
    Hold copy;  // how the quarantine file is kept from going
    std::deque<int> answers;
    std::vector<std::wstring> messages;
    bool restored;  // the original's bytes are back
    bool copyGone;  // the quarantine file and its row are gone
  };
  const Case cases[] = {
      {"folder there, file gone", Before::Nothing, Hold::None, {}, {kRestored}, true, true},
      {"file there, Yes", Before::OtherFileThere, Hold::None, {IDYES}, {kOverwriteOriginal, kRestored}, true, true},
      {"file there, No", Before::OtherFileThere, Hold::None, {IDNO}, {kOverwriteOriginal}, false, false},
      {"file there held by another program, Yes", Before::OtherFileHeld, Hold::None, {IDYES},
       {kOverwriteOriginal, kFailed}, false, false},
      {"folder removed", Before::FolderRemoved, Hold::None, {}, {kNoPath}, false, false},
      {"corrupted container", Before::ContainerCorrupted, Hold::None, {}, {kFailed}, false, false},
      {"quarantine copy read by another program", Before::Nothing, Hold::ByChildSharingRead, {},
       {kRestoredCopyStays}, true, false},
  };
  const std::string bytes = Content(3000, 'q');
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The case that removes the folder leaves none for the next round, so it is made again here.
    // When it is still there the call fails, and that is fine.
    CreateDirectoryW(origin.c_str(), nullptr);
    const std::wstring original = Quarantine(L"Файл ü.exe", bytes, L"W32/Restore");
    jail.Unload();
    jail.Show();
    ASSERT_EQ(jail.LvJail.count(), 1);
    const std::wstring quarantined = QuarantinePath(0);
    if (c.before == Before::OtherFileThere || c.before == Before::OtherFileHeld) WriteFileBytes(original, "other");
    // Shares nothing, so "Restore" cannot replace the file even after a Yes. The handle stays open
    // across the click.
    HANDLE held = c.before == Before::OtherFileHeld
                      ? CreateFileW(original.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr)
                      : INVALID_HANDLE_VALUE;
    if (c.before == Before::FolderRemoved) delmo::testing::RemoveTree(origin);
    if (c.before == Before::ContainerCorrupted) {
      const std::string whole = ReadFileBytes(quarantined);
      // Cutting 40 bytes off the end leaves the header whole, so the file is still listed, but its
      // content no longer has the promised length and the restore has to fail.
      WriteFileBytes(quarantined, whole.substr(0, whole.size() - 40));
      // Without this second listing the row would describe the file before the damage, and the
      // command could stop because the file had changed instead of reaching the broken content.
      jail.LoadQuarantineList(engine::gQuarantineDir);  // damaged as listed
    }
    // Read after the damage, so "kept whole" means unchanged by the click and not equal to what
    // the engine first wrote.
    const std::string quarantineBytes = ReadFileBytes(quarantined);

    delmo::testing::ScriptedPrompts prompts;
    prompts.boxes = c.answers;
    {
      const Holding holding(c.copy, quarantined);
      ASSERT_TRUE(holding.made()) << "the file was not held (immutable files need root)";
      Click(jail.Command4);
    }
    // Closed before the checks, because the open shares nothing and would also refuse the test's
    // own read of the file.
    if (held != INVALID_HANDLE_VALUE) CloseHandle(held);

    std::vector<std::wstring> messages = c.messages;
    for (std::wstring& m : messages)
      if (m == kOverwriteOriginal) m = Overwrite(original);
    EXPECT_EQ(prompts.Texts(), messages);
    for (const auto& asked : prompts.asked) EXPECT_EQ(asked.title, L"DELMO");
    // Covers both directions: the bytes must be back when a restore is expected, and must not be
    // when it is refused, where "other" or no file is found.
    EXPECT_EQ(ReadFileBytes(original) == bytes, c.restored);
    if (c.copyGone) {
      EXPECT_FALSE(engine::FileExists(quarantined));
      EXPECT_EQ(jail.LvJail.count(), 0);
    } else {
      EXPECT_EQ(ReadFileBytes(quarantined), quarantineBytes) << "the quarantined copy is kept whole";
      EXPECT_EQ(jail.LvJail.count(), 1);
    }
    // Refused cases leave the quarantine file, successful ones the original. Both are removed so
    // that the next round lists exactly one file again.
    engine::ForceDeleteFile(quarantined);
    engine::ForceDeleteFile(original);
  }
}

// "Restore To.." asks before it replaces a file in the chosen folder, as "Restore" does.
TEST_F(JailTest, RestoreToPutsTheFileIntoTheChosenFolderAskingBeforeItReplaces) {
  struct Case {
    const char* what;
    bool fileThere;
    std::deque<int> answers;
    bool restored;
  };
  const Case cases[] = {
      {"no file there", false, {}, true},
      {"a file there, Yes", true, {IDYES}, true},
      {"a file there, No", true, {IDNO}, false},
  };
  const std::string bytes = Content(500, 'r');
  const std::wstring chosen = tmp / L"chosen";
  CreateDirectoryW(chosen.c_str(), nullptr);
  const std::wstring target = chosen + L"\\gamma.dll";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::wstring original = Quarantine(L"gamma.dll", bytes, L"W32/Gamma");
    if (c.fileThere) WriteFileBytes(target, "older");
    jail.Unload();
    jail.Show();
    const std::wstring quarantined = QuarantinePath(0);
    const std::string quarantineBytes = ReadFileBytes(quarantined);

    delmo::testing::ScriptedPrompts prompts;
    prompts.boxes = c.answers;
    delmo::testing::ScriptedFolderBrowser browser;
    browser.answers = {chosen};
    Click(jail.Command2);

    EXPECT_EQ(browser.shown.size(), 1u);
    // Built in the order the prompts must come: the question first, if a file is there, then the
    // success message. After a No nothing more is said.
    std::vector<std::wstring> messages;
    if (c.fileThere) messages.push_back(Overwrite(target));
    if (c.restored) messages.push_back(kRestored);
    EXPECT_EQ(prompts.Texts(), messages);
    for (const auto& asked : prompts.asked) EXPECT_EQ(asked.title, L"DELMO");
    EXPECT_EQ(ReadFileBytes(target), c.restored ? bytes : std::string("older"));
    if (c.restored) {
      EXPECT_FALSE(engine::FileExists(quarantined));
    } else {
      EXPECT_EQ(ReadFileBytes(quarantined), quarantineBytes) << "the quarantine file stays whole";
    }
    EXPECT_EQ(jail.LvJail.count(), c.restored ? 0 : 1);
    // The file must go only to the chosen folder, never back to its old place as well.
    EXPECT_FALSE(engine::FileExists(original));
    // The window remembers the chosen folder, also when the question was answered with No.
    EXPECT_EQ(jail.RestoreFolder, chosen);
    EmptyTheFolder();
    engine::ForceDeleteFile(target);
  }
}

// Between the listing and a command the file under a row's quarantine name can change: the
// listed file deleted from outside and its name taken by the next quarantined file, or another
// file put in its place with the same header. The command then acts on nothing.
TEST_F(JailTest, CommandsActOnlyOnTheFileTheRowListed) {
  enum class Command { Restore, RestoreTo, Delete, DeleteAll };
  // Nothing is the control round: it shows that each command does act when the file is unchanged,
  // so the refusals in the other rounds mean something.
  enum class Since { Nothing, NameTakenByTheNextQuarantine, SameHeaderPutInItsPlace };
  struct Act {
    const char* what;
    Command command;
    std::wstring done;  // what the command says when it acted ("" for nothing)
  };
  const Act acts[] = {{"Restore", Command::Restore, kRestored},
                      {"Restore To..", Command::RestoreTo, kRestored},
                      {"Delete", Command::Delete, L""},
                      {"Delete All", Command::DeleteAll, kCleaned}};
  const std::string document = Content(700, 'd'), worm = Content(900, 'w');
  const std::wstring chosen = tmp / L"chosen";
  ASSERT_TRUE(CreateDirectoryW(chosen.c_str(), nullptr));
  for (const Act& act : acts) {
    for (Since since : {Since::Nothing, Since::NameTakenByTheNextQuarantine, Since::SameHeaderPutInItsPlace}) {
      SCOPED_TRACE(::testing::Message() << act.what << ", change " << static_cast<int>(since));
      const std::wstring original = Quarantine(L"report.doc", document, L"W32/Doc");
      jail.Unload();
      jail.Show();
      ASSERT_EQ(jail.LvJail.count(), 1);
      const std::wstring quarantined = QuarantinePath(0);
      if (since == Since::NameTakenByTheNextQuarantine) {
        // Deleting from outside frees the name, and the next quarantined file takes it. The row
        // still shows report.doc while the file under that name now holds worm.exe.
        ASSERT_TRUE(DeleteFileW(quarantined.c_str()));
        Quarantine(L"worm.exe", worm, L"W32/Worm");
        ASSERT_TRUE(engine::FileExists(quarantined)) << "the next quarantine took the freed name";
      }
      if (since == Since::SameHeaderPutInItsPlace) {
        const std::wstring swap = tmp / L"swap.qen";
        // Same original path, same detection name and same length: the first 700 of worm's 900
        // bytes replace the 700 of document. A check of the header's fields alone would take it
        // for the listed file.
        ASSERT_TRUE(WriteQuarantineFile(swap, original, worm.substr(0, document.size()), u"W32/Doc"));
        // Built elsewhere and moved over the old name, so a different file takes the place and the
        // listed one is not rewritten.
        ASSERT_TRUE(MoveFileExW(swap.c_str(), quarantined.c_str(), MOVEFILE_REPLACE_EXISTING));
      }
      const std::string atTheName = ReadFileBytes(quarantined);

      delmo::testing::ScriptedPrompts prompts;
      delmo::testing::ScriptedFolderBrowser browser;
      browser.answers = {chosen};
      // The order follows the Command enum, which is used as the index: Restore is Command4,
      // Restore To.. is Command2, Delete is Command3 and Delete All is Command1. A new command
      // needs its button at the same position.
      tkbutton* buttons[] = {&jail.Command4, &jail.Command2, &jail.Command3, &jail.Command1};
      Click(*buttons[static_cast<int>(act.command)]);

      const bool changed = since != Since::Nothing;
      std::vector<std::wstring> messages;
      if (changed) messages.push_back(kChanged);
      if (!changed && !act.done.empty()) messages.push_back(act.done);
      EXPECT_EQ(prompts.Texts(), messages);
      for (const auto& asked : prompts.asked) EXPECT_EQ(asked.title, L"DELMO");
      // For the two delete commands this is the original path, which must stay empty, since
      // deleting has no business writing anything there.
      const std::wstring target = act.command == Command::RestoreTo ? chosen + L"\\report.doc" : original;
      const bool restores = act.command == Command::Restore || act.command == Command::RestoreTo;
      if (changed || !restores) {
        EXPECT_FALSE(engine::FileExists(target)) << "nothing written";
      } else {
        EXPECT_EQ(ReadFileBytes(target), document);
      }
      if (changed) {
        EXPECT_EQ(ReadFileBytes(quarantined), atTheName) << "the file now at the name stays whole";
        EXPECT_EQ(jail.LvJail.count(), 1) << "listed again";
        // The count check above does not stop the test when it fails, so the row is read only if
        // there is one.
        if (jail.LvJail.count() == 1) {
          EXPECT_EQ(jail.LvJail.ItemText(0), since == Since::NameTakenByTheNextQuarantine ? L"W32/Worm" : L"W32/Doc");
        }
      } else {
        EXPECT_FALSE(engine::FileExists(quarantined));
        EXPECT_EQ(jail.LvJail.count(), 0);
      }
      EmptyTheFolder();
      engine::ForceDeleteFile(target);
    }
  }
}

// "Restore" writes only into the folder its row shows: a stored path that climbs out of it
// through "." or ".." parts is refused (a quarantine file the program never wrote can hold
// one), whether a file of that name is there or not.
TEST_F(JailTest, RestoreRefusesAStoredPathWithDotParts) {
  const std::wstring victim = tmp / L"victim";
  ASSERT_TRUE(CreateDirectoryW(victim.c_str(), nullptr));
  const std::wstring pictures = origin + L"\\pictures";
  ASSERT_TRUE(CreateDirectoryW(pictures.c_str(), nullptr));
  // A path whose shown start is the user's folder, its climb past what the column shows.
  std::wstring longClimb = pictures;
  while (longClimb.size() < 260) longClimb += L"\\.";
  // From origin\pictures the two ".." parts lead to origin and then to the temporary folder, and
  // from there into victim. The "\." parts before them change nothing but push the climb beyond
  // 260 characters.
  longClimb += L"\\..\\..\\victim\\evil.dll";
  const std::wstring evil = victim + L"\\evil.dll";
  struct Case {
    const char* what;
    std::wstring stored;
    // Kept apart from the stored text, so the test looks for a written file where the path would
    // really end up and not where it seems to point.
    std::wstring leads;  // where Win32 reads the path
    bool fileThere;      // a file of that name is there
    bool restored;
  };
  // A "." part is refused even though it stays inside origin, and forward slashes count as
  // separators just like backslashes. The two plain paths show that the check does not block
  // ordinary restores.
  const Case cases[] = {
      {"a plain path", origin + L"\\plain.dll", origin + L"\\plain.dll", false, true},
      {"a plain path, a file there", origin + L"\\plain.dll", origin + L"\\plain.dll", true, true},
      {".. parts", pictures + L"\\..\\..\\victim\\evil.dll", evil, false, false},
      {".. parts, a file there", pictures + L"\\..\\..\\victim\\evil.dll", evil, true, false},
      {"a . part", origin + L"\\.\\dot.dll", origin + L"\\dot.dll", false, false},
      {".. between slashes", pictures + L"/../../victim/evil.dll", evil, false, false},
      {"a long climb", longClimb, evil, false, false},
  };
  const std::string bytes = Content(300, 'v');
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.fileThere) {
      ASSERT_TRUE(WriteFileBytes(c.leads, "the user's"));
    }
    const std::wstring quarantined = engine::gQuarantineDir + L"\\planted.qen";
    ASSERT_TRUE(WriteQuarantineFile(quarantined, c.stored, bytes, u"W32/Planted"));
    jail.Unload();
    jail.Show();
    ASSERT_EQ(jail.LvJail.count(), 1);

    delmo::testing::ScriptedPrompts prompts;
    // A Yes is ready in each case, so if a refused path got as far as the overwrite question, the
    // restore would go ahead and the checks below would fail.
    prompts.boxes = {IDYES};
    Click(jail.Command4);

    std::vector<std::wstring> messages;
    if (c.fileThere && c.restored) messages.push_back(Overwrite(c.stored));
    messages.push_back(c.restored ? kRestored : kDotParts);
    EXPECT_EQ(prompts.Texts(), messages);
    if (c.restored) {
      EXPECT_EQ(ReadFileBytes(c.leads), bytes);
      EXPECT_FALSE(engine::FileExists(quarantined));
    } else {
      // The state must be as before: no new file where there was none, and a file that was there
      // still in place, with its bytes compared next.
      EXPECT_EQ(engine::FileExists(c.leads), c.fileThere) << "nothing written where the path leads";
      if (c.fileThere) {
        EXPECT_EQ(ReadFileBytes(c.leads), "the user's");
      }
      EXPECT_TRUE(engine::FileExists(quarantined));
      EXPECT_EQ(jail.LvJail.count(), 1);
    }
    EmptyTheFolder();
    engine::ForceDeleteFile(c.leads);
  }
}

// The original's folder, or one above it, made a link since the quarantine: "Restore" names
// the folder it now reaches and writes through it only on Yes.
TEST_F(JailTest, RestoreAsksBeforeWritingThroughAFolderThatIsNowALink) {
  const std::wstring elsewhere = tmp / L"elsewhere";
  ASSERT_TRUE(CreateDirectoryW(elsewhere.c_str(), nullptr));
  ASSERT_TRUE(CreateDirectoryW((elsewhere + L"\\deeper").c_str(), nullptr));
  enum class Folder { Real, Link, LinkAbove };
  struct Case {
    const char* what;
    Folder folder;
    std::deque<int> answers;
    bool restored;
  };
  const Case cases[] = {
      {"a real folder", Folder::Real, {}, true},
      {"now a link, No", Folder::Link, {IDNO}, false},
      {"now a link, Yes", Folder::Link, {IDYES}, true},
      {"a link above it, No", Folder::LinkAbove, {IDNO}, false},
      {"a link above it, Yes", Folder::LinkAbove, {IDYES}, true},
  };
  const std::string bytes = Content(800, 'l');
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::wstring downloads = origin + L"\\Downloads";
    // For LinkAbove the file lies one level deeper than the folder that becomes the link, so
    // looking at the last folder alone would not reveal it.
    const std::wstring folder = c.folder == Folder::LinkAbove ? downloads + L"\\deeper" : downloads;
    ASSERT_TRUE(CreateDirectoryW(downloads.c_str(), nullptr));
    // Only makes something new for LinkAbove. In the other cases the folder is the one created on
    // the line above and the call fails without harm.
    CreateDirectoryW(folder.c_str(), nullptr);
    const std::wstring original = folder + L"\\setup.exe";
    ASSERT_TRUE(WriteFileBytes(original, bytes));
    // The quarantine has to happen while the folder is still real. Only then is the folder removed
    // and a link put under its name, so the stored path stays the same and leads somewhere else.
    ASSERT_TRUE(engine::QuarantineFile(original, engine::gQuarantineDir, L"W32/Setup"));
    const std::wstring reachedFolder =
        c.folder == Folder::Real ? folder : c.folder == Folder::Link ? elsewhere : elsewhere + L"\\deeper";
    if (c.folder != Folder::Real) {
      ASSERT_TRUE(delmo::testing::RemoveTree(downloads));
      ASSERT_TRUE(delmo::testing::MakeUnixLink(downloads, elsewhere));
    }
    jail.Unload();
    jail.Show();
    ASSERT_EQ(jail.LvJail.count(), 1);
    const std::wstring quarantined = QuarantinePath(0);

    delmo::testing::ScriptedPrompts prompts;
    prompts.boxes = c.answers;
    Click(jail.Command4);

    std::vector<std::wstring> messages;
    if (c.folder != Folder::Real)
      messages.push_back(folder + L" now leads to " + reachedFolder + L" through a link. Do you want to restore there?");
    if (c.restored) messages.push_back(kRestored);
    EXPECT_EQ(prompts.Texts(), messages);
    for (const auto& asked : prompts.asked) EXPECT_EQ(asked.title, L"DELMO");
    const std::wstring written = reachedFolder + L"\\setup.exe";
    // When the answer was No, no file may have come through the link, so the read is compared with
    // an empty string.
    EXPECT_EQ(ReadFileBytes(written), c.restored ? bytes : std::string());
    EXPECT_EQ(engine::FileExists(quarantined), !c.restored);
    engine::ForceDeleteFile(written);
    EmptyTheFolder();
    if (c.folder != Folder::Real) {  // Win32 cannot remove a Unix link
      ASSERT_TRUE(delmo::testing::StartUnixProgram(L"Z:\\bin\\rm", {delmo::testing::UnixPathOf(downloads)}));
      ASSERT_TRUE(delmo::testing::WaitUntil(
          [&] { return GetFileAttributesW(downloads.c_str()) == INVALID_FILE_ATTRIBUTES; }));
    } else {
      ASSERT_TRUE(delmo::testing::RemoveTree(downloads));
    }
  }
}

// Quarantine files under names the program never makes (a device name, a trailing dot) are
// checked, restored and deleted as themselves.
TEST_F(JailTest, FilesUnderNamesTheProgramNeverMakesAreActedOnAsThemselves) {
  const std::string bytes = Content(200, 'n');
  const std::wstring original = origin + L"\\named.exe";
  for (const wchar_t* name : {L"con.qen", L"dot.qen."}) {
    for (bool restore : {true, false}) {
      SCOPED_TRACE(::testing::Message() << (restore ? "Restore " : "Delete ") << name);
      // Through an ordinary path Win32 would drop the trailing dot and could take "con" for the
      // device. The verbatim form reaches the file under exactly this name, and the test needs it
      // for writing, checking and removing alike.
      const std::wstring path = delmo::testing::Verbatim(engine::gQuarantineDir + L"\\" + name);
      ASSERT_TRUE(WriteQuarantineFile(path, original, bytes, u"W32/Named"));
      jail.Unload();
      jail.Show();
      ASSERT_EQ(jail.LvJail.count(), 1);

      delmo::testing::ScriptedPrompts prompts;
      Click(restore ? jail.Command4 : jail.Command3);

      EXPECT_EQ(prompts.Texts(), restore ? std::vector<std::wstring>{kRestored} : std::vector<std::wstring>{});
      EXPECT_EQ(GetFileAttributesW(path.c_str()), INVALID_FILE_ATTRIBUTES);
      EXPECT_EQ(jail.LvJail.count(), 0);
      EXPECT_EQ(ReadFileBytes(original), restore ? bytes : std::string());
      engine::ForceDeleteFile(original);
      // Clears up if the command left the file, so a failure in one round does not add a row to
      // the next.
      DeleteFileW(path.c_str());
    }
  }
}

TEST_F(JailTest, RestoreToAFolderThatIsGoneChangesNothing) {
  Quarantine(L"delta.dll", Content(64, 'd'), L"W32/Delta");
  const std::wstring chosen = tmp / L"vanishing";
  CreateDirectoryW(chosen.c_str(), nullptr);
  jail.Show();
  const std::wstring quarantined = QuarantinePath(0);

  delmo::testing::ScriptedPrompts prompts;
  delmo::testing::ScriptedFolderBrowser browser;
  browser.answers = {chosen};
  // Runs once the choice is made, so the folder was valid when picked and is gone before the
  // window writes to it.
  browser.on_choice = [](const std::wstring& folder) { delmo::testing::RemoveTree(folder); };
  Click(jail.Command2);

  // Here nothing is said at all, neither a failure nor a success. The quarantine file and its row
  // are what must remain.
  EXPECT_TRUE(prompts.asked.empty());
  EXPECT_TRUE(engine::FileExists(quarantined));
  EXPECT_EQ(jail.LvJail.count(), 1);
}

TEST_F(JailTest, DeleteActsOnTheSelectedRowOrTheFirst) {
  struct Case {
    const char* what;
    int rows;
    int selected;  // -1: none
    int removed;
  };
  // With no selection the first row is the one to go, hence removed is 0 for selected -1. Row 297
  // of 300 makes sure that a selection far below the visible rows is found as well.
  for (const Case& c : {Case{"none selected", 2, -1, 0}, Case{"second selected", 2, 1, 1},
                        Case{"a row far down selected", 300, 297, 297}}) {
    SCOPED_TRACE(c.what);
    Entries(c.rows);
    jail.Unload();
    jail.Show();
    ASSERT_EQ(jail.LvJail.count(), c.rows);
    // Clears any selection first, so that "none selected" really is none.
    jail.LvJail.ItemSelected(-1, false);
    if (c.selected >= 0) jail.LvJail.ItemSelected(c.selected, true);
    // Both texts are read before the click, since the rows below move up once one is gone.
    const std::wstring gone = QuarantinePath(c.removed);
    const std::wstring goneOriginal = jail.LvJail.SubItemText(c.removed, 1);

    delmo::testing::ScriptedPrompts prompts;
    Click(jail.Command3);

    EXPECT_TRUE(prompts.asked.empty()) << "Delete asks nothing";
    EXPECT_FALSE(engine::FileExists(gone));
    EXPECT_EQ(jail.LvJail.count(), c.rows - 1);
    EXPECT_EQ(RowOf(goneOriginal), -1);
    // Each row that is left must still have its file. If the window removed one row but deleted
    // another row's file, this would show it.
    for (int32_t i = 0; i < jail.LvJail.count(); ++i) EXPECT_TRUE(engine::FileExists(QuarantinePath(i)));
    EmptyTheFolder();
  }
}

// What stays after Delete All or Delete when a file cannot go, and what the window then says.
TEST_F(JailTest, DeletesSayWhatCouldNotBeDeleted) {
  enum class Command { DeleteAll, Delete };
  struct Case {
    const char* what;
    Command command;
    Hold hold;  // of the second row's file
    std::vector<std::wstring> messages;
    std::vector<int> rowsAfter;  // the rows (as listed before) listed again after
  };
  // A file held sharing nothing stays on disk but cannot be read, so it drops off the new listing:
  // after Delete, rows 0 and 2 are left although three files exist. One that shares reading, or is
  // immutable, is listed again.
  const Case cases[] = {
      {"Delete All, every file goes", Command::DeleteAll, Hold::None, {kCleaned}, {}},
      // A file nobody may read is not listed again either, but it is counted.
      {"Delete All, one held sharing nothing", Command::DeleteAll, Hold::ByChildSharingNothing, {kOneOfThreeStays}, {}},
      {"Delete All, one held sharing reading", Command::DeleteAll, Hold::ByChildSharingRead, {kOneOfThreeStays}, {1}},
      {"Delete All, one immutable", Command::DeleteAll, Hold::Immutable, {kOneOfThreeStays}, {1}},
      {"Delete, the file goes", Command::Delete, Hold::None, {}, {0, 2}},
      {"Delete, held sharing nothing", Command::Delete, Hold::ByChildSharingNothing, {kNotDeleted}, {0, 2}},
      {"Delete, held sharing reading", Command::Delete, Hold::ByChildSharingRead, {kNotDeleted}, {0, 1, 2}},
      {"Delete, immutable", Command::Delete, Hold::Immutable, {kNotDeleted}, {0, 1, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Entries(3);
    jail.Unload();
    jail.Show();
    ASSERT_EQ(jail.LvJail.count(), 3);
    std::vector<std::wstring> originals, files;
    for (int32_t i = 0; i < 3; ++i) {
      originals.push_back(jail.LvJail.SubItemText(i, 1));
      files.push_back(QuarantinePath(i));
    }
    // Taken before the hold begins, as a file held sharing nothing could not be read by the test
    // either.
    const std::string heldBytes = ReadFileBytes(files[1]);
    jail.LvJail.ItemSelected(1, true);

    delmo::testing::ScriptedPrompts prompts;
    {
      const Holding holding(c.hold, files[1]);
      ASSERT_TRUE(holding.made()) << "the file was not held (immutable files need root)";
      Click(c.command == Command::DeleteAll ? jail.Command1 : jail.Command3);
      EXPECT_EQ(prompts.Texts(), c.messages);
      // Checked while the file is still held, as the expected rows describe what the window can
      // read in that state.
      EXPECT_EQ(jail.LvJail.count(), static_cast<long>(c.rowsAfter.size()));
      for (int row : c.rowsAfter) EXPECT_GE(RowOf(originals[row]), 0) << "row " << row << " listed again";
      EXPECT_EQ(jail.Caption(), QuarantineCaption(static_cast<long>(c.rowsAfter.size())));
    }
    for (const auto& asked : prompts.asked) EXPECT_EQ(asked.title, L"DELMO");
    const bool kept = c.hold != Hold::None;
    EXPECT_EQ(engine::FileExists(files[1]), kept);
    if (kept) {
      EXPECT_EQ(ReadFileBytes(files[1]), heldBytes) << "a file that stays stays whole";
    }
    // One file that cannot go must not stop Delete All from removing the others, while Delete may
    // touch only the selected second row.
    EXPECT_EQ(engine::FileExists(files[0]), c.command == Command::Delete);
    EmptyTheFolder();
  }
}

// Delete All takes the messages that wait (the window repaints and answers), and meanwhile its
// caption counts down the files still there.
TEST_F(JailTest, DeleteAllAnswersAndCountsDownAsItGoes) {
  constexpr int kRows = 300;
  Entries(kRows);
  jail.Show();
  ASSERT_EQ(jail.LvJail.count(), kRows);
  std::vector<std::wstring> files;
  for (int32_t i = 0; i < kRows; ++i) files.push_back(QuarantinePath(i));
  // Stays -1 if the probe never runs, which the check for more than 0 left files then reports.
  long stillThere = -1;
  std::wstring caption;
  PostedProbe probe([&] {
    stillThere = static_cast<long>(std::count_if(files.begin(), files.end(), [](const std::wstring& f) {
      return engine::FileExists(f);
    }));
    caption = jail.Caption();
    // A delete answers messages while the file system unlinks: taken inside the first one, the
    // count has not been told yet.
    if (stillThere >= kRows - 1) probe.PostAgain();
  });

  delmo::testing::ScriptedPrompts prompts;
  // Posted before the click, so the message is already waiting when Delete All starts and is taken
  // as soon as that command pumps.
  ASSERT_TRUE(probe.Post());
  Click(jail.Command1);

  ASSERT_TRUE(probe.taken());
  EXPECT_GT(stillThere, 0) << "no message was taken until every file was deleted";
  // The count is told a few times a second: at most that long behind.
  bool countedDown = false;
  // The caption may lag behind the disk, but it must have moved. With 120 files left, any count
  // from 120 to 299 is accepted; 300, the caption before the command, is not.
  for (long n = stillThere; n < kRows; ++n) countedDown = countedDown || caption == QuarantineCaption(n);
  EXPECT_TRUE(countedDown) << ::testing::PrintToString(caption) << " with " << stillThere << " files left";
  EXPECT_EQ(prompts.Texts(), std::vector<std::wstring>{kCleaned});
  EXPECT_EQ(jail.LvJail.count(), 0);
  EXPECT_EQ(jail.Caption(), L"Quarantines : 0 file(s)");
}

TEST_F(JailTest, DeleteAllKeepsTheMarkerAndWhatIsNoQuarantineFile) {
  Quarantine(L"one.exe", Content(20, '1'), L"One");
  Quarantine(L"two.exe", Content(30, '2'), L"Two");
  const std::wstring junk = engine::gQuarantineDir + L"\\junk.bin";
  WriteFileBytes(junk, "junk");
  jail.Show();
  ASSERT_EQ(jail.LvJail.count(), 2);

  delmo::testing::ScriptedPrompts prompts;
  Click(jail.Command1);

  EXPECT_EQ(prompts.Texts(), std::vector<std::wstring>{L"All Virus Cleaned !"});
  EXPECT_EQ(jail.Caption(), L"Quarantines : 0 file(s)");
  // The two are the marker and the junk file; the next checks name them.
  EXPECT_EQ(engine::ListFolderFiles(engine::gQuarantineDir).size(), 2u);
  EXPECT_TRUE(engine::FileExists(engine::gQuarantineDir + L"\\Quarantine.txt"));
  EXPECT_TRUE(engine::FileExists(junk));
}

TEST_F(JailTest, ACommandClickedWhileTheListingRunsIsIgnored) {
  Quarantine(L"one.exe", Content(20, '1'), L"One");
  // Files that will not be listed still have to be looked at, so 400 of them make the listing long
  // enough to yield at least once while it runs.
  for (int i = 0; i < 400; ++i) WriteFileBytes(engine::gQuarantineDir + L"\\junk" + std::to_wstring(i), "junk");
  jail.Show();
  ASSERT_EQ(jail.LvJail.count(), 1);
  const std::wstring quarantined = QuarantinePath(0);

  // Posted, not sent: the click waits in the queue and reaches the button only if the listing
  // pumps messages.
  PostMessageW(jail.Command3.hwnd, BM_CLICK, 0, 0);  // Delete, arriving during the listing's yields
  jail.LoadQuarantineList(engine::gQuarantineDir);

  MSG pending{};
  // Proves that the click was really delivered during the listing. If it were still queued, the
  // checks below would pass without having tested anything. PM_NOREMOVE only looks and takes
  // nothing out.
  EXPECT_FALSE(PeekMessageW(&pending, jail.Command3.hwnd, BM_CLICK, BM_CLICK, PM_NOREMOVE))
      << "the listing did not yield";
  EXPECT_TRUE(engine::FileExists(quarantined));
  EXPECT_EQ(jail.LvJail.count(), 1);
}

TEST_F(JailTest, TheListHasItsFourColumns) {
  jail.Show();
  struct Column {
    const wchar_t* caption;
    int32_t width;
    int32_t alignment;  // 0 left, 1 right, 2 centre
  };
  // Added centred, left, centred, left; a list view keeps its first column left-aligned.
  const Column columns[] = {
      {L"Virus Name", 130, 0}, {L"Original Path", 300, 0}, {L"Size", 100, 2}, {L"In Quarantine", 100, 0}};
  ASSERT_EQ(jail.LvJail.ColumnCount(), 4);
  for (int32_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(jail.LvJail.GetColumnText(i), columns[i].caption);
    EXPECT_EQ(jail.LvJail.ColumnWidth(i), columns[i].width);
    EXPECT_EQ(jail.LvJail.ColumnAlign(i), columns[i].alignment);
  }
}

TEST_F(JailTest, ExitHidesAndReleasesTheMainButtonButTheTitleBarCloseDoesNot) {
  int released = 0;
  // Captures a local of this test by reference; TearDown takes the handler away again.
  jail.Exited = [&] { ++released; };
  jail.Show();
  // The title bar's close only hides the window: it can be shown again afterwards, and Exited must
  // not have been called. The Exit button below hides it in the same way but calls Exited exactly
  // once.
  SendMessageW(jail.hwnd, WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindowVisible(jail.hwnd));
  EXPECT_EQ(released, 0);
  jail.Show();
  Click(jail.Command5);
  EXPECT_FALSE(IsWindowVisible(jail.hwnd));
  EXPECT_EQ(released, 1);
}

// A heuristic hit fixed from a result list lands in the window, and Restore brings it back.
TEST_F(JailTest, AFileTheFixerQuarantinedIsListedAndRestoredWhole) {
  const std::string bytes = Content(4096, 'f');
  const std::wstring original = origin + L"\\suspect.vbs";
  ASSERT_TRUE(WriteFileBytes(original, bytes));
  controls::ucHyperListNG results;  // a result list's store: four columns
  for (int32_t c = 0; c < 4; ++c) results.ColumnAdd(c, L"", 80);
  results.InitList(0, 3);
  results.ItemAdd(0, engine::testing::ScannedKey(original), L"VBS.Heur", 3, 3);
  results.SubItemsAdd(0, 1, original);
  results.SubItemsAdd(0, 2, L"4,096 B");
  results.SubItemsAdd(0, 3, L"Not-Deleted");
  // The fixer works on checked rows, so without this the file would not be touched.
  results.Checked(0, true);
  {
    // A block of its own, so the prompts scripted for the fixer are gone before the window's
    // prompts are set up below.
    delmo::testing::ScriptedPrompts reports;
    const FixCounts counts = FixCheckedItems(results, FixMode::Main, FixerView{});
    ASSERT_EQ(counts.fixed, 1) << counts.ran << counts.failed << results.Checked(0) << results.ItemIcon(0) << ::testing::PrintToString(results.SubItemText(0, 3)) << results.count();
  }
  ASSERT_FALSE(engine::FileExists(original));

  jail.Show();
  ASSERT_EQ(jail.LvJail.count(), 1);
  // The name shown is the one from the result row, so it has travelled through the fixer into the
  // quarantine file and back out of it.
  EXPECT_EQ(jail.LvJail.ItemText(0), L"VBS.Heur");
  EXPECT_EQ(jail.LvJail.SubItemText(0, 1), original);
  delmo::testing::ScriptedPrompts prompts;
  Click(jail.Command4);
  EXPECT_EQ(prompts.Texts(), std::vector<std::wstring>{kRestored});
  EXPECT_EQ(ReadFileBytes(original), bytes);
  EXPECT_EQ(jail.LvJail.count(), 0);
}

TEST_F(JailTest, RendersItsRows) {
  Quarantine(L"alpha.exe", Content(1234, 'a'), L"W32/Alpha");
  Quarantine(L"Вирус.exe", Content(99, 'b'), L"Trojan.Beta");
  jail.Show();
  // The rows have to be painted before the picture is taken, so waiting messages are handled
  // first.
  delmo::testing::PumpUntilIdle();
  const auto pixels = delmo::testing::CaptureClient(jail.hwnd);
  ASSERT_FALSE(pixels.empty());
  delmo::testing::SaveArtifact(pixels, L"jail_window");
  // The rows: dark text on the list's light background.
  RECT list{};
  GetWindowRect(jail.LvJail.hwnd, &list);
  // Turns the list's screen rectangle into client coordinates of the window, which the captured
  // picture uses. The 2 makes it convert both corners.
  MapWindowPoints(nullptr, jail.hwnd, reinterpret_cast<POINT*>(&list), 2);
  int dark = 0, light = 0, all = 0;
  // Looks at a band from 24 to 60 pixels below the list's top, past the column headers and across
  // the first rows, with 4 pixels left out at each side for the border. Each pixel seen adds to
  // all; should the band be empty, light stays 0 and the check fails instead of passing unnoticed.
  for (int y = list.top + 24; y < list.top + 60 && y < pixels.height; ++y)
    for (int x = list.left + 4; x < list.right - 4 && x < pixels.width; ++x, ++all) {
      const COLORREF c = pixels.at(x, y);
      if (GetRValue(c) < 90 && GetGValue(c) < 90 && GetBValue(c) < 90) ++dark;
      if (GetRValue(c) > 200 && GetGValue(c) > 200 && GetBValue(c) > 200) ++light;
    }
  // More than half of the band must be background, and over 50 pixels dark enough to be text. An
  // all-black or a blank list fails one of the two, while the exact font and colours do not
  // matter.
  EXPECT_GT(light, all / 2);
  EXPECT_GT(dark, 50);
}

}  // namespace
}  // namespace delmo::app
