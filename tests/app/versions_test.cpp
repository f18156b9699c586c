// The versions window's widths and pages, and the scan summary.
#include <gtest/gtest.h>
#include <windows.h>

#include "tests/app/click.h"
#include "app/frm_finish.h"
#include "app/frm_main.h"
#include "app/frm_ver.h"
#include "tests/support/pixels.h"
#include "tests/support/pump.h"

namespace delmo::app {
namespace {

int OuterWidth(HWND h) {
  RECT r{};
  GetWindowRect(h, &r);
  return r.right - r.left;
}

// Converts with 1440 twips to the inch at the screen's horizontal DPI, dropping any fraction. At
// 96 DPI, 7575 twips give 505 pixels and 13170 give 878.
int PixelsOfTwips(int twips) {
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
  ReleaseDC(nullptr, screen);
  return twips * dpi / 1440;
}

TEST(Versions, ButtonSequencesSetWidthButtonAndPage) {
  auto& ver = forms::Instance<frmVer>();
  using Button = tkbutton frmVer::*;
  // One click sequence with the state it must lead to. Buttons are held as member pointers, so the
  // table needs no window and each is resolved against ver when clicked.
  struct Case {
    const char* what;
    std::vector<Button> clicks;
    int twips;
    bool readMoreShown;
    bool firstPageShown;
  };
  const Case cases[] = {
      {"as opened", {}, 7575, true, true},
      {"Read More", {&frmVer::Command2}, 13170, false, true},
      {"Read More, Less", {&frmVer::Command2, &frmVer::Command3}, 7575, true, true},
      {"second page", {&frmVer::Command1}, 7575, true, false},
      {"second page, first page, wide", {&frmVer::Command1, &frmVer::Command4, &frmVer::Command2}, 13170, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ver.Show();
    for (Button b : c.clicks) app::testing::ClickCentre((ver.*b).hwnd);
    // The whole window is measured, borders included, so the twips in the table are outer widths.
    EXPECT_EQ(OuterWidth(ver.hwnd), PixelsOfTwips(c.twips));
    EXPECT_EQ(IsWindowVisible(ver.Command2.hwnd) != FALSE, c.readMoreShown);
    // Comparing with NE against the same flag demands the opposite state: Command3 shows just when
    // Command2 does not. Label2 and Label3 are paired the same way for the pages.
    EXPECT_NE(IsWindowVisible(ver.Command3.hwnd) != FALSE, c.readMoreShown) << "exactly one of the two";
    EXPECT_EQ(IsWindowVisible(ver.Label3.hwnd) != FALSE, c.firstPageShown);
    EXPECT_NE(IsWindowVisible(ver.Label2.hwnd) != FALSE, c.firstPageShown);
    // Only the plain "Read More" case is pictured. Pumping until idle lets pending painting finish
    // before the capture.
    if (c.clicks.size() == 1 && c.clicks[0] == &frmVer::Command2) {
      delmo::testing::PumpUntilIdle();
      delmo::testing::SaveArtifact(delmo::testing::CaptureClient(ver.hwnd), L"versions_wide");
    }
    // Closing unloads: the next opening starts again from the design state.
    SendMessageW(ver.hwnd, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindowVisible(ver.hwnd));
  }
}

TEST(Summary, ShowsTheMainCountersAndCloseHidesIt) {
  auto& main = forms::Instance<frmMain>();
  // The counters are set before finish.Show(), since the summary's labels are expected to hold
  // these exact strings once it opens.
  main.lblJum.Caption(L"File Scanned : 12 file(s)");
  main.lblThreat.Caption(L"Virus Found : 3 file(s)");
  main.lblReg.Caption(L"Registry Found : 1 file(s)");
  auto& finish = forms::Instance<frmFinish>();
  finish.Show();
  EXPECT_EQ(finish.Caption(), L"Report");
  EXPECT_EQ(finish.Label1.Caption(), L"File Scanned : 12 file(s)");
  EXPECT_EQ(finish.Label4.Caption(), L"Virus Found : 3 file(s)");
  EXPECT_EQ(finish.Label6.Caption(), L"Registry Found : 1 file(s)");
  app::testing::ClickCentre(finish.tkbutton1.hwnd);
  EXPECT_FALSE(IsWindowVisible(finish.hwnd));
}

}  // namespace
}  // namespace delmo::app
