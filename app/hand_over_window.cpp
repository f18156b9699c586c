/*
 * Shows a waiting message with a path, and reports both the Cancel button and a close of the
 * window through one optional callback.
 */
#include "app/hand_over_window.h"

#include <utility>

namespace delmo::app {

HandOverWindow::HandOverWindow(std::wstring path)
    : Form(kHandOverCaption, 440, 150, WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU), path_(std::move(path)) {
  QueryUnload = [this](int) {
    if (Cancel) Cancel();
    return false;  // hidden; the hand-over ends
  };
}

void HandOverWindow::CreateControls() {
  lblWait.Create(hwnd, 12, 12, 410, 18, kHandOverText);
  lblPath.Create(hwnd, 12, 34, 410, 36, path_);
  CreateButton(cmdCancel, hwnd, 322, 80, 100, 28, L"Cancel");
  // The button itself leaves the window open.
  cmdCancel.Click = [this] {
    if (Cancel) Cancel();
  };
  CancelButton = &cmdCancel;
}

}  // namespace delmo::app
