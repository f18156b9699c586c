#include <map>

#include "forms/controls.h"

namespace delmo::forms {

namespace {
// Menu ids share WM_COMMAND's 16 bits with nothing else of a form (controls report by handle).
constexpr UINT kFirstMenuId = 0x8000;

std::map<UINT, std::function<void()>>& Handlers() {
  static std::map<UINT, std::function<void()>> handlers;
  return handlers;
}

UINT NextMenuId() {
  static UINT next = kFirstMenuId;
  for (;;) {
    UINT id = next;
    next = next >= 0xFFFF ? kFirstMenuId : next + 1;
    if (!Handlers().count(id)) return id;
  }
}

Menu::PopupSeam& Seam() {
  static Menu::PopupSeam seam;
  return seam;
}
}  // namespace

Menu::Menu() : menu_(CreatePopupMenu()) {}

Menu::~Menu() {
  for (UINT id : ids_) Handlers().erase(id);
  // Submenus belong to their own Menu objects: detach them before destroying ours.
  for (int i = GetMenuItemCount(menu_) - 1; i >= 0; --i)
    if (GetSubMenu(menu_, i)) RemoveMenu(menu_, static_cast<UINT>(i), MF_BYPOSITION);
  DestroyMenu(menu_);
}

UINT Menu::Add(std::wstring_view caption, std::function<void()> handler, Menu* sub) {
  std::wstring text(caption);
  if (sub) {
    AppendMenuW(menu_, MF_STRING | MF_POPUP, reinterpret_cast<UINT_PTR>(sub->menu_), text.c_str());
    return 0;
  }
  UINT id = NextMenuId();
  Handlers()[id] = std::move(handler);
  ids_.push_back(id);
  AppendMenuW(menu_, MF_STRING, id, text.c_str());
  return id;
}

void Menu::AddSeparator() { AppendMenuW(menu_, MF_SEPARATOR, 0, nullptr); }

void Menu::SetChecked(UINT id, bool checked) {
  CheckMenuItem(menu_, id, MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
}

void Menu::SetItemEnabled(UINT id, bool enabled) {
  EnableMenuItem(menu_, id, MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
}

void Menu::Popup(HWND owner) {
  UINT chosen = 0;
  if (Seam()) {
    chosen = Seam()(menu_, owner);
  } else {
    POINT at{};
    GetCursorPos(&at);
    SetForegroundWindow(owner);
    chosen = static_cast<UINT>(TrackPopupMenuEx(menu_, TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON, at.x, at.y,
                                                owner, nullptr));
    PostMessageW(owner, WM_NULL, 0, 0);  // lets the menu close when the user clicks elsewhere
  }
  if (chosen) Dispatch(chosen);
}

bool Menu::Dispatch(UINT id) {
  auto it = Handlers().find(id);
  if (it == Handlers().end()) return false;
  auto handler = it->second;  // the handler may destroy its menu
  if (handler) handler();
  return true;
}

void Menu::SetPopupSeam(PopupSeam seam) { Seam() = std::move(seam); }

}  // namespace delmo::forms
