// The options dialog: loading DELMO.ini into the boxes, OK, close = cancel, autostart and the
// Explorer verb box.
#include <gtest/gtest.h>
#include <shlwapi.h>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "engine/file_helpers.h"
#include "system/autostart.h"
#include "system/registry.h"
#include "system/shell_verb.h"
#include "tests/app/app_fixture.h"
#include "tests/engine/core/settings_bytes.h"
#include "tests/support/registry_redirect.h"
#include "tests/support/temp_dir.h"

namespace delmo::app::testing {
namespace {

using delmo::testing::ReadFileBytes;
using delmo::testing::WriteFileBytes;
using engine::testing::RandomBytesTicking;

const std::string kHeader = "DELMO Configuration\rDon't Change Anything Manually\r";

// Box values in file order, then Check2.
std::string Values(frmOption& o) {
  std::string s;
  for (forms::CheckBox* b : {&o.ck1, &o.ck2, &o.ck3, &o.ck4, &o.ck5, &o.ck6, &o.ckPE, &o.ckMul, &o.ckHer, &o.Check1})
    s.push_back(static_cast<char>('0' + b->Value()));
  return s;
}

void SetValues(frmOption& o, const std::string& digits) {
  int k = 0;
  for (forms::CheckBox* b : {&o.ck1, &o.ck2, &o.ck3, &o.ck4, &o.ck5, &o.ck6, &o.ckPE, &o.ckMul, &o.ckHer, &o.Check1})
    b->SetValue(digits[k++] - '0');
}

std::wstring RunValue() { return sys::GetRegString(HKEY_LOCAL_MACHINE, sys::kRunKey, sys::kRunValue); }
bool RunValueExists() {
  for (const auto& v : sys::EnumRegValues(HKEY_LOCAL_MACHINE, sys::kRunKey))
    if (v.name == sys::kRunValue) return true;
  return false;
}

constexpr char kDesign[] = "1010101011";

TEST(OptionsLoad, Table) {
  frmOption& o = Options();
  struct Case {
    const char* what;
    std::optional<std::string> file;  // nothing: no file
    const char* boxes;
  };
  const Case cases[] = {
      {"missing", std::nullopt, kDesign},
      {"empty", std::string(), kDesign},
      {"a grayed 2", kHeader + "1011101021", "1011101021"},
      {"the program's own file with a CR LF added", kHeader + "1011101011\r\n", "1011101011"},
      // A damaged file sets no box: automatic deletion stays off, and the Run value is not touched.
      {"short", std::string("12"), kDesign},
      {"a non-digit", kHeader + "1x11101011", kDesign},
      {"trailing junk", kHeader + "1111111111junk", kDesign},
      {"a megabyte of junk", std::string(1 << 20, 'z'), kDesign},
      {"random bytes with a 1 at the place of automatic deletion", RandomBytesTicking(2), kDesign},
      {"junk with a 0 at the place of Run at Startup", std::string("<html>not a settings file</html>0"), kDesign},
  };
  SHDeleteValueW(HKEY_LOCAL_MACHINE, sys::kRunKey, sys::kRunValue);
  for (const Case& c : cases) {
    SetValues(o, kDesign);
    DeleteFileW(SettingsPath().c_str());
    if (c.file) {
      ASSERT_TRUE(WriteFileBytes(SettingsPath(), *c.file));
    }
    LoadOptions(SettingsPath());
    EXPECT_EQ(Values(o), c.boxes) << c.what;
    if (std::string(c.boxes).back() == '1') {
      EXPECT_FALSE(RunValueExists()) << c.what;  // untouched
    }
  }
  SetValues(o, kDesign);
}

TEST(OptionsAutostart, StoredZeroEmptiesTheRunValueAndTickingWritesTheQuotedPath) {
  frmOption& o = Options();
  SetValues(o, kDesign);
  WriteFileBytes(SettingsPath(), kHeader + "1010101010");
  LoadOptions(SettingsPath());
  EXPECT_EQ(o.Check1.Value(), 0);
  EXPECT_TRUE(RunValueExists());
  EXPECT_EQ(RunValue(), L"");
  o.Check1.SetValue(1);
  const std::wstring quoted = RunValue();
  ASSERT_GE(quoted.size(), 2u);
  EXPECT_EQ(quoted.front(), L'"');
  EXPECT_EQ(quoted.back(), L'"');
  EXPECT_EQ(quoted, sys::AutoStartCommand());
  EXPECT_NE(quoted.find(L".exe"), std::wstring::npos);
}

TEST(OptionsDialog, OkWritesTheFileAndCloseRestoresTheStoredValues) {
  frmMain& m = Main();
  frmOption& o = Options();
  SetValues(o, kDesign);
  o.ck4.SetValue(1);
  SendMessageW(o.cmdOK.hwnd, BM_CLICK, 0, 0);
  EXPECT_EQ(ReadFileBytes(SettingsPath()), kHeader + "1011101011");
  EXPECT_FALSE(IsWindowVisible(o.hwnd));

  // Ticked, then the title bar's close: the stored values come back, the dialog stays loaded.
  o.Show();
  o.ck2.SetValue(1);
  o.ck4.SetValue(0);
  m.Command2.SetValue(true);
  o.Cancelled = [&m] { m.Command2.SetValue(false); };
  SendMessageW(o.hwnd, WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindowVisible(o.hwnd));
  EXPECT_TRUE(o.Loaded());
  EXPECT_EQ(Values(o), "1011101011");
  EXPECT_FALSE(m.Command2.Value());
  EXPECT_EQ(m.Surface().Option(engine::ScanOption::ck4), 1);  // the scanners see the stored value

  engine::ForceDeleteFile(SettingsPath());
  SetValues(o, kDesign);

  // Before any OK, with nothing stored or a damaged file at the start, the close brings back
  // the design values.
  for (const std::string& stored : {std::string("missing"), kHeader + "x0"}) {
    SCOPED_TRACE(stored);
    engine::ForceDeleteFile(SettingsPath());
    if (stored != "missing") {
      ASSERT_TRUE(WriteFileBytes(SettingsPath(), stored));
    }
    frmOption fresh;
    fresh.LoadConfig(SettingsPath());
    SetValues(fresh, "0202020200");
    SendMessageW(fresh.hwnd, WM_CLOSE, 0, 0);
    EXPECT_EQ(Values(fresh), kDesign);
  }
  engine::ForceDeleteFile(SettingsPath());
}

// Closing goes back to the values of the last OK, whether or not its save worked.
TEST(OptionsDialog, CloseGoesBackToTheLastOkEvenWhenItsSaveFailed) {
  frmOption& o = Options();
  for (const bool refused : {false, true}) {
    SCOPED_TRACE(refused ? "save refused: a folder in the settings file's place" : "saved");
    engine::ForceDeleteFile(SettingsPath());
    if (refused) {
      ASSERT_TRUE(CreateDirectoryW(SettingsPath().c_str(), nullptr));
    }
    SetValues(o, kDesign);
    o.Show();
    o.ck1.SetValue(0);  // "Filter file"
    o.ck5.SetValue(0);  // "Scan registry values"
    ClearRecords();
    SendMessageW(o.cmdOK.hwnd, BM_CLICK, 0, 0);
    EXPECT_EQ(Fakes().prompts.Count(SettingsNotSavedText(SettingsPath())), refused ? 1 : 0);

    o.Show();
    o.ck1.SetValue(1);
    o.ck2.SetValue(1);
    SendMessageW(o.hwnd, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindowVisible(o.hwnd));
    EXPECT_EQ(Values(o), "0010001011");
    if (refused) {
      EXPECT_TRUE(RemoveDirectoryW(SettingsPath().c_str()));
    }
  }
  engine::ForceDeleteFile(SettingsPath());
  ClearRecords();
  SetValues(o, kDesign);
}

// Files directly in a folder, by name.
std::vector<std::wstring> FileNames(const std::wstring& folder) {
  std::vector<std::wstring> names;
  for (const std::wstring& path : engine::ListFolderFiles(folder)) names.push_back(engine::GetFileName(path));
  return names;
}

TEST(OptionsDialog, AFailedSaveKeepsTheStoredSettingsAndSaysSo) {
  frmOption& o = Options();
  SetValues(o, kDesign);
  const std::string stored = kHeader + "0000000000";
  const std::string saved = kHeader + kDesign;
  constexpr DWORD kReadOnlyHidden = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN;
  struct Case {
    const char* what;
    std::function<HANDLE(const std::wstring& path)> prepare;  // returns a handle held during the save
    bool saves;
  };
  const Case cases[] = {
      {"a folder of that name in the way",
       [](const std::wstring& path) {
         CreateDirectoryW(path.c_str(), nullptr);
         WriteFileBytes(path + L"\\inside.txt", "kept");
         return INVALID_HANDLE_VALUE;
       },
       false},
      {"the stored file, read-only and hidden, opened without sharing",
       [&](const std::wstring& path) {
         WriteFileBytes(path, stored);
         SetFileAttributesW(path.c_str(), kReadOnlyHidden);
         return CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
       },
       false},
      {"a read-only hidden stored file is replaced, as ever",
       [&](const std::wstring& path) {
         WriteFileBytes(path, stored);
         SetFileAttributesW(path.c_str(), kReadOnlyHidden);
         return INVALID_HANDLE_VALUE;
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    delmo::testing::TempDir dir;
    const std::wstring path = dir / L"DELMO.ini";
    const HANDLE held = c.prepare(path);
    const bool was_folder = engine::FolderExists(path);
    ClearRecords();
    o.SaveConfig(path);
    if (held != INVALID_HANDLE_VALUE) CloseHandle(held);
    if (c.saves) {
      EXPECT_EQ(ReadFileBytes(path), saved);
      EXPECT_TRUE(Fakes().prompts.asked.empty());
    } else {
      if (was_folder) {
        EXPECT_EQ(ReadFileBytes(path + L"\\inside.txt"), "kept");
      } else {
        EXPECT_EQ(ReadFileBytes(path), stored);
        // The save cleared the attributes to replace the file; they come back with it (Wine
        // adds the archive bit to every file).
        EXPECT_EQ(GetFileAttributesW(path.c_str()) & ~FILE_ATTRIBUTE_ARCHIVE, kReadOnlyHidden);
      }
      ASSERT_EQ(Fakes().prompts.asked.size(), 1u);
      EXPECT_EQ(Fakes().prompts.asked[0].text, L"The settings could not be saved : " + path);
      EXPECT_EQ(Fakes().prompts.asked[0].title, L"DELMO");
    }
    // No half-written file is left beside it.
    EXPECT_EQ(FileNames(dir.path()), was_folder ? std::vector<std::wstring>{} : std::vector<std::wstring>{L"DELMO.ini"});
  }
  ClearRecords();
}

TEST(OptionsDialog, ContextMenuBoxFollowsTheVerbWithoutCallingIt) {
  Options();
  for (bool present : {false, true}) {
    if (present)
      ASSERT_TRUE(sys::AddShellScanMenu());
    else
      sys::RemoveShellScanMenu();
    frmOption dialog;  // a fresh dialog reads the verb when its boxes are made
    dialog.LoadForm();
    EXPECT_EQ(dialog.Check2.Value(), present ? 1 : 0);
    EXPECT_EQ(sys::ShellScanMenuExists(), present);  // nothing added or removed on creation
  }
  // Unticking removes it.
  frmOption dialog;
  dialog.LoadForm();
  dialog.Check2.SetValue(0);
  EXPECT_FALSE(sys::ShellScanMenuExists());
  EXPECT_EQ(dialog.ckMul.Enabled(), false);
}

// HKLM and HKCR as empty scratch keys in which the program's keys cannot be made: their first
// level is volatile, and a volatile key takes no lasting subkey.
class UncreatableKeys {
 public:
  UncreatableKeys() {
    for (const auto& [root, first] : {std::pair{HKEY_LOCAL_MACHINE, L"Software"}, std::pair{HKEY_CLASSES_ROOT, L"*"}}) {
      HKEY key = nullptr;
      made_ = made_ && RegCreateKeyExW(root, first, 0, nullptr, REG_OPTION_VOLATILE, KEY_ALL_ACCESS, nullptr, &key,
                                       nullptr) == ERROR_SUCCESS;
      if (key) RegCloseKey(key);
    }
  }
  bool made() const { return machine_.ok() && classes_.ok() && made_; }

 private:
  delmo::testing::RegistryRedirect machine_{HKEY_LOCAL_MACHINE}, classes_{HKEY_CLASSES_ROOT};
  bool made_ = true;
};

constexpr wchar_t kHeldCommand[] = L"*\\shell\\Scan With DELMO\\command\\held";

// A click on "Run at Startup" or the context-menu box that the registry refuses puts the box
// back to what is set there and says the change could not be made.
TEST(OptionsDialog, BoxThatCannotActGoesBackAndSaysSo) {
  frmOption& o = Options();
  struct Case {
    const char* what;
    forms::CheckBox frmOption::*box;
    int from;
    bool uncreatable;    // the keys cannot be made
    bool held_command;   // the verb's command key holds a key of someone else's
    int to;
    const wchar_t* told;  // the box's text, or nothing
  };
  const wchar_t* const run_refused = L"The change could not be made : Run at Startup";
  const wchar_t* const menu_refused = L"The change could not be made : Context Menu (Scan With DELMO)";
  const Case cases[] = {
      {"Run at Startup ticked", &frmOption::Check1, 0, false, false, 1, nullptr},
      {"Run at Startup ticked, the Run key cannot be made", &frmOption::Check1, 0, true, false, 0, run_refused},
      {"context menu ticked", &frmOption::Check2, 0, false, false, 1, nullptr},
      {"context menu ticked, its keys cannot be made", &frmOption::Check2, 0, true, false, 0, menu_refused},
      {"context menu unticked", &frmOption::Check2, 1, false, false, 0, nullptr},
      {"context menu unticked, its command key holding another key", &frmOption::Check2, 1, false, true, 1,
       menu_refused},
  };
  o.Show();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    forms::CheckBox& box = o.*c.box;
    box.SetValue(c.from);  // acts on the registry as it is
    if (c.held_command) {
      ASSERT_TRUE(sys::SetRegString(HKEY_CLASSES_ROOT, kHeldCommand, L"", L"not ours"));
    }
    std::optional<UncreatableKeys> refusing;
    if (c.uncreatable) {
      refusing.emplace();
      ASSERT_TRUE(refusing->made());
    }
    ClearRecords();
    SendMessageW(box.hwnd, BM_CLICK, 0, 0);
    EXPECT_EQ(box.Value(), c.to);
    // The box shows what the registry holds.
    const bool set = c.box == &frmOption::Check1 ? !RunValue().empty() : sys::ShellScanMenuExists();
    EXPECT_EQ(set, c.to == 1);
    std::vector<std::wstring> told;
    for (const Asked& asked : Fakes().prompts.asked) {
      told.push_back(asked.text);
      EXPECT_EQ(asked.title, L"DELMO");
      EXPECT_EQ(asked.flags, static_cast<UINT>(MB_ICONEXCLAMATION));
    }
    EXPECT_EQ(told, c.told ? std::vector<std::wstring>{c.told} : std::vector<std::wstring>{});
    refusing.reset();
    if (c.held_command) {
      ASSERT_TRUE(sys::DeleteRegKey(HKEY_CLASSES_ROOT, kHeldCommand));
    }
  }
  o.Hide();
  ClearRecords();
  o.Check1.SetValue(1);
  o.Check2.SetValue(0);
}

}  // namespace
}  // namespace delmo::app::testing
