// The button's tooltip, drop-down menu, cursor and the two informational methods.
#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>

#include "controls/button/button_colors.h"
#include "controls/button/button_dropdown.h"
#include "controls/button/tkbutton.h"
#include "controls/shared/standard_cursor.h"
#include "forms/prompts.h"

namespace delmo::controls {

namespace {
TOOLINFOW ToolFor(HWND button, std::wstring& text) {
  TOOLINFOW ti{};
  ti.cbSize = sizeof(ti);
  ti.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  ti.hwnd = button;
  ti.uId = reinterpret_cast<UINT_PTR>(button);
  ti.hinst = GetModuleHandleW(nullptr);
  ti.lpszText = text.data();
  GetClientRect(button, &ti.rect);
  return ti;
}

}  // namespace

void tkbutton::DestroyToolTip() {
  if (tooltip_hwnd_ && IsWindow(tooltip_hwnd_)) DestroyWindow(tooltip_hwnd_);
  tooltip_hwnd_ = nullptr;
}

void tkbutton::RemakeToolTip() {
  DestroyToolTip();
  static const bool classes = [] {
    INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_BAR_CLASSES};
    return InitCommonControlsEx(&icc) != FALSE;
  }();
  (void)classes;
  DWORD style = TTS_ALWAYSTIP | TTS_NOPREFIX | (tooltip_type_ == 1 ? TTS_BALLOON : 0);
  tooltip_hwnd_ = CreateWindowExW(m_.RightToLeft ? WS_EX_LAYOUTRTL : 0, TOOLTIPS_CLASSW, nullptr, style,
                                  CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, hwnd, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
  if (!tooltip_hwnd_) return;
  static bool shadow_added = false;  // a class style: once for the process
  if (!shadow_added) {
    SetClassLongPtrW(tooltip_hwnd_, GCL_STYLE, GetClassLongPtrW(tooltip_hwnd_, GCL_STYLE) | CS_DROPSHADOW);
    shadow_added = true;
  }
  std::wstring text = tooltip_;
  TOOLINFOW ti = ToolFor(hwnd, text);
  SendMessageW(tooltip_hwnd_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
}

void tkbutton::ShowToolTip() {
  if (!m_.Enabled || menu_open_ || m_.mButtonState == kStatePressed) return;
  if (!tooltip_hwnd_) RemakeToolTip();
  if (!tooltip_hwnd_) return;
  std::wstring text = tooltip_;
  TOOLINFOW ti = ToolFor(hwnd, text);
  SendMessageW(tooltip_hwnd_, TTM_NEWTOOLRECTW, 0, reinterpret_cast<LPARAM>(&ti));
  SendMessageW(tooltip_hwnd_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&ti));
  // An empty title and no icon remove the title.
  SendMessageW(tooltip_hwnd_, TTM_SETTITLEW, static_cast<WPARAM>(tooltip_icon_),
               reinterpret_cast<LPARAM>(tooltip_title_.c_str()));
  SendMessageW(tooltip_hwnd_, TTM_SETMAXTIPWIDTH, 0, 240);
  // 0 means the system colour (so pure black cannot be chosen): set on every turn, or a colour
  // chosen before would stay in the tooltip that lives on.
  const COLORREF back = tooltip_back_ != 0 ? Rgb(tooltip_back_) : GetSysColor(COLOR_INFOBK);
  SendMessageW(tooltip_hwnd_, TTM_SETTIPBKCOLOR, back, 0);
}

void tkbutton::SetPopupMenu(forms::Menu* menu, long align, UINT flags, UINT default_item) {
  if (!menu || !menu->handle()) return;  // no menu: ignored
  popup_menu_ = menu;
  menu_align_ = align;
  menu_flags_ = flags;
  default_item_ = default_item;
}

void tkbutton::UnsetPopupMenu() {
  popup_menu_ = nullptr;
  default_item_ = 0;
  menu_open_ = false;
}

bool tkbutton::ShowDropDownMenu() {
  RECT rc;
  GetClientRect(hwnd, &rc);
  menu_showing_ = true;
  const DropDownPlacement place = PlaceDropDown(menu_align_, menu_flags_, rc.right, rc.bottom);
  if (!place.show) {
    menu_showing_ = false;
    return true;
  }
  if (place.keep_flags) menu_flags_ = place.flags;
  POINT at{place.x, place.y};
  ClientToScreen(hwnd, &at);
  HMENU menu = popup_menu_->handle();
  SetMenuDefaultItem(menu, default_item_ ? default_item_ : static_cast<UINT>(-1), FALSE);
  auto alive = AliveToken();
  // The chosen item's handler runs after the button has settled, never inside the menu loop.
  const UINT chosen = static_cast<UINT>(TrackPopupMenuEx(menu, place.flags | TPM_RETURNCMD | TPM_NONOTIFY, at.x, at.y,
                                                         GetAncestor(hwnd, GA_ROOT), nullptr));
  if (alive.expired()) return false;
  // The menu is gone: a leave notice from now on is a real leave, not the menu covering us.
  menu_showing_ = false;
  POINT cursor{};
  GetCursorPos(&cursor);
  if (CursorOverButton(cursor)) {
    menu_open_ = true;  // the next release resets the state
  } else {
    m_.mMouseDown = m_.mMouseOver = m_.mSpaceDown = false;
    m_.mButtonState = kStateNormal;
    menu_open_ = false;
    Redraw();
  }
  if (chosen) forms::Menu::Dispatch(chosen);
  return !alive.expired();
}

bool tkbutton::SetCursorShape() {
  HCURSOR cursor = nullptr;
  if (hand_pointer_) {
    cursor = hand_cursor_;
  } else if (mouse_pointer_ == 99) {
    cursor = mouse_icon_.icon;
  } else if (LPCWSTR id = StandardCursor(mouse_pointer_)) {
    cursor = LoadCursorW(nullptr, id);
  }
  if (!cursor) return false;
  SetCursor(cursor);
  return true;
}

bool tkbutton::OpenWebsite(std::wstring_view address) {
  const std::wstring target(address);
  const auto result = reinterpret_cast<INT_PTR>(
      ShellExecuteW(hwnd, L"open", target.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
  return result > 32;
}

void tkbutton::About() {
  forms::MsgBox(hwnd,
                L"tkbutton 1.0\n"
                L"The owner-drawn button of DELMO Antivirus.\n"
                L"Push, toggle and option modes, fourteen styles.\n"
                L"Made for this program and its users.",
                MB_OK | MB_ICONINFORMATION, L"About");
}

}  // namespace delmo::controls
