/*
 * Links each window to its C++ object through a window property, and builds the shared behaviour
 * of controls on that link. CreateChild makes the window, attaches the object and sets the font;
 * FromHwnd later finds the object again. Notifications that Windows sends to a parent are handed
 * by RouteToChild to the child's OnReflected, where an empty result means the parent must go on
 * handling them.
 */
#include "forms/controls.h"

#include "forms/access_key.h"
#include "forms/font.h"

namespace delmo::forms {

namespace {
// The property that ties a window to its control, by atom: a property named by text costs an
// extra atom lookup on every message that finds its control.
const wchar_t* ControlProp() {
  static const ATOM atom = GlobalAddAtomW(L"DELMO.Control");
  return atom ? MAKEINTATOM(atom) : L"DELMO.Control";
}

// The standard font of new controls, shared by every intrinsic control.
HFONT DefaultFont() {
  // Windows do not own the font set on them, so this shared one must outlive every control and is
  // never deleted.
  static const HFONT font = CreateFontFrom(FontDesc{});
  return font;
}

int NextChildId() {
  static int next = 1000;
  return next++;
}
}  // namespace

COLORREF ButtonFace() { return GetSysColor(COLOR_BTNFACE); }

Control::~Control() {
  // The window may already be gone, since destroying a parent destroys its children. The property
  // goes first, so that messages sent during DestroyWindow no longer find an object whose derived
  // part has been destroyed.
  if (hwnd && IsWindow(hwnd)) {
    RemovePropW(hwnd, ControlProp());
    DestroyWindow(hwnd);
  }
}

void Control::SetVisible(bool visible) {
  if (hwnd) ShowWindow(hwnd, visible ? SW_SHOWNA : SW_HIDE);
}
// Reads the control's own style bit; IsWindowVisible would also report false whenever a parent is
// hidden.
bool Control::Visible() const { return hwnd && (GetWindowLongW(hwnd, GWL_STYLE) & WS_VISIBLE); }
void Control::SetEnabled(bool enabled) {
  if (hwnd) EnableWindow(hwnd, enabled);
}
bool Control::Enabled() const { return hwnd && IsWindowEnabled(hwnd); }
void Control::Move(int left, int top, int width, int height) {
  if (hwnd) SetWindowPos(hwnd, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}
void Control::Refresh() {
  if (hwnd) RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}
void Control::SetFocus() {
  if (hwnd) ::SetFocus(hwnd);
}

Control* Control::FromHwnd(HWND h) {
  return h ? static_cast<Control*>(GetPropW(h, ControlProp())) : nullptr;
}

std::optional<LRESULT> Control::OnReflected(UINT, WPARAM, LPARAM) { return std::nullopt; }

void Control::Attach(HWND h) {
  hwnd = h;
  if (h) SetPropW(h, ControlProp(), this);
}

void Control::Detach() {
  if (hwnd) RemovePropW(hwnd, ControlProp());
}

bool Control::CreateChild(HWND parent, const wchar_t* window_class, std::wstring_view text, DWORD style,
                          DWORD ex_style, int left, int top, int width, int height) {
  std::wstring caption(text);
  HWND h = CreateWindowExW(ex_style, window_class, caption.c_str(), style | WS_CHILD, left, top, width, height,
                           parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(NextChildId())),
                           GetModuleHandleW(nullptr), nullptr);
  if (!h) return false;
  Attach(h);
  // Sent after Attach, so the window procedure can already find its object when the font arrives.
  SendMessageW(h, WM_SETFONT, reinterpret_cast<WPARAM>(DefaultFont()), FALSE);
  return true;
}

bool IsReflectedMessage(UINT msg) {
  return msg == WM_COMMAND || msg == WM_NOTIFY || (msg >= WM_CTLCOLORMSGBOX && msg <= WM_CTLCOLORSTATIC);
}

std::optional<LRESULT> RouteToChild(UINT msg, WPARAM wp, LPARAM lp) {
  // A WM_COMMAND from a menu or an accelerator has lp 0 and names no child window.
  if (!lp || !IsReflectedMessage(msg)) return std::nullopt;
  HWND child = msg == WM_NOTIFY ? reinterpret_cast<NMHDR*>(lp)->hwndFrom : reinterpret_cast<HWND>(lp);
  Control* control = Control::FromHwnd(child);
  return control ? control->OnReflected(msg, wp, lp) : std::nullopt;
}

wchar_t AccessKeyOf(std::wstring_view caption) {
  // Stopping one short ignores a lone "&" at the end. In "A&&B &Go" the pair is skipped and the
  // next "&" gives 'g'.
  for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != L'&') continue;
    if (caption[i + 1] == L'&') {
      ++i;  // "&&" is a literal ampersand
      continue;
    }
    wchar_t key = caption[i + 1];
    CharLowerBuffW(&key, 1);
    return key;
  }
  return 0;
}

}  // namespace delmo::forms
