// Scan targets and the scan driver of the main window.
#include <shlobj.h>

#include "app/activity.h"
#include "app/frm_main.h"
#include "app/frm_option.h"
#include "app/scan_stages.h"
#include "engine/file_helpers.h"
#include "engine/scan.h"
#include "engine/scan_state.h"
#include "engine/signature_db.h"
#include "forms/prompts.h"
#include "forms/speaker.h"

namespace delmo::app {

namespace {
using engine::ScanOption;
constexpr wchar_t kAllFiles[] = L"\\*.*";
constexpr unsigned kStagePauseMs = 300;

// Folders are listed as folder + "\*.*"; a file target is its bare path.
bool IsFolderTarget(const std::wstring& row) {
  return row.size() >= 4 && row.compare(row.size() - 4, 4, kAllFiles) == 0;
}

int OptionValue(ScanOption o) { return forms::Instance<frmOption>().Option(o); }

// The end-of-scan box, with a line when no signature was there to check files against and the
// Not Read line when the scan met something it could not read.
std::wstring FinishedText() {
  std::wstring text = L"Scan Finished";
  if (engine::NoSignatureLoaded()) text += L"\r\n\r\nNo signature loaded : no file was checked against signatures";
  if (engine::FilesNotRead > 0) text += L"\r\n\r\n" + engine::NotReadText();
  return text;
}
}  // namespace

controls::ucHyperListNG& frmMain::ScanList() {
  MakePanel(xFrame);
  return lstScan;
}

void frmMain::FullScan() {
  auto& targets = ScanList();
  targets.ClearList();
  targets.ItemAdd(0, L"", engine::GetSpecialFolder(CSIDL_WINDOWS) + kAllFiles, 0, 0);
  ShowPanel(xFrame);
}

void frmMain::RemovableScan() {
  const std::wstring drives = engine::GetRemovableDriveList();
  if (drives == L" ") {
    forms::MsgBox(hwnd, L"Removable Drive is not available ! ", MB_ICONEXCLAMATION, L"DELMO");
    return;
  }
  ScanList().ClearList();
  AddScanPaths(drives);
  ShowPanel(xFrame);
}

void frmMain::CustomScan() {
  ScanList().ClearList();  // a cancelled picker leaves no target
  BrowseScanFolder();
}

void frmMain::BrowseScanFolder() {
  UniDialog1.FolderMessage(L"Select a path : ");
  UniDialog1.ShowFolder();  // a choice arrives through FolderSelect
}

void frmMain::FolderSelect(const std::wstring& path) {
  if (path.empty()) return;
  if (IsScanPathListed(path)) {
    forms::MsgBox(hwnd, L"Current path has been added !", MB_ICONEXCLAMATION, L"DELMO");
    return;
  }
  auto& targets = ScanList();
  targets.ClearList();
  targets.ItemAdd(static_cast<int32_t>(targets.count()), L"", path + kAllFiles, 0, 0);
  ShowPanel(xFrame);
}

int frmMain::AddScanPaths(const std::wstring& list) {
  auto& targets = ScanList();
  int elements = 0;
  std::size_t start = 0;
  for (;;) {
    const auto comma = list.find(L',', start);
    const std::wstring element = list.substr(start, comma == std::wstring::npos ? std::wstring::npos : comma - start);
    if (elements > 0 && !IsScanPathListed(element))
      targets.ItemAdd(static_cast<int32_t>(targets.count()), L"", element + kAllFiles, 0, 0);
    ++elements;
    if (comma == std::wstring::npos) break;
    start = comma + 1;
  }
  return elements;
}

bool frmMain::IsScanPathListed(const std::wstring& path) {
  const std::wstring row = path + kAllFiles;
  auto& targets = ScanList();
  for (long i = 0; i < targets.count(); ++i)
    if (targets.ItemText(static_cast<int32_t>(i)) == row) return true;
  return false;
}

std::vector<std::wstring> frmMain::ScanTargets() {
  std::vector<std::wstring> rows;
  auto& targets = ScanList();
  for (long i = 0; i < targets.count(); ++i) rows.push_back(targets.ItemText(static_cast<int32_t>(i)));
  return rows;
}

void frmMain::ScanPath(const std::wstring& path) {
  Show();
  if (IsIconic(hwnd)) ShowWindow(hwnd, SW_RESTORE);  // the user asked for this scan: let it be seen
  ScanList().ClearList();
  if (engine::FolderExists(path)) {
    FolderSelect(path);
  } else {
    ScanList().ItemAdd(0, L"", path, 0, 0);
    ShowPanel(xFrame);
  }
  Command1_Click();
}

void frmMain::ClearScanList() { ScanList().ClearList(); }

void frmMain::RemoveSelectedScanPaths() {
  auto& targets = ScanList();
  for (long i = targets.count() - 1; i >= 0; --i)
    if (targets.ItemSelected(static_cast<int32_t>(i))) targets.ItemRemove(static_cast<int32_t>(i));
}

std::wstring frmMain::AddTrailingBackslash(const std::wstring& path) {
  return !path.empty() && path.back() == L'\\' ? path : path + L"\\";
}

void frmMain::SetScanBusy(bool busy) {
  scanBusy_ = busy;
  for (CommandButton* b : {&tkbutton13, &Command11, &Command12, &tkbutton9, &tkbutton10, &tkbutton11,
                           &tkbutton12, &cmdRemove, &cmdAdd, &Command6, &Command8})
    b->SetEnabled(!busy);
}

void frmMain::Command1_Click() {
  const Activity now = CurrentActivity();
  if (now != Activity::Idle && now != Activity::Scanning) return;  // nothing starts inside other work
  Command6.SetEnabled(false);
  Command8.SetEnabled(false);
  if (now == Activity::Scanning) {
    StopScanClick();
    return;
  }
  if (ScanList().count() == 0) return;
  RunScan();
}

void frmMain::StopScanClick() {
  engine::StopScan();
  lblFile.SetVisible(false);
  engine::gStopScan = true;
  SetActivity(Activity::Stopping);
  Command1.SetCaption(L"Start S&can");
  // The buttons stay disabled until the interrupted scan has unwound.
  Command1.SetEnabled(false);
  ckALL.SetEnabled(true);
  Check1.SetEnabled(true);
}

void frmMain::RunScan() {
  lvResult.ClearList();
  lvReg.ClearList();
  lblFile.SetVisible(true);
  lblReg.Caption(L"Registry Found : 0 file(s)");
  lblNotRead.SetVisible(false);  // until this scan meets something it cannot read
  SetScanBusy(true);
  engine::ResetScanCounters();  // also clears gStopScan
  SetActivity(Activity::Scanning);
  Command1.SetCaption(L"Stop S&can");
  lstVirus.SetVisible(false);
  ckALL.SetEnabled(false);
  Check1.SetEnabled(false);
  ckALL.SetValue(0);
  lblThreat.Caption(L"Virus Found : 0 file(s)");

  auto& s = stages();
  auto& label = surface_->lblFile();
  // Once Stop is taken, no stage, target or pause begins; the stage under way ends at its own
  // next test (the registry rules under way run to their end).
  auto stage = [this](const wchar_t* text) {
    if (engine::gStopScan) return false;
    surface_->FlushCaptions();  // the stage before ends on its last path
    lblStatus.Caption(text);
    RepaintNow(lblStatus);
    return true;
  };
  auto stage_then_pause = [&](const wchar_t* text, auto&& run) {
    if (!stage(text)) return;
    run();
    if (!engine::gStopScan) s.Pause(kStagePauseMs);
  };
  if (OptionValue(ScanOption::ck5) == 1)
    stage_then_pause(L"Status : Scan Registry !",
                     [&] { s.ScanRegistry(label, OptionValue(ScanOption::ck2) == 1, false); });
  if (OptionValue(ScanOption::ck4) == 1) {
    stage_then_pause(L"Status : Scan Service !", [&] { s.ScanServices(label, true); });
    stage_then_pause(L"Status : Scan Startup !", [&] { s.ScanStartupEntries(label, true, ScanOption::ck2); });
    stage_then_pause(L"Status : Scan Process !", [&] { s.ScanProcesses(false, label); });
    if (stage(L"Status : Scan Module !")) s.ScanProcesses(true, label);
  }
  if (stage(L"Status : Scan Root !")) s.ScanDriveRoots(label);
  auto& targets = ScanList();
  const long count = targets.count();
  for (long i = 0; i < count; ++i) {
    if (i >= targets.count()) continue;  // a target command mid-scan shortened the list
    const std::wstring row = targets.ItemText(static_cast<int32_t>(i));
    if (row.size() < 4) continue;
    if (!stage(L"Status : Scan File !")) break;
    s.ReadRemovableRootShortcut(row.substr(0, 3));
    if (engine::gStopScan) break;  // taken while the drive's root was read
    if (IsFolderTarget(row))
      s.ScanFolder(engine::CutRight(row, 4), label);
    else
      s.ScanFile(row, label);
  }
  EndScan();
}

void frmMain::EndScan() {
  SetActivity(Activity::Stopping);  // no click acts during the end steps
  surface_->FlushCaptions();        // the walk's last path and its final count
  Command1.SetCaption(L"Start S&can");
  Command1.SetEnabled(true);
  SetScanBusy(false);
  forms::MsgBox(hwnd, FinishedText(), MB_ICONINFORMATION, L"Report");
  forms::speaker().Speak(L"Scan Finished,");
  if (lvResult.count() > 0 && OptionValue(ScanOption::ck2) != 1) {
    ckALL.SetEnabled(true);
    Check1.SetEnabled(true);
    Command6.SetEnabled(true);
    Command8.SetEnabled(true);
  }
  SetActivity(Activity::Idle);
}

}  // namespace delmo::app
