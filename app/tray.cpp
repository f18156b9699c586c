#include "app/tray.h"

#include <shellapi.h>

#include <cwchar>

namespace delmo::app {

namespace {

class RealTray final : public Tray {
 public:
  bool Add(HWND owner, HICON icon, const std::wstring& tip) override {
    data_ = {};
    data_.cbSize = sizeof(data_);
    data_.hWnd = owner;
    data_.uID = kTrayId;
    data_.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    data_.uCallbackMessage = kTrayMessage;
    data_.hIcon = icon;
    wcsncpy(data_.szTip, tip.c_str(), std::size(data_.szTip) - 1);
    return Shell_NotifyIconW(NIM_ADD, &data_) != FALSE;
  }
  void Remove() override {
    if (data_.hWnd) Shell_NotifyIconW(NIM_DELETE, &data_);
  }

 private:
  NOTIFYICONDATAW data_{};
};

RealTray g_real;
Tray* g_tray = &g_real;

}  // namespace

Tray& tray() { return *g_tray; }
void SetTray(Tray* t) { g_tray = t ? t : &g_real; }

}  // namespace delmo::app
