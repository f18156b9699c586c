#pragma once

// The notification-area icon. Its mouse messages come back to the main window as kTrayMessage
// with the mouse message in LOWORD(lParam).

#include <windows.h>

#include <memory>
#include <optional>
#include <string>

#include "app/main_window_messages.h"
#include "app/tray_record.h"

namespace delmo::app {

inline constexpr UINT kTrayId = 1;
inline constexpr wchar_t kTrayTip[] = L"DELMO - RealtimeProtection";

struct Tray {
  virtual ~Tray() = default;
  // NIM_ADD; a second add of the same icon fails and changes nothing.
  virtual bool Add(HWND owner, HICON icon, const std::wstring& tip) = 0;
  virtual void Remove() = 0;
};

Tray& tray();
// Installs t (not owned); nullptr restores the real tray.
void SetTray(Tray* t);
// A tray on the real shell that sizes its record for a shell of the given version.
std::unique_ptr<Tray> MakeShellTray(const ShellVersion& shell);

}  // namespace delmo::app
