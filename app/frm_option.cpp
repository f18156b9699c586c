#include "app/frm_option.h"

#include <array>

#include "app/shell_launch.h"
#include "engine/core/settings_file.h"
#include "engine/file_helpers.h"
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
  struct Row {
    forms::CheckBox* box;
    const wchar_t* caption;
    int value;
  };
  const Row scan[] = {
      {&ck1, L"Filter file (by pass file with certain extensions)", 1},
      {&ck2, L"Auto Fix/Delete after Found (registry, virus, attribute)", 0},
      {&ck3, L"DELMO Heuristic to detect malware", 1},
      {&ck4, L"Scan service, process, start-up and module", 0},
      {&ck5, L"Scan registry values", 1},
      {&ck6, L"Enable detect hidden object", 0},
      {&ckPE, L"Scan PE File(s)", 1},
      {&ckMul, L"Scan file Multimedia (mp3,mpg,avi,3gp,etc)", 0},
      {&ckHer, L"Scan use Heuristic VBS", 1},
  };
  int y = 22;
  for (const Row& r : scan) {
    r.box->Create(fraScan.hwnd, 12, y, 380, 20, r.caption, r.value);
    y += 23;
  }
  ckMul.SetEnabled(false);  // shown, never changed by the user

  fraOther.Create(hwnd, 10, 246, 404, 72);
  Check1.Create(fraOther.hwnd, 12, 14, 380, 20, L"Run at Startup", 1);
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
  LoadOptions(SettingsPath());
  Hide();
  if (Cancelled) Cancelled();
}

void frmOption::SaveConfig(const std::wstring& path) {
  engine::StoredBoxes values{};
  for (std::size_t k = 0; k < kStored.size(); ++k) values[k] = Box(kStored[k]).Value();
  if (engine::FileExists(path)) engine::ForceDeleteFile(path);
  engine::WriteBinaryFile(path, engine::EncodeSettings(values));
}

void frmOption::DragWindow(int button) {
  if (button != 1) return;
  ReleaseCapture();
  SendMessageW(hwnd, WM_NCLBUTTONDOWN, HTCAPTION, 0);
}

void frmOption::OpenDonationPage() { shell().OpenPage(hwnd, kDonationPage); }
void frmOption::OpenSamplePage() { shell().OpenPage(hwnd, kSamplePage); }

std::wstring SettingsPath() { return sys::WindowsFolderFromEnvironment() + L"\\DELMO.ini"; }

void LoadOptions(const std::wstring& path) {
  auto& dialog = forms::Instance<frmOption>();
  dialog.LoadForm();
  const engine::LoadedBoxes loaded = engine::DecodeSettings(engine::ReadFileText(path, false));
  for (std::size_t k = 0; k < kStored.size(); ++k)
    if (loaded[k]) dialog.Box(kStored[k]).SetValue(*loaded[k]);
}

}  // namespace delmo::app
