#include "app/frm_option.h"

#include <array>

#include "app/shell_launch.h"
#include "engine/core/settings_file.h"
#include "engine/file_helpers.h"
#include "forms/prompts.h"
#include "system/autostart.h"
#include "system/registry.h"
#include "system/shell_verb.h"
#include "system/registry_scan.h"

namespace delmo::app {

namespace {
using engine::ScanOption;
// The stored boxes in file order.
constexpr std::array<ScanOption, engine::kStoredBoxCount> kStored{
    ScanOption::ck1, ScanOption::ck2, ScanOption::ck3,  ScanOption::ck4,   ScanOption::ck5,
    ScanOption::ck6, ScanOption::ckPE, ScanOption::ckMul, ScanOption::ckHer, ScanOption::Check1};
// Their values as designed, in the same order.
constexpr engine::StoredBoxes kDesign{1, 0, 1, 0, 1, 0, 1, 0, 1, 1};

// The two boxes that act when they change, and the names the user is told them by.
constexpr wchar_t kRunAtStartup[] = L"Run at Startup";
constexpr wchar_t kContextMenu[] = L"Context Menu (Scan With DELMO)";

// The Run value holds a command: something starts under the program's name at logon.
bool AutoStartSet() { return !sys::GetRegString(HKEY_LOCAL_MACHINE, sys::kRunKey, sys::kRunValue).empty(); }
}  // namespace

frmOption::frmOption() : Form(L"Options", 430, 380, WS_POPUP | WS_CAPTION | WS_SYSMENU) {}

forms::CheckBox& frmOption::Box(ScanOption option) {
  switch (option) {
    case ScanOption::ck1: return ck1;
    case ScanOption::ck2: return ck2;
    case ScanOption::ck3: return ck3;
    case ScanOption::ck4: return ck4;
    case ScanOption::ck5: return ck5;
    case ScanOption::ck6: return ck6;
    case ScanOption::ckPE: return ckPE;
    case ScanOption::ckMul: return ckMul;
    case ScanOption::ckHer: return ckHer;
    case ScanOption::Check1: return Check1;
    case ScanOption::Check2: break;
  }
  return Check2;
}

int frmOption::Option(ScanOption option) {
  LoadForm();
  return Box(option).Value();
}

void frmOption::CreateControls() {
  fraScan.Create(hwnd, 10, 8, 404, 232, L"Scan Option");
  // The first nine stored boxes, in file order.
  const wchar_t* const captions[] = {
      L"Filter file (by pass file with certain extensions)",
      L"Auto Fix/Delete after Found (registry, virus, attribute)",
      L"DELMO Heuristic to detect malware",
      L"Scan service, process, start-up and module",
      L"Scan registry values",
      L"Enable detect hidden object",
      L"Scan PE File(s)",
      L"Scan file Multimedia (mp3,mpg,avi,3gp,etc)",
      L"Scan use Heuristic VBS",
  };
  int y = 22;
  for (std::size_t k = 0; k < std::size(captions); ++k) {
    Box(kStored[k]).Create(fraScan.hwnd, 12, y, 380, 20, captions[k], kDesign[k]);
    y += 23;
  }
  ckMul.SetEnabled(false);  // shown, never changed by the user

  fraOther.Create(hwnd, 10, 246, 404, 72);
  Check1.Create(fraOther.hwnd, 12, 14, 380, 20, kRunAtStartup, kDesign[9]);
  lblScanWith.Create(fraOther.hwnd, 12, 40, 70, 20, L"Scan With");
  // The box starts from whether the Explorer verb is there; set before its handler exists, so
  // nothing is written at start-up.
  Check2.Create(fraOther.hwnd, 84, 38, 300, 20, kContextMenu,
                sys::ShellScanMenuExists() ? 1 : 0);
  cmdOK.Create(hwnd, 324, 324, 90, 26, L"OK");
  lastOk_ = kDesign;

  // A change the registry refuses puts the box back to what is set there, and says so.
  Check1.Click = [this] {
    if (settingBack_) return;
    const bool done = Check1.Value() == 1 ? sys::EnableAutoStart() : sys::DisableAutoStart();
    if (!done) SetBack(Check1, AutoStartSet(), kRunAtStartup);
  };
  Check2.Click = [this] {
    if (settingBack_) return;
    const bool done = Check2.Value() == 1 ? sys::AddShellScanMenu() : sys::RemoveShellScanMenu();
    if (!done) SetBack(Check2, sys::ShellScanMenuExists(), kContextMenu);
  };
  cmdOK.Click = [this] {
    lastOk_ = StoredValues();  // what a later close goes back to, even when the save fails
    SaveConfig(SettingsPath());
    Hide();
  };
  // Closing cancels: the stored values come back and the dialog stays loaded, so the scanners
  // never fall back to design values.
  QueryUnload = [this](int) {
    CancelClose();
    return true;
  };
}

void frmOption::CancelClose() {
  // What was ticked since the last OK goes: the values of that OK come back (or of the start,
  // before any OK), whether or not its save worked.
  SetStoredValues(lastOk_);
  Hide();
  if (Cancelled) Cancelled();
}

engine::StoredBoxes frmOption::StoredValues() {
  engine::StoredBoxes values{};
  for (std::size_t k = 0; k < kStored.size(); ++k) values[k] = Box(kStored[k]).Value();
  return values;
}

void frmOption::SetStoredValues(const engine::StoredBoxes& values) {
  for (std::size_t k = 0; k < kStored.size(); ++k) Box(kStored[k]).SetValue(values[k]);
}

void frmOption::LoadConfig(const std::wstring& path) {
  LoadForm();
  if (const auto stored = engine::DecodeSettings(engine::ReadFileText(path, false))) SetStoredValues(*stored);
  lastOk_ = StoredValues();
}

void frmOption::SetBack(forms::CheckBox& box, bool set, std::wstring_view caption) {
  settingBack_ = true;
  box.SetValue(set ? 1 : 0);
  settingBack_ = false;
  forms::MsgBox(hwnd, OptionNotChangedText(caption), MB_ICONEXCLAMATION, L"DELMO");
}

void frmOption::SaveConfig(const std::wstring& path) {
  const engine::StoredBoxes values = StoredValues();
  // A read-only or hidden file is replaced as well (the save always cleared its attributes);
  // a failed save keeps the stored file as it was and says so, since the user's OK would
  // otherwise look like success.
  const DWORD attributes = GetFileAttributesW(path.c_str());
  const bool stored_file = attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
  if (stored_file) engine::ClearFileAttributes(path);
  if (engine::WriteFileViaTemp(path, engine::EncodeSettings(values))) return;
  if (stored_file) SetFileAttributesW(path.c_str(), attributes);
  forms::MsgBox(hwnd, SettingsNotSavedText(path), MB_ICONEXCLAMATION, L"DELMO");
}

std::wstring SettingsNotSavedText(const std::wstring& path) {
  return L"The settings could not be saved : " + path;
}

std::wstring OptionNotChangedText(std::wstring_view option) {
  return L"The change could not be made : " + std::wstring(option);
}

void frmOption::DragWindow(int button) {
  if (button != 1) return;
  ReleaseCapture();
  SendMessageW(hwnd, WM_NCLBUTTONDOWN, HTCAPTION, 0);
}

void frmOption::OpenDonationPage() { shell().OpenPage(hwnd, kDonationPage); }
void frmOption::OpenSamplePage() { shell().OpenPage(hwnd, kSamplePage); }

std::wstring SettingsPath() { return engine::WindowsFolder() + L"\\DELMO.ini"; }

void LoadOptions(const std::wstring& path) { forms::Instance<frmOption>().LoadConfig(path); }

}  // namespace delmo::app
