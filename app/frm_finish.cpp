#include "app/frm_finish.h"

#include "app/frm_main.h"
#include "app/row_icons.h"

namespace delmo::app {

frmFinish::frmFinish() : Form(L"Report", 340, 200) {
  Load = [this] { Form_Load(); };
}

frmFinish::~frmFinish() { DeleteObject(picture_); }

void frmFinish::CreateControls() {
  picture_ = MakeRowIcon(7);
  Picture1.Create(hwnd, 12, 16, 16, 16);
  Picture1.SetPicture(picture_);
  Frame1.Create(hwnd, 40, 6, 280, 100, L"Result");
  Label1.Create(Frame1.hwnd, 10, 20, 260, 18, L"File Scanned :");
  Label4.Create(Frame1.hwnd, 10, 44, 260, 18);
  Label6.Create(Frame1.hwnd, 10, 68, 260, 18);
  tkbutton1.Create(hwnd, 220, 120, 100, 28, L"Close");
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
