#pragma once

#include <windows.h>

namespace delmo::controls {

// The callback of a window subclassed through GXMSubclass. It sees only the messages it
// registered for that window: with bBefore true ahead of the window's own procedure (setting
// bHandled there stops the message and lReturn becomes its result), with bBefore false after
// it (lReturn then holds the procedure's result and may be replaced). lParamUser is the value
// given to Subclass for that window; a change made here stays for later messages.
class GXISubclass {
 public:
  virtual void WndProc(bool bBefore, bool& bHandled, LRESULT& lReturn, HWND lHwnd, UINT uMsg,
                       WPARAM wParam, LPARAM lParam, LONG_PTR& lParamUser) = 0;

 protected:
  ~GXISubclass() = default;
};

}  // namespace delmo::controls
