#include "app/program.h"

#include <windows.h>
#include <commctrl.h>
#include <ole2.h>

#include "app/frm_main.h"
#include "app/scan_request.h"
#include "app/tool_windows.h"
#include "forms/app.h"
#include "forms/form.h"
#include "forms/yield.h"

namespace delmo::app {

int RunProgram() {
  // Apartment-threaded COM (with OLE, which the folder browser needs) on the window thread.
  if (FAILED(OleInitialize(nullptr))) return 1;
  const auto scan_path = ScanPathArgument(GetCommandLineW());
  // A second instance ends at once: silently, or after handing its " -S " path over.
  if (forms::App::PrevInstance()) {
    if (scan_path) HandOverScanPath(*scan_path);
    OleUninitialize();
    return 0;
  }
  if (scan_path) QueueScanPath(*scan_path);
  INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_WIN95_CLASSES | ICC_TAB_CLASSES | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&icc);

  RegisterToolWindows();
  // Created hidden; the start-up steps run before the window is first shown.
  auto& main = forms::Instance<frmMain>();
  main.LoadForm();
  main.Show();
  ScanRequestsReady(main);
  int code = forms::RunMessageLoop();
  OleUninitialize();
  return code;
}

}  // namespace delmo::app
