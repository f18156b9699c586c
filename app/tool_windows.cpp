#include "app/tool_windows.h"

#include "app/frm_jail.h"
#include "app/frm_main.h"
#include "app/frm_proses.h"
#include "app/frm_ver.h"
#include "app/frm_vir.h"

namespace delmo::app {

namespace {
// The quarantine window, its Exit releasing the main window's quarantine button.
frmJail& JailWindow() {
  auto& window = forms::Instance<frmJail>();
  window.Exited = [] { forms::Instance<frmMain>().tkbutton1.SetValue(false); };
  return window;
}
}  // namespace

void RegisterToolWindows() {
  OtherWindows& windows = otherWindows();
  windows.ShowJail = [] { JailWindow().Show(); };
  windows.ShowJailModal = [] {
    frmJail& window = JailWindow();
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
