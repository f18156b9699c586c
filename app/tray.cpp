/*
 * Puts the icon in the notification area and takes it out, through an object reached by tray() and
 * replaced by SetTray. Add fills a record that the object keeps, and Remove sends the same record
 * back, because the shell finds the icon by its window and id.
 */
#include "app/tray.h"

#include <cwchar>

namespace delmo::app {

namespace {

class ShellTray final : public Tray {
 public:
  // No version: the running shell's, asked at the first Add.
  explicit ShellTray(std::optional<ShellVersion> shell = std::nullopt) : shell_(shell) {}

  bool Add(HWND owner, HICON icon, const std::wstring& tip) override {
    if (!shell_) shell_ = RunningShellVersion();
    // Zeroing the whole record also ends the tip: at most tip_room - 1 characters are copied, so
    // with a room of 64 the last one stays zero.
    record_ = {};
    NOTIFYICONDATAW& data = record_.data;
    data.cbSize = TrayRecordSize(*shell_);
    data.hWnd = owner;
    data.uID = kTrayId;
    data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    data.uCallbackMessage = kTrayMessage;
    data.hIcon = icon;
    // Every layout has at least 64 characters of tip.
    const std::size_t tip_room = data.cbSize > NOTIFYICONDATAW_V1_SIZE ? std::size(data.szTip) : 64;
    wcsncpy(data.szTip, tip.c_str(), tip_room - 1);
    return Shell_NotifyIconW(NIM_ADD, &data) != FALSE;
  }
  void Remove() override {
    // The window handle is null until the first Add, so an earlier Remove does nothing.
    if (record_.data.hWnd) Shell_NotifyIconW(NIM_DELETE, &record_.data);
  }

 private:
  std::optional<ShellVersion> shell_;
  TrayRecord record_{};
};

ShellTray g_real;
Tray* g_tray = &g_real;

}  // namespace

Tray& tray() { return *g_tray; }
void SetTray(Tray* t) { g_tray = t ? t : &g_real; }

std::unique_ptr<Tray> MakeShellTray(const ShellVersion& shell) { return std::make_unique<ShellTray>(shell); }

}  // namespace delmo::app
