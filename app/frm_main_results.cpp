// The result lists of the main window: set-up, FIX commands and the row tools.
#include "app/activity.h"
#include "app/fixer.h"
#include "app/frm_main.h"
#include "app/result_list_setup.h"
#include "app/row_icons.h"
#include "app/shell_launch.h"
#include "engine/file_helpers.h"
#include "forms/prompts.h"

namespace delmo::app {

// The two lists differ only in their column table. The row commands depend on its order:
// ExploreRow and PropertiesRow take the file's path from subitem 1.
void frmMain::InitResultList() { SetUpResultList(lvResult, kFileResultColumns); }
void frmMain::InitRegistryList() { SetUpResultList(lvReg, kRegistryResultColumns); }

// Refused unless the program is idle, so rows are not fixed while a scan is still adding them.
// "All" simply checks every row first; both forms then go through the checked rows.
void frmMain::FixList(controls::ucHyperListNG& list, bool all) {
  if (CurrentActivity() != Activity::Idle) return;
  if (all) list.CheckAll();
  FixerView view;
  view.owner = hwnd;
  view.status = [this](const std::wstring& text) {
    lblStatus.Caption(text);
    RepaintNow(lblStatus);
  };
  // Unlike the status line, this one is not repainted at once.
  view.progress = [this](const std::wstring& text) { lblFile.Caption(text); };
  FixCheckedItems(list, FixMode::Main, view);
}

// ClickedRow starts at 0, so with an empty list the test 0 >= 0 ends the command.
void frmMain::ExploreRow() {
  if (ClickedRow < 0 || ClickedRow >= lvResult.count()) return;  // the list changed since the click
  const auto folder = engine::GetParentFolder(lvResult.SubItemText(static_cast<int32_t>(ClickedRow), 1));
  if (folder) shell().Run(ExplorerCommand(*folder));
}

void frmMain::PropertiesRow() {
  if (ClickedRow < 0 || ClickedRow >= lvResult.count()) return;
  shell().ShowProperties(hwnd, lvResult.SubItemText(static_cast<int32_t>(ClickedRow), 1));
}

namespace {
// The program file a registry row names, when it is a start-up row and the file exists.
std::wstring RegRowFile(controls::ucHyperListNG& list, long row) {
  // An empty result means there is no file to act on, and both callers then do nothing.
  if (row < 0 || row >= list.count()) return {};
  const std::wstring file = StartupRowProgram(list.ItemText(static_cast<int32_t>(row)),
                                              list.ItemKey(static_cast<int32_t>(row)));
  // Tested at each command, because the file may have gone since the scan listed it.
  return !file.empty() && engine::FileExists(file) ? file : std::wstring();
}
}  // namespace

void frmMain::ExploreRegRow() {
  const std::wstring file = RegRowFile(lvReg, RegClickedRow);
  if (file.empty()) return;
  if (const auto folder = engine::GetParentFolder(file)) shell().Run(ExplorerCommand(*folder));
}

void frmMain::PropertiesRegRow() {
  const std::wstring file = RegRowFile(lvReg, RegClickedRow);
  if (!file.empty()) shell().ShowProperties(hwnd, file);
}

// Any answer but Yes keeps the list. Command6 and Command8 come back through SetScanBusy(false)
// when the next scan ends.
void frmMain::ClearResultList() {
  if (forms::MsgBox(hwnd, L"You will lost all Virus information in listview !, Are you sure?",
                    MB_YESNO | MB_ICONEXCLAMATION, L"DELMO") != IDYES)
    return;
  lvResult.ClearList();
  ckALL.SetEnabled(false);
  Check1.SetEnabled(false);
  Command6.SetEnabled(false);
  Command8.SetEnabled(false);
}

void frmMain::FixResultList() { FixList(lvResult, false); }

}  // namespace delmo::app
