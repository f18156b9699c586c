/*
 * Connects the windows through callbacks, so that code calling through otherWindows() needs none
 * of the opened windows' headers. Each callback looks up its form when it runs, not at
 * registration.
 */
#include "app/tool_windows.h"

#include "app/frm_jail.h"
#include "app/frm_main.h"
#include "app/frm_proses.h"
#include "app/frm_ver.h"
#include "app/frm_vir.h"

namespace delmo::app {

void RegisterToolWindows() {
  // The quarantine window's Exit releases the main window's quarantine button.
  frmJail::Exited = [] { forms::Instance<frmMain>().tkbutton1.SetValue(false); };
  OtherWindows& windows = otherWindows();
  windows.ShowJail = [] { forms::Instance<frmJail>().Show(); };
  windows.ShowJailModal = [] {
    frmJail& window = forms::Instance<frmJail>();
    // The handle is tested first, so Visible() is asked only of a window that exists. A window
    // that is hidden or not yet created goes on to ShowModal.
    if (window.hwnd && window.Visible()) {  // already open (modeless): only brought up
      SetForegroundWindow(window.hwnd);
      return;
    }
    window.ShowModal(forms::Instance<frmMain>());
  };
  windows.ShowVersions = [] { forms::Instance<frmVer>().Show(); };
  windows.ShowKeyboard = [] { forms::Instance<frmVir>().Show(); };
  windows.ShowProcessManager = [] { forms::Instance<frmProses>().ShowModeless(); };
  windows.ShowProcessManagerModal = [] {
    forms::Instance<frmProses>().ShowModalOver(forms::Instance<frmMain>());
  };
}

}  // namespace delmo::app
