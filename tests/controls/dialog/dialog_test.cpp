// The common-dialog control: filter and result rules as tables, the real folder browser driven
// from its own callback, a virtual folder, the file dialog through a fake and for real (cancel),
// flags, persistence and size.
#include <gtest/gtest.h>
#include <windows.h>
#include <cderr.h>
#include <objbase.h>
#include <shlobj.h>

#include <memory>
#include <string>
#include <vector>

#include "controls/dialog/dialog_backend.h"
#include "controls/dialog/dialog_rules.h"
#include "controls/dialog/uni_dialog.h"
#include "controls/shared/bag_values.h"
#include "forms/property_bag.h"
#include "forms/window_text.h"
#include "tests/controls/shared/shown_form.h"
#include "tests/support/temp_dir.h"  // RemoveTree

namespace delmo::controls {
namespace {

using namespace std::string_literals;

TEST(DialogRules, Filters) {
  // The s suffix matters: a plain wide literal would end at its first NUL when turned into a
  // std::wstring and the lists would be cut short.
  const struct {
    std::wstring host, stored, read_back;
  } cases[] = {
      {L"Text|*.txt", L"Text\0*.txt\0"s, L"Text|*.txt|"},
      {L"a|", L"a\0"s, L"a|"},  // a bar at the end gives a single NUL
      {L"All|*.*|Exe|*.exe", L"All\0*.*\0Exe\0*.exe\0"s, L"All|*.*|Exe|*.exe|"},
      {L"", L"", L""},          // empty stays empty: the dialog gets no filter
  };
  for (const auto& c : cases) {
    EXPECT_EQ(StoreFileFilter(c.host), c.stored) << c.host;
    // Reading back is not an exact inverse. The NUL that ends the stored list comes back as a bar,
    // so "Text|*.txt" returns as "Text|*.txt|".
    EXPECT_EQ(NulsToBars(StoreFileFilter(c.host)), c.read_back) << c.host;
  }
  // BarsToNuls by itself just swaps the characters; the NUL at the end is added by
  // StoreFileFilter.
  EXPECT_EQ(BarsToNuls(L"x|y"), L"x\0y"s);
}

TEST(DialogRules, OpenResults) {
  // In the first two rows the offset is 8, yet the character before it differs: "\" when the
  // buffer holds one full path, NUL when it holds a folder followed by names. The drive root has
  // its NUL at index 3, so its names begin at 4.
  const struct {
    std::wstring buffer;
    unsigned offset;
    std::wstring joined;
  } cases[] = {
      {L"C:\\Data\\one.txt\0\0"s, 8, L"C:\\Data\\one.txt"},
      {L"C:\\Data\0a.txt\0b.txt\0\0"s, 8, L"C:\\Data\\a.txt|C:\\Data\\b.txt"},
      {L"C:\\\0a\0b\0\0"s, 4, L"C:\\a|C:\\b"},                // the root keeps one "\"
      {L"C:\\xb\0b\0c\0\0"s, 6, L"C:\\xb\\b|C:\\xb\\c"},     // a suffix test gave "C:\xb"
      {L"\0\0"s, 0, L""},
      {L"C:\\no-terminator.txt"s, 3, L"C:\\no-terminator.txt"},
      {L"C:\\d\0x"s, 5, L"C:\\d\\x"},                       // the names run to the buffer's end
  };
  for (const auto& c : cases) EXPECT_EQ(JoinPaths(SplitOpenResult(c.buffer, c.offset)), c.joined) << c.joined;
}

// Drives the real browser: once it is up (after the control's own callback chose the start
// folder) it records what it shows and posts the answer. With wait_for set, the answer waits
// until the tree has really selected that folder: Wine's tree now and then drops a selection
// made while it is still filling, so the test repeats it every half second, ten times at most.
class DrivenBrowser : public DialogBackend {
 public:
  // The shell's callbacks are static functions, so they find the object through self_. That allows
  // one DrivenBrowser at a time.
  explicit DrivenBrowser(UINT answer) : answer_(answer) { self_ = this; }
  // Unregisters itself, so that no pointer to a destroyed browser stays with DialogBackend.
  ~DrivenBrowser() override { Set(nullptr); }
  std::wstring shown_message;
  std::wstring wait_for;
  UINT flags = 0;

  // Puts Hook in front of the control's own callback, keeping that callback and its data for Hook
  // to pass on. The flags are noted as the control set them.
  PIDLIST_ABSOLUTE BrowseForFolder(BROWSEINFOW& info) override {
    inner_ = info.lpfn;
    inner_data_ = info.lParam;
    flags = info.ulFlags;
    info.lpfn = Hook;
    return SHBrowseForFolderW(&info);
  }

 private:
  static int CALLBACK Hook(HWND dialog, UINT msg, LPARAM lp, LPARAM) {
    // The control's callback goes first, so the start folder is already chosen when the test acts,
    // and its result is what the dialog gets back from Hook.
    const int r = self_->inner_ ? self_->inner_(dialog, msg, lp, self_->inner_data_) : 0;
    if (msg == BFFM_INITIALIZED) {
      // Runs to its end before the answer is posted, so shown_message is filled while the dialog
      // still exists.
      EnumChildWindows(dialog, FindMessage, 0);
      if (self_->wait_for.empty()) {
        // Posted and not sent: the dialog is still inside its initialisation callback and handles
        // the button once that has returned.
        PostMessageW(dialog, WM_COMMAND, self_->answer_, 0);
      } else {
        self_->tries_ = 0;
        SetTimer(dialog, kAnswerTimer, 500, Retry);
      }
    }
    // lp is the item list of the new selection. An item with no file system path makes the
    // conversion fail, and the wait goes on.
    if (msg == BFFM_SELCHANGED && !self_->wait_for.empty()) {
      wchar_t path[MAX_PATH * 2] = {};
      if (SHGetPathFromIDListW(reinterpret_cast<PCIDLIST_ABSOLUTE>(lp), path) && self_->wait_for == path) {
        // Called directly with the arguments of a timer procedure; just the window is used.
        Answer(dialog, 0, kAnswerTimer, 0);
      }
    }
    return r;
  }
  static void CALLBACK Retry(HWND dialog, UINT, UINT_PTR, DWORD) {
    // Ticks 1 to 40 repeat the selection and the next one answers regardless, so a folder the tree
    // refuses to select cannot keep the modal dialog open for good.
    if (++self_->tries_ > 40) return Answer(dialog, 0, kAnswerTimer, 0);  // the bound: 20 s
    // TRUE says that the last argument is a path string and not an item list. A selection that
    // takes effect comes back as BFFM_SELCHANGED, and Hook then answers.
    SendMessageW(dialog, BFFM_SETSELECTIONW, TRUE, reinterpret_cast<LPARAM>(self_->wait_for.c_str()));
  }
  static void CALLBACK Answer(HWND dialog, UINT, UINT_PTR, DWORD) {
    // Stopped before the answer is posted, so that no later tick moves the selection while the
    // dialog is closing.
    KillTimer(dialog, kAnswerTimer);
    // WM_COMMAND with IDOK or IDCANCEL has the effect of pressing that button.
    PostMessageW(dialog, WM_COMMAND, self_->answer_, 0);
  }
  static constexpr UINT_PTR kAnswerTimer = 1;
  int tries_ = 0;
  // Recognises the message line by the word "path", so a test that checks shown_message needs a
  // FolderMessage containing it. Returning TRUE continues through all children, and the last match
  // is kept.
  static BOOL CALLBACK FindMessage(HWND child, LPARAM) {
    const std::wstring text = forms::WindowText(child);
    if (text.find(L"path") != std::wstring::npos) self_->shown_message = text;
    return TRUE;
  }
  static inline DrivenBrowser* self_ = nullptr;
  UINT answer_;
  BFFCALLBACK inner_{};
  LPARAM inner_data_{};
};

class DialogControl : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr)));
    ASSERT_TRUE(dialog.Create(shown.form.hwnd));
    // An empty bag loads the read defaults, FileFlags 0x280004 and FolderFlags 323, which tests
    // below rely on.
    dialog.ReadProperties(forms::PropertyBag{});
    dialog.FolderCancel = [this](int t) { log.push_back(L"FolderCancel(" + std::to_wstring(t) + L")"); };
    dialog.FolderSelect = [this](const std::wstring& p) {
      log.push_back(L"FolderSelect(" + p + L")");
      // Records the property as a handler sees it during the event. FolderPath is already new at
      // that moment, while fileName in the OpenFile handler is still the old one.
      path_in_handler = dialog.FolderPath();
    };
    dialog.OpenCancel = [this](int t) { log.push_back(L"OpenCancel(" + std::to_wstring(t) + L")"); };
    dialog.OpenFile = [this](const std::wstring& f) {
      log.push_back(L"OpenFile(" + f + L")");
      name_in_handler = dialog.fileName();
    };
  }
  void TearDown() override {
    // The fakes are locals of the test body and, apart from DrivenBrowser, do not unregister
    // themselves, so the pointer is dropped here before the next test.
    DialogBackend::Set(nullptr);
    OleUninitialize();
  }
  // Declared before the control so that it is destroyed after it: the form's window is the parent
  // of dialog's.
  testing::ShownForm shown;
  UniDialog dialog;
  std::vector<std::wstring> log;
  std::wstring path_in_handler, name_in_handler;
};

// Under Wine the browser's tree cannot open the profile's Temp folder, so the chosen folder
// lies at the drive's root.
struct RootFolder {
  // The process id keeps test runs going on at the same time out of each other's folder.
  std::wstring path = L"C:\\delmo-browse-" + std::to_wstring(GetCurrentProcessId());
  RootFolder() { CreateDirectoryW(path.c_str(), nullptr); }
  ~RootFolder() { testing::RemoveTree(path); }
};

TEST_F(DialogControl, BrowserChoosesTheUnicodeStartFolder) {
  RootFolder temp;
  // Cyrillic, Japanese and an emoji that takes two UTF-16 units: no single ANSI code page could
  // carry this name through.
  const std::wstring folder = temp.path + L"\\\u041f\u0430\u043f\u043a\u0430 \u65e5\u672c \U0001F600";
  ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
  DrivenBrowser browser(IDOK);
  // Has to be set before ShowFolder, because Hook decides on initialisation whether to answer at
  // once or to wait.
  browser.wait_for = folder;
  DialogBackend::Set(&browser);
  dialog.FolderFlags(323);
  dialog.FolderMessage(L"Select a path : ");
  dialog.FolderPath(folder);
  EXPECT_TRUE(dialog.ShowFolder());
  EXPECT_EQ(log, std::vector<std::wstring>{L"FolderSelect(" + folder + L")"});
  EXPECT_EQ(path_in_handler, folder) << "the handler already reads the new FolderPath";
  EXPECT_EQ(dialog.FolderPath(), folder);
  EXPECT_EQ(browser.flags, 323u);
  EXPECT_EQ(browser.shown_message, L"Select a path : ");

  // An argument wins over FolderPath.
  log.clear();
  // FolderPath still holds the subfolder from the first run, so getting the parent back shows that
  // the argument was used.
  std::wstring other = temp.path;
  browser.wait_for = other;
  EXPECT_TRUE(dialog.ShowFolder(&other));
  EXPECT_EQ(dialog.FolderPath(), temp.path);
}

TEST_F(DialogControl, BrowserCancelKeepsFolderPath) {
  // wait_for stays empty, so the cancel is posted as soon as the dialog is initialised.
  DrivenBrowser browser(IDCANCEL);
  DialogBackend::Set(&browser);
  dialog.FolderPath(L"C:\\windows");
  EXPECT_FALSE(dialog.ShowFolder());
  EXPECT_EQ(log, std::vector<std::wstring>{L"FolderCancel(0)"});
  EXPECT_EQ(dialog.FolderPath(), L"C:\\windows");
}

// The user did choose something, but it cannot be expressed as a path. The control reports this as
// FolderCancel(1), against 0 for a plain cancel, and keeps the old FolderPath.
TEST_F(DialogControl, AVirtualFolderHasNoPath) {
  struct Computer : DialogBackend {
    PIDLIST_ABSOLUTE BrowseForFolder(BROWSEINFOW&) override {
      PIDLIST_ABSOLUTE item = nullptr;
      // The item list comes from the shell's allocator, as one returned by SHBrowseForFolderW
      // does, so the control can treat both alike.
      SHGetSpecialFolderLocation(nullptr, CSIDL_DRIVES, &item);
      return item;
    }
  } computer;
  DialogBackend::Set(&computer);
  dialog.FolderPath(L"C:\\before");
  EXPECT_FALSE(dialog.ShowFolder());
  EXPECT_EQ(log, std::vector<std::wstring>{L"FolderCancel(1)"});
  EXPECT_EQ(dialog.FolderPath(), L"C:\\before");
}

// A file dialog that answers with a fixed buffer, or fails with an error code.
struct FakeOpen : DialogBackend {
  std::wstring answer;
  WORD offset = 0;
  DWORD error = 0;
  OPENFILENAMEW seen{};
  bool OpenFileName(OPENFILENAMEW& r) override {
    // Copies the record before it is filled in, so the test sees the request and not the answer.
    // The pointers in it still refer to the control's buffers.
    seen = r;
    // An empty answer stands for a dialog that was cancelled or failed; error then tells which.
    if (answer.empty()) return false;
    // Copies by length and not up to a NUL, since the answer has NULs between its names.
    std::copy(answer.begin(), answer.end(), r.lpstrFile);
    r.nFileOffset = offset;
    return true;
  }
  DWORD ExtendedError() override { return error; }
};

TEST_F(DialogControl, OpenSplitsAMultipleChoiceAndRaisesOncePerFile) {
  FakeOpen fake;
  fake.answer = L"C:\\Data\0a.txt\0b.txt\0\0"s;
  // "C:\Data" takes 7 characters and its NUL the eighth, so the first name starts at index 8.
  fake.offset = 8;
  DialogBackend::Set(&fake);
  dialog.fileName(L"previous");
  dialog.MultiSelect(true);
  dialog.FileFilter(L"Text|*.txt");
  // Goes in as the proposed name and comes back holding the joined result.
  std::wstring proposed = L"start.txt";
  EXPECT_TRUE(dialog.ShowOpen(&proposed));
  EXPECT_EQ(log, (std::vector<std::wstring>{L"OpenFile(C:\\Data\\a.txt)", L"OpenFile(C:\\Data\\b.txt)"}));
  EXPECT_EQ(name_in_handler, L"previous") << "fileName changes after the events";
  EXPECT_EQ(proposed, L"C:\\Data\\a.txt|C:\\Data\\b.txt");
  EXPECT_EQ(dialog.fileName(), proposed);
  // The record as the dialog saw it.
  EXPECT_EQ(fake.seen.lStructSize, OPENFILENAME_SIZE_VERSION_400W);
  EXPECT_EQ(fake.seen.hwndOwner, shown.form.hwnd);
  // 0x280004 is the read default: long names 0x200000, explorer style 0x80000 and hide read-only
  // 0x4. MultiSelect adds 0x200.
  EXPECT_EQ(fake.seen.Flags, 0x280004u | OFN_ALLOWMULTISELECT);
  // The buffer grows with the proposed name: "start.txt" has 9 characters.
  EXPECT_EQ(fake.seen.nMaxFile, 65535u + 9u);
  // The stored filter has 11 characters including its last NUL. The twelfth is the extra NUL that
  // ends the whole list for the dialog.
  EXPECT_EQ(std::wstring(fake.seen.lpstrFilter, 12), L"Text\0*.txt\0\0"s);
  EXPECT_EQ(fake.seen.lpstrCustomFilter, nullptr);
  EXPECT_EQ(fake.seen.lpstrFileTitle, nullptr);
}

TEST_F(DialogControl, OpenFailureRaisesOpenCancelWithTheDialogError) {
  // Zero is what the dialog library reports when the user simply cancels; the other is a real
  // failure. Both arrive through the same event, told apart by its argument.
  const DWORD errors[] = {0, FNERR_BUFFERTOOSMALL};
  for (DWORD error : errors) {
    FakeOpen fake;
    fake.error = error;
    DialogBackend::Set(&fake);
    log.clear();
    dialog.fileName(L"kept");
    EXPECT_FALSE(dialog.ShowOpen());
    EXPECT_EQ(log, std::vector<std::wstring>{L"OpenCancel(" + std::to_wstring(error) + L")"});
    EXPECT_EQ(dialog.fileName(), L"kept");
  }
}

// Cancels the real file dialog from a timer once it is up.
BOOL CALLBACK CancelIfDialog(HWND w, LPARAM) {
  wchar_t cls[16] = {};
  GetClassNameW(w, cls, 16);
  // "#32770" is the window class of dialogs. The visibility test leaves a dialog that is still
  // being set up for a later tick.
  if (std::wstring(cls) == L"#32770" && IsWindowVisible(w)) PostMessageW(w, WM_COMMAND, IDCANCEL, 0);
  return TRUE;
}
// Looks at this thread's windows alone, so dialogs of other programs are left in peace.
void CALLBACK CancelOpenDialog(HWND, UINT, UINT_PTR, DWORD) { EnumThreadWindows(GetCurrentThreadId(), CancelIfDialog, 0); }

TEST_F(DialogControl, RealOpenDialogCancelled) {
  // ShowOpen blocks, so the cancel has to come from a timer served by the dialog's own message
  // loop. It repeats every 300 ms, which covers a dialog that is slow to appear. With no window
  // the system picks the id, needed again for KillTimer.
  const UINT_PTR timer = SetTimer(nullptr, 0, 300, CancelOpenDialog);
  dialog.FileFilter(L"Text|*.txt|All|*.*");
  EXPECT_FALSE(dialog.ShowOpen());
  KillTimer(nullptr, timer);
  EXPECT_EQ(log, std::vector<std::wstring>{L"OpenCancel(0)"});
}

TEST_F(DialogControl, FlagPropertiesAreTheirBits) {
  // Getter and setter share one name, and the types of these members select the right overload in
  // the table. word names the flag word the bit belongs to.
  struct Flag {
    bool (UniDialog::*get)() const;
    void (UniDialog::*set)(bool);
    std::int32_t (UniDialog::*word)() const;
    std::uint32_t bit;
  };
  const Flag flags[] = {
      {&UniDialog::ReadOnly, &UniDialog::ReadOnly, &UniDialog::FileFlags, 0x1},
      {&UniDialog::SavePromptOverwrite, &UniDialog::SavePromptOverwrite, &UniDialog::FileFlags, 0x2},
      {&UniDialog::HideReadOnly, &UniDialog::HideReadOnly, &UniDialog::FileFlags, 0x4},
      {&UniDialog::NoChangeDir, &UniDialog::NoChangeDir, &UniDialog::FileFlags, 0x8},
      {&UniDialog::HelpButton, &UniDialog::HelpButton, &UniDialog::FileFlags, 0x10},
      {&UniDialog::AllowInvalidChars, &UniDialog::AllowInvalidChars, &UniDialog::FileFlags, 0x100},
      {&UniDialog::MultiSelect, &UniDialog::MultiSelect, &UniDialog::FileFlags, 0x200},
      {&UniDialog::ExtensionDifferent, &UniDialog::ExtensionDifferent, &UniDialog::FileFlags, 0x400},
      {&UniDialog::PathMustExist, &UniDialog::PathMustExist, &UniDialog::FileFlags, 0x800},
      {&UniDialog::FileMustExist, &UniDialog::FileMustExist, &UniDialog::FileFlags, 0x1000},
      {&UniDialog::CreatePrompt, &UniDialog::CreatePrompt, &UniDialog::FileFlags, 0x2000},
      {&UniDialog::IgnoreShareErrors, &UniDialog::IgnoreShareErrors, &UniDialog::FileFlags, 0x4000},
      {&UniDialog::NoReadOnlyFiles, &UniDialog::NoReadOnlyFiles, &UniDialog::FileFlags, 0x8000},
      {&UniDialog::ExplorerStyle, &UniDialog::ExplorerStyle, &UniDialog::FileFlags, 0x80000},
      {&UniDialog::NoDereferenceLinks, &UniDialog::NoDereferenceLinks, &UniDialog::FileFlags, 0x100000},
      {&UniDialog::LongFilenames, &UniDialog::LongFilenames, &UniDialog::FileFlags, 0x200000},
      {&UniDialog::FolderFileSystemOnly, &UniDialog::FolderFileSystemOnly, &UniDialog::FolderFlags, 0x1},
      {&UniDialog::FolderShowEditBox, &UniDialog::FolderShowEditBox, &UniDialog::FolderFlags, 0x20},
      {&UniDialog::FolderShowFiles, &UniDialog::FolderShowFiles, &UniDialog::FolderFlags, 0x4000},
      {&UniDialog::FolderShowShareable, &UniDialog::FolderShowShareable, &UniDialog::FolderFlags, 0x8000},
  };
  for (const Flag& f : flags) {
    // A bit none of the listed flags uses. It has to survive both setting and clearing, which
    // shows that a property changes its own bit and does not rewrite the word.
    dialog.FileFlags(0x40000000);
    dialog.FolderFlags(0x40000000);
    (dialog.*f.set)(true);
    EXPECT_EQ(static_cast<std::uint32_t>((dialog.*f.word)()), 0x40000000u | f.bit) << f.bit;
    EXPECT_TRUE((dialog.*f.get)());
    (dialog.*f.set)(false);
    EXPECT_EQ(static_cast<std::uint32_t>((dialog.*f.word)()), 0x40000000u) << f.bit;
  }
  dialog.FolderFlags(0);
  EXPECT_TRUE(dialog.FolderShowNewButton()) << "inverted: true while 0x200 is clear";
  dialog.FolderShowNewButton(false);
  EXPECT_EQ(dialog.FolderFlags(), 0x200);
  EXPECT_FALSE(dialog.ShowColor());
  EXPECT_FALSE(dialog.ShowFont());
  EXPECT_FALSE(dialog.ShowHelp());
  EXPECT_FALSE(dialog.ShowPrinter());
  EXPECT_FALSE(dialog.ShowSave());
}

TEST_F(DialogControl, PropertyBagKeepsEveryUnicodeCharacter) {
  EXPECT_EQ(dialog.FileFlags(), 0x280004) << "read default";
  EXPECT_EQ(dialog.FolderFlags(), 323);
  EXPECT_EQ(dialog.FileFilter(), L"");
  EXPECT_EQ(dialog.FolderMessage(), L"");
  const std::wstring text = L"\u0422\u0435\u043a\u0441\u0442 \u65e5\u672c \U0001F600";
  dialog.FileFilter(text + L"|*.txt");
  dialog.FileCustomFilter(text);
  dialog.FileDefaultExtension(text);
  dialog.FileOpenTitle(text);
  dialog.FileSaveTitle(text);
  dialog.FolderMessage(text);
  dialog.FolderFlags(1);
  forms::PropertyBag bag;
  dialog.WriteProperties(bag);
  // Six texts, checked by key below, and the two flag words.
  EXPECT_EQ(bag.size(), 8u);
  for (const wchar_t* key : {L"FileCustomFilter", L"FileDefaultExtension", L"FileFilter", L"FileOpenTitle",
                             L"FileSaveTitle", L"FolderMessage"}) {
    const auto* v = bag.Find(key);
    ASSERT_NE(v, nullptr) << key;
    EXPECT_TRUE(std::holds_alternative<std::vector<std::uint8_t>>(*v)) << key;
  }
  // The text is stored as UTF-16 bytes, low byte first: U+0422 becomes 0x22, 0x04.
  EXPECT_EQ(std::get<std::vector<std::uint8_t>>(*bag.Find(L"FolderMessage"))[0], 0x22);  // U+0422 low byte
  UniDialog copy;
  ASSERT_TRUE(copy.Create(shown.form.hwnd));
  copy.ReadProperties(bag);
  EXPECT_EQ(copy.FileFilter(), text + L"|*.txt|");
  EXPECT_EQ(copy.FileCustomFilter(), text);
  EXPECT_EQ(copy.FileDefaultExtension(), text);
  EXPECT_EQ(copy.FileOpenTitle(), text);
  EXPECT_EQ(copy.FileSaveTitle(), text);
  EXPECT_EQ(copy.FolderMessage(), text);
  EXPECT_EQ(copy.FolderFlags(), 1);

  // Values of the wrong type or size must not get through: text where a number belongs, and 2^40,
  // which does not fit in 32 bits. copy held FolderFlags 1 before this, so 323 shows a return to
  // the default and not the old value kept.
  forms::PropertyBag bad;
  bad.WriteProperty(L"FileFlags", std::wstring(L"many"));
  bad.WriteProperty(L"FolderFlags", std::int64_t{1} << 40);
  // Five bytes make two characters, and the odd last byte is dropped.
  bad.WriteProperty(L"FolderMessage", std::vector<std::uint8_t>{'o', 0, 'k', 0, 0xFF});
  copy.ReadProperties(bad);
  EXPECT_EQ(copy.FileFlags(), 0x280004);
  EXPECT_EQ(copy.FolderFlags(), 323);
  EXPECT_EQ(copy.FolderMessage(), L"ok");
}

TEST_F(DialogControl, StaysHiddenAt480Twips) {
  EXPECT_FALSE(IsWindowVisible(dialog.hwnd));
  // Asks for 300 x 200, yet the control must keep its fixed size: 480 twips at 15 twips per pixel
  // are 32 pixels.
  dialog.Move(5, 5, 300, 200);
  RECT rc{};
  GetClientRect(dialog.hwnd, &rc);
  EXPECT_EQ(rc.right, 32);
  EXPECT_EQ(rc.bottom, 32);
  EXPECT_EQ(dialog.Width(), 480);
}

}  // namespace
}  // namespace delmo::controls
