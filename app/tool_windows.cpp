#include "app/tool_windows.h"

#include "app/frm_jail.h"
#include "app/frm_main.h"
#include "app/frm_proses.h"
#include "app/frm_ver.h"
#include "app/frm_vir.h"

namespace delmo::app {

void RegisterToolWindows() {
  OtherWindows& windows = otherWindows();
  windows.ShowJail = [] {
    auto& jail = forms::Instance<frmJail>();
    jail.Exited = [] { forms::Instance<frmMain>().tkbutton1.SetValue(false); };
    jail.Show();
  };
  windows.ShowVersions = [] { forms::Instance<frmVer>().Show(); };
  windows.ShowKeyboard = [] { forms::Instance<frmVir>().Show(); };
  windows.ShowProcessManager = [] { forms::Instance<frmProses>().ShowModeless(); };
  windows.ShowProcessManagerModal = [] {
    forms::Instance<frmProses>().ShowModalOver(forms::Instance<frmMain>());
  };
}

}  // namespace delmo::app
