/*
 * Takes top-level windows through creation, loading, showing, an optional modal loop and
 * unloading. The window procedure finds the object through GWLP_USERDATA and hands messages to
 * OnMessage, which routes notifications back to the child controls. LoadForm comes before any use
 * of the window: it creates window and controls, then runs Load. Unloading hides the window and
 * flips flags, and a later LoadForm may swap in a fresh object, so callers go on with the form it
 * returns. The set of live forms tells a modal loop which windows to disable.
 */
#include "forms/form.h"

#include <set>
#include <vector>

#include "forms/user_control.h"
#include "forms/yield.h"
#include "resources/resource_ids.h"

namespace delmo::forms {

namespace {
// A function-local static is built on first call, so a Form constructed during static
// initialisation elsewhere still finds the set ready.
std::set<Form*>& LiveForms() {
  static std::set<Form*> forms;
  return forms;
}

BOOL CALLBACK CollectChild(HWND child, LPARAM list) {
  reinterpret_cast<std::vector<HWND>*>(list)->push_back(child);
  return TRUE;
}

// Every control of the layer inside a form, depth first.
template <class Fn>
void ForEachDescendant(HWND root, Fn fn) {
  // The handles are gathered before fn runs, so fn works from a fixed list even if it changes the
  // windows. EnumChildWindows also reports grandchildren; handles without a Control are skipped.
  std::vector<HWND> children;
  EnumChildWindows(root, CollectChild, reinterpret_cast<LPARAM>(&children));
  for (HWND child : children)
    if (Control* c = Control::FromHwnd(child)) fn(c);
}
}  // namespace

// Only stores the settings; the window waits for EnsureWindow. On a renewal this insert puts back
// the address that Retire took out.
Form::Form(std::wstring caption, int width, int height, DWORD style, DWORD ex_style)
    : caption_(std::move(caption)), width_(width), height_(height), style_(style), ex_style_(ex_style) {
  LiveForms().insert(this);
}

Form::~Form() {
  LiveForms().erase(this);
  if (hwnd && IsWindow(hwnd)) {
    // Cleared before DestroyWindow, so the messages it sends reach DefWindowProcW and not a
    // virtual OnMessage whose derived part is already gone.
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    Detach();
    DestroyWindow(hwnd);
  }
  hwnd = nullptr;
}

Form* Form::FromWindow(HWND h) { return dynamic_cast<Form*>(Control::FromHwnd(h)); }

LRESULT CALLBACK Form::Proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  // The object arrives as the last argument of CreateWindowExW. hwnd is set here already because
  // OnMessage uses it while creation is still going on. Messages before this one find no object
  // and get default handling.
  if (msg == WM_NCCREATE) {
    auto* self = static_cast<Form*>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams);
    SetWindowLongPtrW(h, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    if (self) self->hwnd = h;
  }
  auto* self = reinterpret_cast<Form*>(GetWindowLongPtrW(h, GWLP_USERDATA));
  if (!self) return DefWindowProcW(h, msg, wp, lp);
  try {
    // A handler may unload this form and show it again; the count stops LoadForm from destroying
    // the object whose code is still on the stack.
    InUse busy(self);
    return self->OnMessage(msg, wp, lp);
  } catch (...) {
    return DefWindowProcW(h, msg, wp, lp);  // never let an exception leave a window procedure
  }
}

void Form::EnsureWindow() {
  // Runs once and keeps its result: after a failed registration every later call returns without a
  // window.
  static const bool registered = [] {
    WNDCLASSEXW wc{sizeof(wc)};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = Proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hIcon = LoadIconW(wc.hInstance, MAKEINTRESOURCEW(IDI_DELMO));
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = kFormClass;
    return RegisterClassExW(&wc) != 0;
  }();
  if (hwnd || !registered) return;
  HINSTANCE instance = GetModuleHandleW(nullptr);
  HWND h = CreateWindowExW(ex_style_ | WS_EX_CONTROLPARENT, kFormClass, caption_.c_str(), style_ | WS_CLIPCHILDREN,
                           CW_USEDEFAULT, CW_USEDEFAULT, width_, height_, nullptr, nullptr, instance, this);
  if (!h) {
    hwnd = nullptr;  // set at WM_NCCREATE when the window was refused later in its creation
    return;
  }
  // The controls need a parent handle, so this comes after creation. CreateControls is virtual and
  // would not reach the derived form from the constructor.
  Attach(h);
  CreateControls();
}

Form& Form::LoadForm() {
  // Renewed only when nothing of the old object can still be running.
  if (unloaded_ && renew_ && in_use_ == 0 && !modal_ && !(hwnd && IsWindowVisible(hwnd))) {
    // renew destroys this object, so the pointer is copied out first and no member is touched
    // afterwards. The new object starts with a null renew_ and must be given it, or it could not
    // be renewed in turn.
    Form* (*renew)(Form*) = renew_;
    Form* fresh = renew(this);
    fresh->renew_ = renew;
    return fresh->LoadForm();
  }
  EnsureWindow();
  // Load works on the controls: without a window there are none, so the form stays unloaded
  // and the caller sees it by hwnd (or Loaded()).
  if (loaded_ || !hwnd) return *this;
  // Both flags change before the handler runs, so a Load that calls Show does not start Load
  // again.
  loaded_ = true;
  unloaded_ = false;
  InUse busy(this);
  if (Load) Load();
  return *this;
}

void Form::Retire() {
  LiveForms().erase(this);
  if (!hwnd) return;
  SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
  Detach();
}

// Works on the form LoadForm returns, since a renewal may have ended this object.
void Form::Show() {
  Form& self = LoadForm();
  if (!self.hwnd) return;
  ShowWindow(self.hwnd, SW_SHOW);  // a minimised form stays minimised
  SetForegroundWindow(self.hwnd);
}

void Form::ShowModal(Form& owner) { LoadForm().RunModal(owner); }

void Form::RunModal(Form& owner) {
  if (!hwnd || modal_) return;
  InUse busy(this);
  // The program's other forms take no input while this one is up.
  std::vector<HWND> disabled;
  // Only windows that are enabled now are disabled and remembered. If A shows B and B shows C, the
  // loop of C disables B but leaves A out, so closing C enables B while A stays disabled for the
  // loop of B.
  for (Form* f : LiveForms())
    if (f != this && f->hwnd && IsWindowEnabled(f->hwnd)) {
      EnableWindow(f->hwnd, FALSE);
      disabled.push_back(f->hwnd);
    }
  // For a top-level window this sets the owner, which keeps the form above it.
  if (owner.hwnd) SetWindowLongPtrW(hwnd, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(owner.hwnd));
  modal_ = true;
  Show();
  MSG msg;
  bool quit = false;
  // Visibility is tested only between messages, which is why Hide posts one.
  while (IsWindow(hwnd) && IsWindowVisible(hwnd)) {
    if (GetMessageW(&msg, nullptr, 0, 0) <= 0) {
      quit = true;
      break;
    }
    if (!forms::PreTranslate(msg)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }
  modal_ = false;
  // Enabled before the owner is activated below. A window may have been destroyed during the loop,
  // hence the check.
  for (HWND h : disabled)
    if (IsWindow(h)) EnableWindow(h, TRUE);
  if (owner.hwnd && IsWindowVisible(owner.hwnd)) SetActiveWindow(owner.hwnd);
  // This loop swallowed WM_QUIT; posting it again with the same exit code lets the outer loop end
  // too.
  if (quit) PostQuitMessage(static_cast<int>(msg.wParam));
}

void Form::Hide() {
  if (!hwnd) return;
  ShowWindow(hwnd, SW_HIDE);
  if (modal_) PostMessageW(hwnd, WM_NULL, 0, 0);  // wakes the modal loop
}

// Without a QueryUnload handler nothing can cancel. unloaded_ takes the old loaded_ before that is
// cleared, so a form whose Load never ran is not marked for renewal.
bool Form::DoUnload(int mode) {
  if (QueryUnload && QueryUnload(mode)) return false;
  Hide();
  unloaded_ = loaded_;
  loaded_ = false;
  return true;
}

bool Form::Unload() { return DoUnload(kUnloadCode); }

void Form::SetCaption(std::wstring_view caption) {
  caption_ = caption;
  if (hwnd) SetWindowTextW(hwnd, caption_.c_str());
}

std::wstring Form::Caption() const { return caption_; }

LRESULT Form::OnMessage(UINT msg, WPARAM wp, LPARAM lp) {
  if (IsReflectedMessage(msg)) {
    if (auto handled = RouteToChild(msg, wp, lp)) return *handled;
    // A zero lParam means a menu or accelerator; controls put their handle there.
    if (msg == WM_COMMAND && lp == 0 && Menu::Dispatch(LOWORD(wp))) return 0;
  }
  switch (msg) {
    case WM_CLOSE:
      // DefWindowProcW would destroy the window; here it is only hidden, or stays up if cancelled.
      DoUnload(kUnloadControlMenu);
      return 0;
    case WM_ACTIVATE: {
      // Default handling goes first because it may move the keyboard focus; the user controls are
      // told afterwards.
      LRESULT r = DefWindowProcW(hwnd, msg, wp, lp);
      bool active = LOWORD(wp) != WA_INACTIVE;
      ForEachDescendant(hwnd, [active](Control* c) {
        if (auto* uc = dynamic_cast<UserControl*>(c)) uc->FormActivated(active);
      });
      return r;
    }
    case WM_SYSCOLORCHANGE:
      ForEachDescendant(hwnd, [](Control* c) {
        if (auto* uc = dynamic_cast<UserControl*>(c)) uc->SysColorChanged();
      });
      return 0;
    case WM_PRINTCLIENT: {
      RECT rc;
      GetClientRect(hwnd, &rc);
      FillRect(reinterpret_cast<HDC>(wp), &rc, GetSysColorBrush(COLOR_BTNFACE));
      return 0;
    }
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

bool Form::PreTranslate(MSG& msg) {
  if (!hwnd) return false;
  if (msg.message == WM_SYSCHAR) {
    // Matching is done in lower case, so Alt+S and Alt+Shift+S both look for "s". The first
    // visible, enabled control that lists the key wins; without one the message goes on to normal
    // dispatch.
    wchar_t key = static_cast<wchar_t>(msg.wParam);
    CharLowerBuffW(&key, 1);
    Control* target = nullptr;
    ForEachDescendant(hwnd, [&](Control* c) {
      if (!target && IsWindowVisible(c->hwnd) && IsWindowEnabled(c->hwnd) &&
          c->AccessKeys().find(key) != std::wstring::npos)
        target = c;
    });
    if (target) {
      target->AccessKeyPress(key);
      return true;
    }
    return false;
  }
  // GetKeyState is negative while a key is down, so Tab with Ctrl or Alt is left alone.
  if (msg.message == WM_KEYDOWN && msg.wParam == VK_TAB && GetKeyState(VK_CONTROL) >= 0 &&
      GetKeyState(VK_MENU) >= 0) {
    HWND focus = GetFocus();
    if (!focus || !IsChild(hwnd, focus)) return false;
    // A control that wants Tab for itself gets it.
    if (SendMessageW(focus, WM_GETDLGCODE, msg.wParam, reinterpret_cast<LPARAM>(&msg)) &
        (DLGC_WANTTAB | DLGC_WANTALLKEYS))
      return false;
    HWND next = GetNextDlgTabItem(hwnd, focus, GetKeyState(VK_SHIFT) < 0);
    if (next) ::SetFocus(next);
    return true;
  }
  if (msg.message == WM_KEYDOWN && (msg.wParam == VK_RETURN || msg.wParam == VK_ESCAPE)) {
    Control* target = msg.wParam == VK_RETURN ? DefaultButton : CancelButton;
    // With no usable target the key goes to the focused control as usual.
    if (!target || !target->hwnd || !IsWindowVisible(target->hwnd) || !IsWindowEnabled(target->hwnd)) return false;
    HWND focus = GetFocus();
    if (focus && IsChild(hwnd, focus)) {
      // A focused button clicks on its own Enter; a control that wants the key keeps it.
      const LRESULT code = SendMessageW(focus, WM_GETDLGCODE, msg.wParam, reinterpret_cast<LPARAM>(&msg));
      if (code & (DLGC_BUTTON | DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON | DLGC_WANTALLKEYS)) return false;
    }
    target->AccessKeyPress(msg.wParam == VK_RETURN ? L'\r' : L'\x1b');
    return true;
  }
  return false;
}

}  // namespace delmo::forms
