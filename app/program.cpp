#include "app/program.h"

#include <windows.h>
#include <commctrl.h>
#include <ole2.h>

#include <string>

#include "app/frm_main.h"
#include "app/scan_hand_over.h"
#include "app/scan_request.h"
#include "app/tool_windows.h"
#include "forms/app.h"
#include "forms/form.h"
#include "forms/prompts.h"
#include "forms/yield.h"

namespace delmo::app {

namespace {

// Without its main window the program cannot work (no display, a desktop that refuses the
// window): it says why wherever it still can and ends with a failure code.
int EndWithoutWindow(DWORD error) {
  const std::wstring text =
      L"The main window could not be created (error " + std::to_wstring(error) + L"). DELMO cannot start.";
  forms::App::LogEvent(text, EVENTLOG_ERROR_TYPE);
  HANDLE err = GetStdHandle(STD_ERROR_HANDLE);
  if (err && err != INVALID_HANDLE_VALUE) {
    const std::string line = std::string(text.begin(), text.end()) + "\n";  // the text is ASCII
    DWORD written = 0;
    WriteFile(err, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
  }
  forms::MsgBox(nullptr, text, MB_ICONERROR, L"DELMO");  // shown where windows can still be made
  OleUninitialize();
  return kNoWindowExitCode;
}

// The code of a quit this thread was asked for and has not run (a wait that took it posts it
// again), else 0: a process asked to quit ends with the quit's code, as the main loop does.
int PendingQuitCode() {
  MSG msg;
  return PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) ? static_cast<int>(msg.wParam) : 0;
}

}  // namespace

int RunProgram() {
  // Apartment-threaded COM (with OLE, which the folder browser needs) on the window thread.
  if (FAILED(OleInitialize(nullptr))) return 1;
  auto scan_path = ScanPathArgument(GetCommandLineW());
  if (scan_path) scan_path = FullScanPath(*scan_path);
  // A second instance ends at once: silently, or after handing its " -S " path over. It lets go
  // of the instance mark first: while it waits, the instance it waits for may end, and a start
  // after that must not take the waiting start for a running instance.
  if (forms::App::PrevInstance()) {
    forms::App::DropInstanceMark();
    if (scan_path) HandOverScanPath(*scan_path);
    const int code = PendingQuitCode();
    OleUninitialize();
    return code;
  }
  if (scan_path) QueueScanPath(*scan_path);
  INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_WIN95_CLASSES | ICC_TAB_CLASSES | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&icc);

  RegisterToolWindows();
  // Created hidden; the start-up steps run before the window is first shown.
  auto& main = forms::Instance<frmMain>();
  main.LoadForm();
  if (!main.hwnd) return EndWithoutWindow(GetLastError());
  main.Show();
  ScanRequestsReady(main);
  int code = forms::RunMessageLoop();
  OleUninitialize();
  return code;
}

}  // namespace delmo::app
