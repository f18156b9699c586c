#pragma once

// The buttons of the main window and the options dialog: the owner-drawn tkbutton, made with
// its caption in one call. BM_CLICK runs Click at once, visible or not, and does nothing while
// the button is disabled; Value shows it latched (pushed while its window is open).

#include <string_view>

#include "controls/button/tkbutton.h"

namespace delmo::app {

class CommandButton : public controls::tkbutton {
 public:
  bool Create(HWND parent, int left, int top, int width, int height, std::wstring_view caption);
};

}  // namespace delmo::app
