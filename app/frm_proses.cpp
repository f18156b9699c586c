/*
 * Shows the running processes and lets the user pick, end or start one. LoadProcesses rebuilds the
 * list rows and gProcessIds together, so a row number finds its process id; the timer and the
 * buttons lead back to it. A click copies the row into the selected fields, and the kill works
 * from those, so a pick outlives the refreshes that clear the list. Opening sets the screen saver
 * flag and restores the auto-refresh choice; closing saves that choice and undoes the flag.
 */
#include "app/frm_proses.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/kill_proc.h"
#include "app/vb_numeric.h"
#include "forms/app.h"
#include "forms/prompts.h"
#include "forms/settings.h"

namespace delmo::app {

namespace {
constexpr wchar_t kSection[] = L"Settings";
constexpr wchar_t kAutoRefresh[] = L"AutoRefresh";
constexpr UINT kRefreshMs = 2000;

// The stored box value: missing, empty, not a number or 1 mean on.
bool AutoRefreshOn(const std::wstring& stored) {
  // "0" and "2" turn refresh off, "1" and "1.0" leave it on, and "abc" never reaches the
  // conversion.
  if (stored.empty() || !IsNumeric(stored)) return true;
  try {
    return std::stod(stored) == 1.0;
  } catch (...) {
    return true;  // "&H1", "1,0" and the like read as numbers only by the old rules
  }
}

// Strips blanks only, not tabs. For "  ab " first is 2 and the last non-blank is 3, so two
// characters are kept. Text of blanks alone returns early, as there is no position to count from.
std::wstring TrimSpaces(const std::wstring& t) {
  const auto first = t.find_first_not_of(L' ');
  if (first == std::wstring::npos) return {};
  return t.substr(first, t.find_last_not_of(L' ') - first + 1);
}

// The system allocates the buffer and stores its address in text, hence the cast and the
// LocalFree. If no message is found, text stays null and the result is, for example, "Error 5".
// Inserts are ignored because no arguments are passed for them.
std::wstring SystemErrorText(DWORD error) {
  wchar_t* text = nullptr;
  FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                 nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::wstring result = text ? text : L"Error " + std::to_wstring(error);
  LocalFree(text);
  while (!result.empty() && (result.back() == L'\n' || result.back() == L'\r')) result.pop_back();
  return result;
}
}  // namespace

frmProses::frmProses() : Form(L"Process Scanning", 470, 360) {
  Load = [this] { Form_Load(); };
  // Returning false lets the close go on after the clean-up.
  QueryUnload = [this](int) {
    Form_Unload();
    return false;
  };
}

void frmProses::CreateControls() {
  fraList.Create(hwnd, 8, 4, 290, 318, L"Process Scanning");
  fraList.SetBackColor(RGB(255, 255, 255));
  lstProg.Create(fraList.hwnd, 10, 20, 270, 230);
  lblSel.Create(fraList.hwnd, 10, 254, 200, 18);
  lblIndex.Create(fraList.hwnd, 214, 254, 66, 18);
  lblStats.Create(fraList.hwnd, 10, 276, 270, 18, L"0 process(s) run on your computer");
  for (forms::Label* l : {&lblSel, &lblIndex, &lblStats}) l->SetBackColor(RGB(255, 255, 255));

  fraActions.Create(hwnd, 306, 4, 148, 150, L"Actions");
  fraActions.SetBackColor(RGB(255, 255, 255));
  chkRefresh.Create(fraActions.hwnd, 10, 20, 128, 20, L"Auto &Refresh");
  chkRefresh.SetBackColor(RGB(255, 255, 255));
  CreateButton(cmdAdd, fraActions.hwnd, 10, 46, 128, 28, L"&Add Process");
  CreateButton(cmdKill, fraActions.hwnd, 10, 80, 128, 28, L"&Kill Process");
  CreateButton(cmdRefresh, fraActions.hwnd, 10, 114, 128, 28, L"Re&fresh");

  lstProg.Click = [this] { lstProg_Click(); };
  cmdAdd.Click = [this] { cmdAdd_Click(); };
  cmdKill.Click = [this] { cmdKill_Click(); };
  cmdRefresh.Click = [this] { cmdRefresh_Click(); };
  chkRefresh.Click = [this] { chkRefresh_Click(); };
  // Only the interval is set here; Form_Load decides from the stored setting whether the timer
  // runs.
  timProcesses.SetInterval(kRefreshMs);
  timProcesses.Tick = [this] { timProcesses_Timer(); };
}

void frmProses::Bool(bool& bx) {
  // Only the first call reads the system's flag. A later one would read back the value set here
  // and lose the one to restore.
  if (!flagSet_) {
    SystemParametersInfoW(SPI_GETSCREENSAVERRUNNING, 0, &savedFlag_, 0);
    flagSet_ = true;
    // Closing the window resets flagSet_, so each reopening comes through here again; the static
    // keeps the end hook from being added a second time. The hook uses this form, which must still
    // exist when the program ends.
    static bool hooked = false;
    if (!hooked) {
      hooked = true;
      forms::App::AtEnd([this] { RestoreScreenSaverFlag(); });
    }
  }
  BOOL previous = FALSE;
  SystemParametersInfoW(SPI_SETSCREENSAVERRUNNING, bx ? TRUE : FALSE, &previous, SPIF_SENDCHANGE);
}

void frmProses::RestoreScreenSaverFlag() {
  if (!flagSet_) return;
  // Cleared first, so the end hook does nothing after a normal close has already restored the
  // flag.
  flagSet_ = false;
  BOOL previous = FALSE;
  SystemParametersInfoW(SPI_SETSCREENSAVERRUNNING, savedFlag_, &previous, SPIF_SENDCHANGE);
}

void frmProses::Form_Load() {
  bool on = true;
  Bool(on);
  LoadProcesses();
  const bool refresh = AutoRefreshOn(forms::GetSetting(kSection, kAutoRefresh, L""));
  chkRefresh.SetValue(refresh ? 1 : 0);
  // Set directly, so the timer is right even if the box already had this value.
  timProcesses.SetEnabled(refresh);
}

void frmProses::Form_Unload() {
  forms::SaveSetting(kSection, kAutoRefresh, std::to_wstring(chkRefresh.Value()));
  // Stopped so that no tick refills the list of a closed window.
  timProcesses.SetEnabled(false);
  selectedProcess_ = {};
  RestoreScreenSaverFlag();
}

void frmProses::LoadProcesses() {
  // Drawing is off while the rows are rebuilt, to avoid flicker; it must be turned on again below,
  // followed by a repaint.
  SendMessageW(lstProg.hwnd, WM_SETREDRAW, FALSE, 0);
  lstProg.Clear();
  gProcessIds.clear();
  const auto processes = killproc::SnapshotProcesses();
  // Kept for lstProg_Click, which hands it over with the id: Windows reuses ids, so an id alone
  // does not say which process was listed.
  listedAt_ = killproc::ListingTime();
  // Without a snapshot the list and the ids stay empty and the label counts 0.
  if (processes) {
    // Reserves list memory in advance, 32 characters a name: 100 processes ask for 6400 bytes.
    // Longer names still fit, as this is only a hint.
    SendMessageW(lstProg.hwnd, LB_INITSTORAGE, processes->size(), processes->size() * 32 * sizeof(wchar_t));
    for (const killproc::ProcessEntry& p : *processes) {
      lstProg.AddItem(p.name);
      gProcessIds.push_back(p.id);
      // The row is added first and taken out again on a match. Row and id must go together, or
      // later rows would point to the wrong process; this relies on AddItem putting the new row
      // last.
      if (killproc::CheckProhibitedApp(p.name, lstApp, p.id)) {
        lstProg.RemoveItem(lstProg.ListCount() - 1);
        gProcessIds.pop_back();
      }
    }
  }
  // Must follow the filling, since it looks the picked id up in the new gProcessIds.
  LetGoOfAnEndedPick();
  lblStats.SetCaption(std::to_wstring(lstProg.ListCount()) + L" process(s) run on your computer");
  SendMessageW(lstProg.hwnd, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(lstProg.hwnd, nullptr, TRUE);
}

void frmProses::lstProg_Click() {
  const int index = lstProg.ListIndex();
  // With no row selected the index is negative, and the previous pick stays.
  if (index < 0 || index >= static_cast<int>(gProcessIds.size())) return;
  selectedName_ = lstProg.List(index);
  selectedId_ = gProcessIds[static_cast<size_t>(index)];
  selectedProcess_ = killproc::PickedProcess(selectedId_, listedAt_);
  lblSel.SetCaption(selectedName_);
  lblIndex.SetCaption(std::to_wstring(index));
}

void frmProses::LetGoOfAnEndedPick() {
  // Held, an ended program's object and ID would stay taken while the window is open. The row
  // keeps its name: Kill then fails as it does for any program that ended.
  const bool listed = std::find(gProcessIds.begin(), gProcessIds.end(), selectedId_) != gProcessIds.end();
  // Either condition is enough. After a failed snapshot nothing is listed, so the pick is dropped
  // even if its process still runs.
  if (!listed || !selectedProcess_.Running()) selectedProcess_ = {};
}

void frmProses::ForgetSelection() {
  lblSel.SetCaption(L"");
  lblIndex.SetCaption(L"");
  selectedId_ = 0;
  selectedName_.clear();
  selectedProcess_ = {};
}

void frmProses::cmdKill_Click() {
  // An empty label means nothing is picked; ForgetSelection relies on this.
  if (lblSel.Caption().empty()) return;
  if (killproc::IsSpared(selectedId_, selectedName_)) return;
  if (forms::MsgBox(hwnd, L"Should I kill this process for you, master?", MB_YESNO | MB_ICONQUESTION,
                    L"I'm about to kill " + lblSel.Caption()) == IDYES)
    killproc::KillRemembered(selectedProcess_, selectedName_);
  // Runs after "No" as well: the pick is forgotten and Kill stays disabled until cmdRefresh_Click,
  // which adding a process also calls.
  LoadProcesses();
  ForgetSelection();
  cmdKill.SetEnabled(false);
}

void frmProses::cmdRefresh_Click() {
  LoadProcesses();
  ForgetSelection();
  cmdKill.SetEnabled(true);
}

void frmProses::cmdAdd_Click() {
  RunApp();
  cmdRefresh_Click();
}

void frmProses::RunApp() {
  const auto answer = forms::InputBox(
      hwnd, L"Enter Appliction to run:\r\nExample: C:\\Windows\\System32\\dxdiag.exe", forms::App::Title);
  if (!answer) return;
  const std::wstring trimmed = TrimSpaces(*answer);
  // Blank or purely numeric input is ignored without a message.
  if (trimmed.empty() || IsNumeric(trimmed)) return;
  // Started as typed; only the leading blanks go, which Windows skips itself and Wine refuses.
  std::wstring command = answer->substr(answer->find_first_not_of(L' '));
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_SHOWNORMAL;
  PROCESS_INFORMATION info{};
  // With no separate program name, Windows takes it from the start of the command, so arguments
  // may follow. The call may write to the command text, which is why it gets a modifiable string.
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info)) {
    forms::MsgBox(hwnd, SystemErrorText(GetLastError()), MB_OK | MB_ICONHAND, L"DELMO");
    return;
  }
  // Closing the handles does not end the program; it only gives up this side's hold on it.
  CloseHandle(info.hThread);
  CloseHandle(info.hProcess);
}

void frmProses::timProcesses_Timer() { LoadProcesses(); }

void frmProses::chkRefresh_Click() { timProcesses.SetEnabled(chkRefresh.Value() == 1); }

LRESULT frmProses::OnMessage(UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_ERASEBKGND) {  // the window is white
    RECT rc{};
    GetClientRect(hwnd, &rc);
    FillRect(reinterpret_cast<HDC>(wp), &rc, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    // Nonzero tells Windows that the background is already painted.
    return 1;
  }
  return Form::OnMessage(msg, wp, lp);
}

void frmProses::ShowModeless() {
  if (hwnd && Visible()) {
    SetForegroundWindow(hwnd);
    return;
  }
  Show();
}

void frmProses::ShowModalOver(forms::Form& owner) {
  // A window already open is only brought forward, and the call returns at once without becoming
  // modal.
  if (hwnd && Visible()) {
    SetForegroundWindow(hwnd);
    return;
  }
  ShowModal(owner);
}

}  // namespace delmo::app
