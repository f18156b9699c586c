#include "app/command_button.h"

#include <commctrl.h>
#include <cwctype>

#include "forms/window_text.h"

namespace delmo::app {

bool CommandButton::Create(HWND parent, int left, int top, int width, int height,
                           std::wstring_view caption) {
  if (!CreateChild(parent, L"BUTTON", caption, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, left,
                   top, width, height))
    return false;
  SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
  SetWindowSubclass(hwnd, SubclassProc, 1, reinterpret_cast<DWORD_PTR>(this));
  return true;
}

void CommandButton::SetCaption(std::wstring_view caption) {
  SetWindowTextW(hwnd, std::wstring(caption).c_str());
}

std::wstring CommandButton::Caption() const { return forms::WindowText(hwnd); }

void CommandButton::SetValue(bool value) {
  value_ = value;
  if (hwnd) SendMessageW(hwnd, BM_SETSTATE, value ? TRUE : FALSE, 0);
}

void CommandButton::RunClick() {
  if (!hwnd || !IsWindowEnabled(hwnd)) return;
  if (Click) Click();
}

std::optional<LRESULT> CommandButton::OnReflected(UINT msg, WPARAM wp, LPARAM) {
  if (msg == WM_COMMAND && HIWORD(wp) == BN_CLICKED) {
    RunClick();
    return 0;
  }
  return std::nullopt;
}

std::wstring CommandButton::AccessKeys() const {
  const std::wstring text = Caption();
  const auto amp = text.find(L'&');
  if (amp == std::wstring::npos || amp + 1 >= text.size()) return {};
  return std::wstring(1, static_cast<wchar_t>(std::towlower(text[amp + 1])));
}

void CommandButton::AccessKeyPress(wchar_t) { RunClick(); }

LRESULT CALLBACK CommandButton::SubclassProc(HWND h, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR,
                                             DWORD_PTR self) {
  // The system button would press itself with a mouse capture, which a hidden window never
  // gets; the click is run directly, as a user's click would.
  if (msg == BM_CLICK) {
    reinterpret_cast<CommandButton*>(self)->RunClick();
    return 0;
  }
  return DefSubclassProc(h, msg, wp, lp);
}

}  // namespace delmo::app
