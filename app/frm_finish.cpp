#include "app/frm_finish.h"

#include "app/frm_main.h"

namespace delmo::app {

frmFinish::frmFinish() : Form(L"Report", 340, 200) {
  Load = [this] { Form_Load(); };
}

void frmFinish::CreateControls() {
  Picture1.Create(hwnd, 12, 16, 7);
  Frame1.Create(hwnd, 40, 6, 280, 100, L"Result");
  Label1.Create(Frame1.hwnd, 10, 20, 260, 18, L"File Scanned :");
  Label4.Create(Frame1.hwnd, 10, 44, 260, 18);
  Label6.Create(Frame1.hwnd, 10, 68, 260, 18);
  CreateButton(tkbutton1, hwnd, 220, 120, 100, 28, L"Close");
  tkbutton1.Click = [this] { tkbutton1_Click(); };
}

void frmFinish::Form_Load() {
  const frmMain& main = forms::Instance<frmMain>();
  Label1.SetCaption(main.lblJum.Caption());
  Label4.SetCaption(main.lblThreat.Caption());
  Label6.SetCaption(main.lblReg.Caption());
}

void frmFinish::tkbutton1_Click() { Hide(); }

}  // namespace delmo::app
