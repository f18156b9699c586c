#pragma once

// The start-up window: six panels switched by the buttons on the left, the scan targets and
// driver, the two result lists with the fixer, the tray icon and its menu. Fixed size; it
// cannot be closed from its title bar: the program ends through "Exit Application" or
// "Up&date".

#include <memory>
#include <string>
#include <vector>

#include "app/command_button.h"
#include "app/main_surface.h"
#include "controls/dialog/uni_dialog.h"
#include "controls/frame/gfx_frame_x.h"
#include "controls/label/uni_label.h"
#include "controls/listview/uc_hyper_list_ng.h"
#include "forms/form.h"

namespace delmo::app {

inline constexpr wchar_t kMainCaption[] = L"DELMO Antivirus Rev.1.1";

class frmMain : public forms::Form {
 public:
  frmMain();

  bool ExitRequested = false;
  long ClickedRow = 0;     // last row clicked in lvResult
  long RegClickedRow = 0;  // last row clicked in lvReg

  // Panels: Home, Scan Options, Scan, Database, About, Tools.
  controls::GFXFrameX Picture7, Picture3, xFrame, Picture2, Picture4, Picture6;
  controls::GFXFrameX fraMenu, fraExternal, fraInternal;

  // Panel and window buttons.
  CommandButton Command13, tkbutton15, Command3, Command4, Command7, Command2, tkbutton1,
      tkbutton14, tkbutton3, tkbutton4, tkbutton5, tkbutton7, tkbutton8, tkbutton13;
  // Targets and the scan.
  CommandButton tkbutton6, Command10, cmdAdd, tkbutton2, cmdRemove, Command1;
  // Result tools: file list, then registry list.
  CommandButton Command11, Command6, Command8, Command12, tkbutton11, tkbutton12, tkbutton9,
      tkbutton10;
  forms::CheckBox ckALL, Check1;

  controls::UniLabel Label46, lblJum, lblThreat, lblReg, lblNotRead, lblStatus, lblFile, lblSigB, lblSigBc;
  controls::ucHyperListNG lstScan, lvResult, lvReg;
  forms::ListBox lstVirus, lstInternal;
  forms::TabStrip tabResults;

  // The tray menu and the ids of its items.
  forms::Menu MnSip, MnRTP, MnT;
  UINT MnOp = 0, MnRTP2 = 0, MnRTP3 = 0, MnCon = 0, MnPM = 0, MnV = 0, MnSend = 0, MnDon = 0,
       MnCU = 0, MnEx = 0;

  // The folder picker of "Custom Scan".
  controls::UniDialog UniDialog1;

  MainSurface& Surface() { return *surface_; }

  // Start-up steps after the window and its controls exist (the form's Load).
  void StartUp();
  // lblSigB and lblSigBc from the program file's date.
  void SetDatabaseDate();

  // Panels: shows one, hides the five others.
  void ShowPanel(controls::GFXFrameX& panel);
  controls::GFXFrameX* VisiblePanel();
  // Every panel but Home is made when first needed: shown, asked for here, its lists used by
  // a scan (Scan), and otherwise once the window is up and idle.
  void MakePanel(controls::GFXFrameX& panel);
  bool PanelMade(const controls::GFXFrameX& panel) const;

  // Tray and exit.
  void PopTrayMenu();
  void SetRtpLabel(bool active);
  [[noreturn]] void ExitApplication();
  // Starts the updater and ends; when the updater cannot be started, says so and runs on.
  void UpdateAndExit();

  // Scan targets and driver.
  void FullScan();
  void RemovableScan();
  void CustomScan();
  void FolderSelect(const std::wstring& path);
  int AddScanPaths(const std::wstring& list);
  bool IsScanPathListed(const std::wstring& path);
  void Command1_Click();
  void SetScanBusy(bool busy);
  void ClearScanList();
  void BrowseScanFolder();
  void RemoveSelectedScanPaths();
  static std::wstring AddTrailingBackslash(const std::wstring& path);
  std::vector<std::wstring> ScanTargets();
  // "Scan With DELMO": shows the window on its "Scan" panel and scans the path alone (a folder
  // as "Custom Scan" adds it, or one file).
  void ScanPath(const std::wstring& path);

  // Result lists and the fixer.
  void InitResultList();
  void InitRegistryList();
  void FixList(controls::ucHyperListNG& list, bool all);
  void ExploreRow();
  void PropertiesRow();
  void ExploreRegRow();
  void PropertiesRegRow();
  void ClearResultList();
  void FixResultList();

  // Procedures no control calls.
  void ToggleInterface();
  void ShowJail();
  void ShowModalDialog();
  void ShowOptions();
  void ShowProcessManager();
  void ShowVirtualKeyboard();
  void EmptyMember() {}
  void RunHiddenRecovery();
  static std::wstring FormatElapsed(long seconds);

  LRESULT OnMessage(UINT msg, WPARAM wp, LPARAM lp) override;

 protected:
  void CreateControls() override;

 private:
  void LayoutMenu();
  void LayoutHome(int w, int h);
  void LayoutTargets(int w, int h);
  void LayoutScan(int w, int h);
  void SetUpScanLists();  // the target list and both result lists, after LayoutScan
  // The scan targets' list, its panel made first.
  controls::ucHyperListNG& ScanList();
  void LayoutDatabase(int w, int h);
  void LayoutAbout(int w, int h);
  void LayoutTools(int w, int h);
  void BuildTrayMenu();
  void WireCommands();
  void RunScan();
  void StopScanClick();
  void EndScan();
  void SetResultToolsEnabled(bool enabled);
  // Right after the window first shows: real-time protection (its hidden window and the shell
  // connection), then the panels not made yet, one per message so input is never held up long.
  void AfterFirstShow();
  void MakeNextPanel();
  void LayoutPanel(const controls::GFXFrameX& panel);
  // A label's caption only invalidates it; status lines are painted before the work goes on.
  static void RepaintNow(forms::Control& label) { label.Refresh(); }
  controls::UniLabel& Text(controls::GFXFrameX& parent, int l, int t, int w, int h, const wchar_t* text);

  std::vector<std::unique_ptr<controls::UniLabel>> texts_;
  std::unique_ptr<MainSurface> surface_;
  std::vector<const controls::GFXFrameX*> madePanels_;
  int panelLeft_ = 0, panelWidth_ = 0, panelHeight_ = 0;
  bool scanBusy_ = false;  // SetScanBusy's last word, for a Scan Options panel made later
  bool shownOnce_ = false;
};

// Shows the windows that belong to other parts of the program; they register themselves.
struct OtherWindows {
  std::function<void()> ShowJail, ShowJailModal, ShowVersions, ShowKeyboard, ShowProcessManager,
      ShowProcessManagerModal;
};
OtherWindows& otherWindows();

}  // namespace delmo::app
