// The result lists of the main window: set-up, FIX commands and the row tools.
#include "app/activity.h"
#include "app/fixer.h"
#include "app/frm_main.h"
#include "app/row_icons.h"
#include "app/shell_launch.h"
#include "engine/file_helpers.h"
#include "forms/prompts.h"

namespace delmo::app {

namespace {
constexpr const wchar_t* kResultColumns[] = {L"Name", L"Path", L"Size", L"Status"};
constexpr const wchar_t* kRegistryColumns[] = {L"Registry Name", L"Registry Path", L"Registry Size",
                                               L"Reg Status"};
constexpr int kWidths[] = {180, 400, 100, 140};
constexpr int kAligns[] = {2, 0, 1, 2};
}  // namespace

void frmMain::InitList(controls::ucHyperListNG& list, const wchar_t* const* captions) {
  list.ClearList();
  list.ColumnClear();
  list.ListMode(2);
  list.InitImlHeader();
  list.InitImlSmall();
  for (int i = 0; i < kRowIconCount; ++i) {
    HBITMAP icon = MakeRowIcon(i);
    if (i < 2) list.ImlHeaderAddBmp(icon, 0xFFFFFF);
    list.ImlSmallAddBmp(icon, 0xFFFFFF);
    DeleteObject(icon);
  }
  list.CheckBoxes(true);
  list.InitImlState();
  list.LoadStateImageList();
  list.ViewMode(1);
  for (int c = 0; c < 4; ++c) list.ColumnAdd(c, captions[c], kWidths[c], kAligns[c]);
  list.HeaderColor(0x753F17);
  list.HeaderHighLite(0x94511F);
  list.HeaderPressed(0);
  list.HeaderCustom(true);
  list.UseUnicode(true);
  list.ForeColor(0);
  list.FullRowSelect(true);
  list.BorderStyle(2);
  list.GridLines(true);
  list.ScrollBarFlat(true);
  list.InitList(0, 3);
}

void frmMain::InitResultList() { InitList(lvResult, kResultColumns); }
void frmMain::InitRegistryList() { InitList(lvReg, kRegistryColumns); }

void frmMain::FixList(controls::ucHyperListNG& list, bool all) {
  if (CurrentActivity() != Activity::Idle) return;
  if (all) list.CheckAll();
  FixerView view;
  view.owner = hwnd;
  view.status = [this](const std::wstring& text) {
    lblStatus.SetCaption(text);
    lblStatus.Refresh();
  };
  view.progress = [this](const std::wstring& text) { lblFile.SetCaption(text); };
  FixCheckedItems(list, FixMode::Main, view);
}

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
  if (row < 0 || row >= list.count()) return {};
  const std::wstring file = StartupRowProgram(list.ItemText(static_cast<int32_t>(row)),
                                              list.SubItemText(static_cast<int32_t>(row), 1));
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
