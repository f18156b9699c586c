#pragma once

// The notification-area record in the size the running shell knows: Windows 2000 and XP refuse
// a record larger than their own, so the size follows shell32's version, as Windows documents.

#include <windows.h>
#include <shellapi.h>

namespace delmo::app {

struct ShellVersion {
  DWORD major = 0, minor = 0, build = 0;
};

// shell32's own version (DllGetVersion); zeros when it does not say.
ShellVersion RunningShellVersion();

// The record as Vista and later read it: the XP layout, then the balloon icon.
struct TrayRecord {
  NOTIFYICONDATAW data;
  HICON balloon_icon;
};

// cbSize for a shell of that version: the whole record from Vista (6.0.6000) on, the XP layout
// on XP (6.0), the Windows 2000 layout on 5.x, the first layout before.
DWORD TrayRecordSize(const ShellVersion& shell);

}  // namespace delmo::app
