/*
 * Gives each owner-drawn control a child window and routes its messages to the object's
 * WindowProc. Create passes the object to CreateWindowExW, Proc stores it in the window's user
 * data on WM_NCCREATE, and later messages find it there. The destructor cuts that link before the
 * window goes. The position methods convert between the host's twips and the window's pixels.
 */
#include "forms/user_control.h"

#include "forms/format.h"
#include "forms/form.h"

namespace delmo::forms {

UserControl::UserControl() : alive_(std::make_shared<int>(0)) {}

UserControl::~UserControl() {
  // Expires the tokens handed out by AliveToken, which is how Raise learns that a handler deleted
  // the control.
  alive_.reset();
  // Messages sent while the window goes must not reach the half-destroyed object.
  if (hwnd && IsWindow(hwnd)) {
    // With the user data cleared, Proc gives the remaining messages to DefWindowProcW.
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    Detach();
    DestroyWindow(hwnd);
  }
  hwnd = nullptr;
}

bool UserControl::Create(HWND parent, int left, int top, int width, int height, DWORD style, DWORD ex_style) {
  HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSEXW wc{sizeof(wc)};
  // Succeeds once the class is registered, so only the first control of a class registers it.
  if (!GetClassInfoExW(instance, ClassName(), &wc)) {
    wc = WNDCLASSEXW{sizeof(wc)};
    wc.style = ClassStyle();
    wc.lpfnWndProc = Proc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = ClassName();
    if (!RegisterClassExW(&wc)) return false;
  }
  HWND h = CreateWindowExW(ex_style, ClassName(), L"", style | WS_CHILD, left, top, width, height, parent, nullptr,
                           instance, this);
  if (!h) return false;
  Attach(h);
  Created();
  return true;
}

LRESULT CALLBACK UserControl::Proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_NCCREATE) {
    auto* self = static_cast<UserControl*>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams);
    SetWindowLongPtrW(h, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    // Set this early because WindowProc uses hwnd for messages that arrive before CreateWindowExW
    // returns.
    if (self) self->hwnd = h;
  }
  auto* self = reinterpret_cast<UserControl*>(GetWindowLongPtrW(h, GWLP_USERDATA));
  // Covers messages sent before WM_NCCREATE and after the link is cut.
  if (!self) return DefWindowProcW(h, msg, wp, lp);
  try {
    Form::InUse busy(h);
    if (msg == WM_SETFOCUS || msg == WM_KILLFOCUS) {
      // The focused control shows as default; without the focus, the form's Default button.
      Form* form = Form::FromWindow(GetAncestor(h, GA_ROOT));
      self->ambient_.DisplayAsDefault = msg == WM_SETFOCUS || (form && form->DefaultButton == self);
      self->AmbientChanged(L"DisplayAsDefault");
    }
    LRESULT result = self->WindowProc(msg, wp, lp);
    // Done after WindowProc, so the control still receives its last message; it uses h and leaves
    // the object untouched.
    if (msg == WM_NCDESTROY) SetWindowLongPtrW(h, GWLP_USERDATA, 0);
    return result;
  } catch (...) {
    return DefWindowProcW(h, msg, wp, lp);  // never let an exception leave a window procedure
  }
}

LRESULT UserControl::WindowProc(UINT msg, WPARAM wp, LPARAM lp) { return DefWindowProcW(hwnd, msg, wp, lp); }

void UserControl::InitProperties() {}
void UserControl::ReadProperties(const PropertyBag&) {}
void UserControl::WriteProperties(PropertyBag&) const {}

void UserControl::SetAmbient(const AmbientProperties& a, std::wstring_view changed) {
  ambient_ = a;
  // The name is the control's own, so whatever the container passed is overwritten.
  ambient_.DisplayName = Name;
  AmbientChanged(changed);
}

namespace {
RECT RectInParent(HWND h) {
  RECT rc{};
  if (!h) return rc;
  GetWindowRect(h, &rc);
  // Maps both corners from screen to parent coordinates. Without a window the rectangle stays all
  // zero, and so do the sizes.
  MapWindowPoints(HWND_DESKTOP, GetParent(h), reinterpret_cast<POINT*>(&rc), 2);
  return rc;
}
}  // namespace

int UserControl::Left() const { return PixelsToTwipsX(RectInParent(hwnd).left); }
int UserControl::Top() const { return PixelsToTwipsY(RectInParent(hwnd).top); }
int UserControl::Width() const {
  RECT rc = RectInParent(hwnd);
  return PixelsToTwipsX(rc.right - rc.left);
}
int UserControl::Height() const {
  RECT rc = RectInParent(hwnd);
  return PixelsToTwipsY(rc.bottom - rc.top);
}

// Only the changed value is converted from twips. The other three go back as the pixels just read,
// so repeated calls add no rounding drift to them.
void UserControl::SetLeft(int twips) {
  RECT rc = RectInParent(hwnd);
  Move(TwipsToPixelsX(twips), rc.top, rc.right - rc.left, rc.bottom - rc.top);
}
void UserControl::SetTop(int twips) {
  RECT rc = RectInParent(hwnd);
  Move(rc.left, TwipsToPixelsY(twips), rc.right - rc.left, rc.bottom - rc.top);
}
void UserControl::SetWidth(int twips) {
  RECT rc = RectInParent(hwnd);
  Move(rc.left, rc.top, TwipsToPixelsX(twips), rc.bottom - rc.top);
}
void UserControl::SetHeight(int twips) {
  RECT rc = RectInParent(hwnd);
  Move(rc.left, rc.top, rc.right - rc.left, TwipsToPixelsY(twips));
}

}  // namespace delmo::forms
