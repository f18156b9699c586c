/*
 * Shows one of two overlaid texts and switches the window between two widths. Each pair of
 * controls shares one place, and the click handlers keep exactly one of the pair visible, so page
 * and width change independently. The Load handler calls two of them to set the starting state.
 */
#include "app/frm_ver.h"

#include "forms/format.h"

namespace delmo::app {

namespace {
constexpr wchar_t kAboutPage[] =
    L"DELMO Antivirus melindungi komputer Anda dari virus lokal maupun asing. Pemindaian "
    L"berjalan pada berkas, proses, layanan, registri dan drive yang dapat dilepas, dan "
    L"berkas yang mencurigakan dipindahkan ke karantina sehingga masih dapat dipulihkan.";
constexpr wchar_t kFullPage[] =
    L"Versi lengkap menambahkan perlindungan waktu nyata, pembaruan basis data secara "
    L"berkala dan alat bantu sistem. Dukungan Anda membantu kami terus memperbarui tanda "
    L"tangan virus. Terima kasih telah memakai DELMO Antivirus.";
}  // namespace

frmVer::frmVer()
    : Form(L"Get DELMO Versions", forms::TwipsToPixelsX(kVersionsNarrowTwips), 300) {
  // Each opening starts from the design state.
  Load = [this] {
    // Creation leaves both pairs undecided; these calls pick the narrow width with "Read More >>"
    // and the first page. They need the controls to exist already.
    Command3_Click();
    Command4_Click();
  };
}

void frmVer::CreateControls() {
  Picture.Create(hwnd, 12, 12, 2);
  Label1.Create(hwnd, 40, 12, 200, 20, L"Donation");
  Frame1.Create(hwnd, 12, 40, 460, 50);
  CreateButton(Command4, Frame1.hwnd, 10, 14, 140, 28, L"Tentang DELMO");
  CreateButton(Command1, Frame1.hwnd, 160, 14, 140, 28, L"Versi Lengkap");
  Label3.Create(hwnd, 12, 100, 460, 110, kAboutPage);
  Label2.Create(hwnd, 12, 100, 460, 110, kFullPage);
  // Both width buttons end at x = 470, so they stay within reach in the narrow window, about 505
  // pixels at 15 twips each.
  CreateButton(Command2, hwnd, 340, 220, 130, 28, L"Read More >>");
  CreateButton(Command3, hwnd, 340, 220, 130, 28, L"<< Less");
  Command4.Click = [this] { Command4_Click(); };
  Command1.Click = [this] { Command1_Click(); };
  Command2.Click = [this] { Command2_Click(); };
  Command3.Click = [this] { Command3_Click(); };
}

void frmVer::SetWidthTwips(int twips) {
  RECT rc{};
  GetWindowRect(hwnd, &rc);
  // The width covers the whole window, borders included. The height is passed back unchanged, and
  // the zero position is ignored because of SWP_NOMOVE.
  SetWindowPos(hwnd, nullptr, 0, 0, forms::TwipsToPixelsX(twips), rc.bottom - rc.top,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void frmVer::Command2_Click() {
  SetWidthTwips(kVersionsWideTwips);
  Command2.SetVisible(false);
  Command3.SetVisible(true);
}

void frmVer::Command3_Click() {
  SetWidthTwips(kVersionsNarrowTwips);
  Command3.SetVisible(false);
  Command2.SetVisible(true);
}

void frmVer::Command4_Click() {
  Label3.SetVisible(true);
  Label2.SetVisible(false);
}

void frmVer::Command1_Click() {
  Label3.SetVisible(false);
  Label2.SetVisible(true);
}

}  // namespace delmo::app
