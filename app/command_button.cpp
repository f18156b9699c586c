/*
 * Creates the button window as a visible tab-stop child and sets its caption only once that
 * succeeded.
 */
#include "app/command_button.h"

namespace delmo::app {

bool CommandButton::Create(HWND parent, int left, int top, int width, int height,
                           std::wstring_view caption) {
  if (!tkbutton::Create(parent, left, top, width, height, WS_CHILD | WS_VISIBLE | WS_TABSTOP)) return false;
  SetCaption(caption);
  return true;
}

}  // namespace delmo::app
