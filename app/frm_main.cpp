#include "app/frm_main.h"

#include "app/fixer.h"
#include "app/frm_option.h"
#include "app/rtp/frm_rtp.h"
#include "app/scan_request.h"
#include "app/scan_stages.h"
#include "app/shell_launch.h"
#include "app/tray.h"
#include "engine/file_helpers.h"
#include "engine/icon_heuristic.h"
#include "engine/quarantine.h"
#include "engine/signature_db.h"
#include "forms/app.h"
#include "forms/format.h"
#include "forms/prompts.h"
#include "forms/speaker.h"
#include "resources/resource_ids.h"

namespace delmo::app {

namespace {
constexpr int kWidthTwips = 10500;
constexpr int kHeightTwips = 9120;
constexpr COLORREF kGreen = 0x00FF00;
constexpr COLORREF kRed = 0x0000FF;

HICON ProgramIcon() {
  return static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_DELMO), IMAGE_ICON,
                                       GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
}

// The start-up loaded no signature: told once the window shows.
bool gNoSignatures = false;

void Run(const std::function<void()>& f) {
  if (f) f();
}

// The database list box as the signature table fills it.
class VirusListBox final : public engine::DatabaseListBox {
 public:
  explicit VirusListBox(forms::ListBox& box) : box_(box) {}
  void Show() override { box_.SetVisible(true); }
  void Clear() override { box_.Clear(); }
  void AddItem(const std::wstring& text) override { box_.AddItem(text); }

 private:
  forms::ListBox& box_;
};
}  // namespace

OtherWindows& otherWindows() {
  static OtherWindows windows;
  return windows;
}

frmMain::frmMain()
    : Form(kMainCaption, forms::TwipsToPixelsX(kWidthTwips), forms::TwipsToPixelsY(kHeightTwips),
           WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX) {
  QueryUnload = [this](int) { return !ExitRequested; };
  Load = [this] { StartUp(); };
}

void frmMain::StartUp() {
  // The scanners write into this window from here on (real-time protection included).
  engine::SetSurface(surface_.get());
  const HICON icon = ProgramIcon();
  SendMessageW(hwnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
  // Real-time protection (the hidden alert window and its connection to the shell's windows,
  // an out-of-process creation) loads once this window has shown; the tray icon comes now.
  tray().Add(hwnd, icon, kTrayTip);
  forms::App::AtEnd([] { tray().Remove(); });
  SetDatabaseDate();
  engine::InitQuarantineNames(forms::App::Path());
  engine::CreateQuarantineFolder();
  engine::CreateLockFolder();
  engine::LoadDatabase();
  gNoSignatures = engine::NoSignatureLoaded();
  LoadOptions(SettingsPath());
  // The result lists are set up with the Scan panel: when a start-up row needs it, else once
  // the window has shown.
  stages().ScanServices(surface_->lblFile(), true);
  stages().ScanProcesses(false, surface_->lblFile());
  surface_->FlushCaptions();
  if (lvResult.count() > 0) {
    ckALL.SetEnabled(true);
    Check1.SetEnabled(true);
    Command6.SetEnabled(true);
    Command8.SetEnabled(true);
  }
  tray().Add(hwnd, icon, kTrayTip);  // a second add of the same icon changes nothing
  Refresh();
  forms::speaker().Speak(L"Welcome Delmo Antivirus.");
}

void frmMain::SetDatabaseDate() {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  const std::wstring program = engine::JoinPath(forms::App::Path(), L"DELMO Antivirus.exe");
  if (!GetFileAttributesExW(program.c_str(), GetFileExInfoStandard, &data)) return;
  FILETIME local{};
  SYSTEMTIME t{};
  if (!FileTimeToLocalFileTime(&data.ftLastWriteTime, &local) || !FileTimeToSystemTime(&local, &t)) return;
  wchar_t date[80]{}, time[80]{};
  GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &t, nullptr, date, 80);
  std::wstring text = date;
  if (t.wHour || t.wMinute || t.wSecond) {
    GetTimeFormatW(LOCALE_USER_DEFAULT, 0, &t, nullptr, time, 80);
    text += L" ";
    text += time;
  }
  lblSigBc.Caption(text);
  lblSigB.Caption(std::to_wstring(t.wDay) + L"-" + std::to_wstring(t.wMonth) + L"-" +
                     std::to_wstring(t.wYear));
}

void frmMain::BuildTrayMenu() {
  MnOp = MnSip.Add(L"Open DELMO Interface", [this] { Show(); });
  MnRTP2 = MnRTP.Add(L"Enable RTP", [this] { SetRtpLabel(true); });
  MnRTP3 = MnRTP.Add(L"Disable RTP", [this] { SetRtpLabel(false); });
  MnSip.Add(L"RealTime Protection", nullptr, &MnRTP);
  MnSip.AddSeparator();
  MnCon = MnSip.Add(L"Configuration", [this] { shell().OpenPage(hwnd, kConsultationPage); });
  MnPM = MnT.Add(L"Process Manager", [] { Run(otherWindows().ShowProcessManagerModal); });
  MnV = MnT.Add(L"Virtual Keyboard", nullptr);
  MnSip.Add(L"Tools", nullptr, &MnT);
  MnSip.AddSeparator();
  MnSend = MnSip.Add(L"Send Sample Virus", [this] { shell().OpenPage(hwnd, kSamplePage); });
  MnDon = MnSip.Add(L"Donate", [this] { shell().OpenPage(hwnd, kDonationPage); });
  MnCU = MnSip.Add(L"Contact Us", nullptr);
  MnSip.AddSeparator();
  MnEx = MnSip.Add(L"Exit Application", [this] { ExitApplication(); });
}

void frmMain::WireCommands() {
  Command13.Click = [this] { ShowPanel(Picture3); };
  tkbutton15.Click = [this] { ShowPanel(Picture3); };
  Command3.Click = [this] {
    ShowPanel(Picture2);
    VirusListBox box(lstVirus);
    engine::ShowDatabaseList(box);
  };
  Command4.Click = [this] { ShowPanel(Picture4); };
  Command7.Click = [this] { ShowPanel(Picture6); };
  Command2.Click = [this] {
    auto& options = forms::Instance<frmOption>();
    options.Cancelled = [this] { Command2.SetValue(false); };
    Command2.SetValue(true);
    options.ShowModal(*this);
    Command2.SetValue(false);
  };
  tkbutton1.Click = [this] {
    // Pressed while the quarantine window is open, also after a second click on it; the
    // window's Exit releases it.
    tkbutton1.SetValue(true);
    Run(otherWindows().ShowJail);
  };
  tkbutton14.Click = [] { Run(otherWindows().ShowVersions); };
  tkbutton3.Click = [] { Run(otherWindows().ShowVersions); };
  tkbutton4.Click = [] { Run(otherWindows().ShowKeyboard); };
  tkbutton5.Click = [] { Run(otherWindows().ShowProcessManager); };
  tkbutton7.Click = [this] { Hide(); };
  tkbutton8.Click = [this] { ShowWindow(hwnd, SW_MINIMIZE); };
  tkbutton13.Click = [this] { UpdateAndExit(); };

  tkbutton6.Click = [this] { FullScan(); };
  Command10.Click = [this] { RemovableScan(); };
  cmdAdd.Click = [this] { CustomScan(); };
  tkbutton2.Click = [this] { ShowPanel(xFrame); };
  cmdRemove.Click = [this] { ShowPanel(Picture3); };
  Command1.Click = [this] { Command1_Click(); };

  ckALL.Click = [this] { ckALL.Value() == 1 ? lvResult.CheckAll() : lvResult.UnCheckAll(); };
  Check1.Click = [this] { Check1.Value() == 1 ? lvReg.CheckAll() : lvReg.UnCheckAll(); };
  Command11.Click = [this] { FixList(lvResult, false); };
  Command6.Click = [this] { FixList(lvResult, true); };
  tkbutton11.Click = [this] { FixList(lvReg, false); };
  tkbutton12.Click = [this] { FixList(lvReg, true); };
  Command8.Click = [this] { ExploreRow(); };
  Command12.Click = [this] { PropertiesRow(); };
  tkbutton9.Click = [this] { ExploreRegRow(); };
  tkbutton10.Click = [this] { PropertiesRegRow(); };
  lvResult.eHItemClick = [this](int32_t item) { ClickedRow = item; };
  lvReg.eHItemClick = [this](int32_t item) { RegClickedRow = item; };
}

void frmMain::ShowPanel(controls::GFXFrameX& panel) {
  MakePanel(panel);
  for (controls::GFXFrameX* p : {&Picture7, &Picture3, &xFrame, &Picture2, &Picture4, &Picture6})
    if (p != &panel) p->SetVisible(false);
  panel.SetVisible(true);
}

controls::GFXFrameX* frmMain::VisiblePanel() {
  for (controls::GFXFrameX* p : {&Picture7, &Picture3, &xFrame, &Picture2, &Picture4, &Picture6})
    if (p->Visible()) return p;
  return nullptr;
}

void frmMain::SetRtpLabel(bool active) {
  Label46.Caption(active ? L"Active" : L"Non-Active");
  Label46.ForeColor(active ? kGreen : kRed);
  ShowPanel(Picture7);
}

void frmMain::PopTrayMenu() { MnSip.Popup(hwnd); }

void frmMain::ExitApplication() {
  ExitRequested = true;
  forms::App::End(0);  // removes the tray icon, then ends even from inside a scan
}

void frmMain::UpdateAndExit() {
  // No updater ships with the program, and ending without one would leave the user unprotected:
  // the end is promised only when its file is there; missing or not started, the box names the
  // file and the program stays in the tray.
  const std::wstring updater = engine::JoinPath(forms::App::Path(), kUpdaterName);
  if (engine::FileExists(updater)) {
    forms::MsgBox(hwnd, L"DELMO exit to facilitate Updating", MB_ICONINFORMATION, forms::App::Title);
    if (shell().StartProgram(hwnd, updater, forms::App::Path())) {
      ExitRequested = true;
      forms::App::End(0);
      return;
    }
  }
  forms::MsgBox(hwnd, L"The updater could not be started : " + updater, MB_ICONEXCLAMATION, L"DELMO");
}

LRESULT frmMain::OnMessage(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case kTrayMessage:
      if (LOWORD(lp) == WM_LBUTTONUP || LOWORD(lp) == WM_RBUTTONUP) PopTrayMenu();
      return 0;
    case WM_QUERYENDSESSION:
      return TRUE;  // lets Windows shut down
    case WM_ENDSESSION:
      if (wp) ExitApplication();
      return 0;
    case WM_COPYDATA:
      return AnswerScanRequest(*this, reinterpret_cast<HWND>(wp), *reinterpret_cast<const COPYDATASTRUCT*>(lp));
    case kScanRequestMessage:
      RunQueuedScanRequest(*this);
      return 0;
    case WM_SHOWWINDOW:
      if (wp && !shownOnce_) {
        shownOnce_ = true;
        PostMessageW(hwnd, kAfterShownMessage, 0, 0);
      }
      break;
    case kAfterShownMessage:
      AfterFirstShow();
      return 0;
    case kMakePanelMessage:
      MakeNextPanel();
      return 0;
  }
  return Form::OnMessage(msg, wp, lp);
}

void frmMain::AfterFirstShow() {
  UpdateWindow(hwnd);  // drawn before real-time protection keeps the thread busy
  LoadRealTimeProtection();
  PostMessageW(hwnd, kMakePanelMessage, 0, 0);
  // A damaged program file can lack every signature: the user learns it before trusting a scan.
  if (gNoSignatures)
    forms::MsgBox(hwnd, L"No virus signature is loaded !\r\nNo file will be checked against signatures.",
                  MB_ICONEXCLAMATION, L"DELMO");
}

void frmMain::MakeNextPanel() {
  for (controls::GFXFrameX* p : {&xFrame, &Picture3, &Picture2, &Picture4, &Picture6}) {
    if (PanelMade(*p)) continue;
    MakePanel(*p);
    if (PanelMade(*p)) PostMessageW(hwnd, kMakePanelMessage, 0, 0);
    return;
  }
}

void frmMain::ToggleInterface() {
  // The caption it read belonged to no control: the window is restored.
  ShowWindow(hwnd, SW_RESTORE);
}
void frmMain::ShowJail() { Run(otherWindows().ShowJailModal); }
void frmMain::ShowModalDialog() {}
void frmMain::ShowOptions() { forms::Instance<frmOption>().Show(); }
void frmMain::ShowProcessManager() { Run(otherWindows().ShowProcessManager); }
void frmMain::ShowVirtualKeyboard() { Run(otherWindows().ShowKeyboard); }
void frmMain::RunHiddenRecovery() { shell().StartProgram(hwnd, L"Hidden Recovery.bat", forms::App::Path()); }

std::wstring frmMain::FormatElapsed(long seconds) {
  return std::to_wstring(seconds / 60) + L" m " + std::to_wstring(seconds % 60) + L" s";
}

}  // namespace delmo::app
