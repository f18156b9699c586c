#include "app/frm_option.h"

#include <array>
#include <optional>

#include "app/shell_launch.h"
#include "engine/core/settings_file.h"
#include "engine/file_helpers.h"
#include "forms/prompts.h"
#include "system/autostart.h"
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

// Sets the stored boxes from the settings file. A missing or damaged file sets nothing: the
// boxes keep their values, or take their design values when asked. The file itself is left
// for the next OK to replace.
void ApplySettingsFile(frmOption& dialog, const std::wstring& path, bool design_when_unset) {
  dialog.LoadForm();
  const std::optional<engine::StoredBoxes> stored = engine::DecodeSettings(engine::ReadFileText(path, false));
  if (!stored && !design_when_unset) return;
  const engine::StoredBoxes& values = stored ? *stored : kDesign;
  for (std::size_t k = 0; k < kStored.size(); ++k) dialog.Box(kStored[k]).SetValue(values[k]);
}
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
  Check1.Create(fraOther.hwnd, 12, 14, 380, 20, L"Run at Startup", kDesign[9]);
  lblScanWith.Create(fraOther.hwnd, 12, 40, 70, 20, L"Scan With");
  // The box starts from whether the Explorer verb is there; set before its handler exists, so
  // nothing is written at start-up.
  Check2.Create(fraOther.hwnd, 84, 38, 300, 20, L"Context Menu (Scan With DELMO)",
                sys::ShellScanMenuExists() ? 1 : 0);
  cmdOK.Create(hwnd, 324, 324, 90, 26, L"OK");

  Check1.Click = [this] {
    if (Check1.Value() == 1)
      sys::EnableAutoStart();
    else
      sys::DisableAutoStart();
  };
  Check2.Click = [this] {
    if (Check2.Value() == 1)
      sys::AddShellScanMenu();
    else
      sys::RemoveShellScanMenu();
  };
  cmdOK.Click = [this] {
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
  // What was ticked since the last OK goes: the stored settings come back, and where nothing is
  // stored, the design values.
  ApplySettingsFile(*this, SettingsPath(), true);
  Hide();
  if (Cancelled) Cancelled();
}

void frmOption::SaveConfig(const std::wstring& path) {
  engine::StoredBoxes values{};
  for (std::size_t k = 0; k < kStored.size(); ++k) values[k] = Box(kStored[k]).Value();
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

void frmOption::DragWindow(int button) {
  if (button != 1) return;
  ReleaseCapture();
  SendMessageW(hwnd, WM_NCLBUTTONDOWN, HTCAPTION, 0);
}

void frmOption::OpenDonationPage() { shell().OpenPage(hwnd, kDonationPage); }
void frmOption::OpenSamplePage() { shell().OpenPage(hwnd, kSamplePage); }

std::wstring SettingsPath() { return engine::WindowsFolder() + L"\\DELMO.ini"; }

void LoadOptions(const std::wstring& path) { ApplySettingsFile(forms::Instance<frmOption>(), path, false); }

}  // namespace delmo::app
