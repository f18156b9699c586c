#include "app/frm_finish.h"

#include "app/frm_main.h"

namespace delmo::app {

namespace {
// The frame and the button under it, as designed; the Not Read line adds a row.
struct Box {
  int left, top, width, height;
};
constexpr Box kFrame{40, 6, 280, 100};
constexpr Box kClose{220, 120, 100, 28};
constexpr int kRow = 24;
}  // namespace

frmFinish::frmFinish() : Form(L"Report", 340, 200) {
  Load = [this] { Form_Load(); };
}

void frmFinish::CreateControls() {
  Picture1.Create(hwnd, 12, 16, 7);
  Frame1.Create(hwnd, kFrame.left, kFrame.top, kFrame.width, kFrame.height, L"Result");
  Label1.Create(Frame1.hwnd, 10, 20, 260, 18, L"File Scanned :");
  Label4.Create(Frame1.hwnd, 10, 20 + kRow, 260, 18);
  Label6.Create(Frame1.hwnd, 10, 20 + 2 * kRow, 260, 18);
  Label7.Create(Frame1.hwnd, 10, 20 + 3 * kRow, 260, 18);
  Label7.SetVisible(false);
  CreateButton(tkbutton1, hwnd, kClose.left, kClose.top, kClose.width, kClose.height, L"Close");
  tkbutton1.Click = [this] { tkbutton1_Click(); };
}

void frmFinish::Form_Load() {
  const frmMain& main = forms::Instance<frmMain>();
  Label1.SetCaption(main.lblJum.Caption());
  Label4.SetCaption(main.lblThreat.Caption());
  Label6.SetCaption(main.lblReg.Caption());
  if (main.lblNotRead.Visible()) ShowNotRead(main.lblNotRead.Caption());
}

// The Not Read line takes the row under the others: the frame, the button and the window grow.
void frmFinish::ShowNotRead(const std::wstring& text) {
  Label7.SetCaption(text);
  Label7.SetVisible(true);
  Frame1.Move(kFrame.left, kFrame.top, kFrame.width, kFrame.height + kRow);
  tkbutton1.Move(kClose.left, kClose.top + kRow, kClose.width, kClose.height);
  RECT outer{};
  GetWindowRect(hwnd, &outer);
  SetWindowPos(hwnd, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top + kRow,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void frmFinish::tkbutton1_Click() { Hide(); }

}  // namespace delmo::app
