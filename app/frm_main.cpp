#include "app/frm_main.h"

#include "forms/app.h"
#include "forms/format.h"

namespace delmo::app {

namespace {
constexpr wchar_t kCaption[] = L"DELMO Antivirus Rev.1.1";
constexpr int kWidthTwips = 10500;
constexpr int kHeightTwips = 9120;
}  // namespace

frmMain::frmMain()
    : Form(kCaption, forms::TwipsToPixelsX(kWidthTwips), forms::TwipsToPixelsY(kHeightTwips),
           WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX) {
  QueryUnload = [this](int) { return !ExitRequested; };
}

LRESULT frmMain::OnMessage(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_QUERYENDSESSION:
      return TRUE;  // lets Windows shut down
    case WM_ENDSESSION:
      if (wp) {
        ExitRequested = true;
        forms::App::End(0);
      }
      return 0;
  }
  return Form::OnMessage(msg, wp, lp);
}

}  // namespace delmo::app
