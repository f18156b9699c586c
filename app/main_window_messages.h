// The main window's private messages, in one place so that no two share a number.
#pragma once

#include <windows.h>

namespace delmo::app {

inline constexpr UINT kTrayMessage = WM_APP + 1;         // the tray icon's callback
inline constexpr UINT kScanRequestMessage = WM_APP + 2;  // runs a path handed over for scanning
inline constexpr UINT kAfterShownMessage = WM_APP + 3;   // the work that waits until the window shows
inline constexpr UINT kMakePanelMessage = WM_APP + 4;    // makes the next panel not made yet, at idle

}  // namespace delmo::app
