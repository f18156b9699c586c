/*
 * Ties a button window to its model: window messages change the model, and the model is rendered
 * into a back buffer that WM_PAINT copies to the screen. WindowProc passes input to the On...
 * handlers, while leave, theme, colour and form activation changes meet in Subclass_WndProc.
 * Redraw is the common way to the screen; it renders first and then forces the paint. Rendering
 * also writes back into the model, so the state and text colour read afterwards are those the
 * painter settled on. The font, theme handle, tooltip and buffer belong to the button and are
 * released with it.
 */
#include "controls/button/tkbutton.h"

#include <algorithm>
#include <cstring>

#include "controls/button/button_access_key.h"
#include "controls/button/button_paint.h"

namespace delmo::controls {

namespace {
// The smallest size a button takes (220 twips).
constexpr int kMinSize = 15;

// Shift, Ctrl and Alt as the events report them: 1, 2 and 4.
int KeyShift(bool alt) {
  // A negative GetKeyState result means the key is down. Alt comes from the caller, which knows it
  // from the kind of key message; Shift with Alt gives 1 | 4 = 5.
  return (GetKeyState(VK_SHIFT) < 0 ? 1 : 0) | (GetKeyState(VK_CONTROL) < 0 ? 2 : 0) | (alt ? 4 : 0);
}
int MouseShift(WPARAM wp) {
  // The mouse message's wParam has no flag for Alt, so that key is asked for separately.
  return (wp & MK_SHIFT ? 1 : 0) | (wp & MK_CONTROL ? 2 : 0) | (GetKeyState(VK_MENU) < 0 ? 4 : 0);
}
// The cast through short keeps the sign. With the mouse captured, a point left of the window can
// arrive as 0xFFFF, which must become -1 and not 65535.
float MouseX(LPARAM lp) { return static_cast<float>(static_cast<short>(LOWORD(lp))); }
float MouseY(LPARAM lp) { return static_cast<float>(static_cast<short>(HIWORD(lp))); }
}  // namespace

tkbutton::tkbutton() = default;

tkbutton::~tkbutton() {
  // The base clears the window's link before it destroys the window, so WM_DESTROY never
  // reaches us: the tooltip (owned by the form, not by our window) goes here.
  DestroyToolTip();
  buffer_.Release();
  if (font_) DeleteObject(font_);
  if (m_.Theme) SystemButtonTheme().Close(m_.Theme);
}

// Resize comes last because it renders, and by then the font, theme and access key must be in the
// model. The active flag is read directly, as the form may have been activated before this window
// existed.
void tkbutton::Created() {
  HWND root = GetAncestor(hwnd, GA_ROOT);
  m_.mParentActive = root && GetActiveWindow() == root;
  m_.Font = Ambient().Font;
  RemakeFont();
  RefreshTheme();
  UpdateAccessKey();
  Resize();
}

// The new font is made before the old one goes, so a failure changes nothing. The model's
// FontHandle only borrows font_ and has to be updated with it. Callers repaint themselves.
void tkbutton::RemakeFont() {
  HFONT made = forms::CreateFontFrom(m_.Font);
  if (!made) return;  // keep the old font rather than none
  if (font_) DeleteObject(font_);
  font_ = made;
  m_.FontHandle = font_;
}

void tkbutton::UpdateAccessKey() { m_.AccessKey = ButtonAccessKey(m_.Caption); }

void tkbutton::Redraw() {
  if (!Render()) return;
  InvalidateRect(hwnd, nullptr, FALSE);
  UpdateWindow(hwnd);
}

// Returns false, leaving the model as it was, when there is no window, no client area or no buffer
// of the needed size.
bool tkbutton::Render() {
  if (!hwnd) return false;
  RECT rc;
  GetClientRect(hwnd, &rc);
  const int w = rc.right, h = rc.bottom;
  if (w <= 0 || h <= 0) return false;
  if (!buffer_.Resize(w, h)) return false;
  const PaintOutcome outcome = PaintButton(m_, buffer_.dc(), w, h);
  m_.mButtonState = outcome.ButtonState;
  m_.ForeColor = outcome.ForeColor;
  return true;
}

void tkbutton::Paint() {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  // A paint can arrive before anything was rendered. BeginPaint and EndPaint are needed even then:
  // they validate the area, without which WM_PAINT would keep coming.
  if (!buffer_.dc()) Render();
  buffer_.BlitTo(dc, ps.rcPaint);
  EndPaint(hwnd, &ps);
}

// Gives the window the outline the model asks for; a null region means the plain rectangle. Once
// SetWindowRgn succeeds the system owns the region, so wanted is deleted here only when it was not
// handed over. An equal region is not set again, which avoids a needless repaint.
void tkbutton::ApplyButtonRegion() {
  RECT rc;
  GetClientRect(hwnd, &rc);
  HRGN wanted = MakeButtonRegion(m_, rc.right, rc.bottom);
  HRGN current = CreateRectRgn(0, 0, 0, 0);
  const bool has_current = current && GetWindowRgn(hwnd, current) != ERROR;
  if (!wanted) {
    if (has_current) SetWindowRgn(hwnd, nullptr, TRUE);
  } else if (has_current && EqualRgn(wanted, current)) {
    DeleteObject(wanted);
  } else if (!SetWindowRgn(hwnd, wanted, TRUE)) {
    DeleteObject(wanted);  // the window took no ownership
  }
  if (current) DeleteObject(current);
}

void tkbutton::RefreshTheme() {
  if (RefreshButtonTheme(m_, hwnd)) ApplyButtonRegion();
}

void tkbutton::Resize() {
  RECT rc;
  GetClientRect(hwnd, &rc);
  // A window of 10 by 40 is grown to 15 by 40. Region and picture wait for the second pass, so
  // neither is made for the size being given up.
  if (rc.right < kMinSize || rc.bottom < kMinSize) {
    RECT wr;
    GetWindowRect(hwnd, &wr);
    // WM_SIZE follows and comes back here with the grown size.
    SetWindowPos(hwnd, nullptr, 0, 0, std::max<int>(wr.right - wr.left, kMinSize),
                 std::max<int>(wr.bottom - wr.top, kMinSize), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    return;
  }
  ApplyButtonRegion();
  Redraw();
}

void tkbutton::Subclass_WndProc(bool bBefore, bool& /*bHandled*/, LRESULT& /*lReturn*/, HWND& lHwnd, UINT& uMsg,
                                WPARAM& wParam, LPARAM& /*lParam*/) {
  if (bBefore) return;  // the button takes every message after default handling
  switch (uMsg) {
    case WM_MOUSELEAVE:
      // The handle may be the form's, as FormActivated passes it, so a leave counts only when it
      // is the button's own.
      if (lHwnd == hwnd) OnMouseLeave();
      break;
    case WM_THEMECHANGED:
      RefreshTheme();
      Redraw();
      break;
    case WM_SYSCOLORCHANGE:
      Redraw();
      break;
    case WM_ACTIVATE:
    case WM_NCACTIVATE: {
      // A minimised form's deactivation carries the minimised flag in the high word.
      const bool active = uMsg == WM_ACTIVATE ? LOWORD(wParam) != WA_INACTIVE : wParam != 0;
      if (active) {
        m_.mParentActive = true;
        m_.mButtonState = kStateNormal;
      } else {
        // Losing activation ends a press in progress: capture, mouse, Space and focus flags all
        // go, so nothing half pressed remains. Activation does not set mHasFocus again.
        ReleaseOwnCapture();
        m_.mMouseDown = m_.mSpaceDown = m_.mHasFocus = m_.mParentActive = false;
        m_.mButtonState = kStateNormal;
      }
      Redraw();
      break;
    }
    default:
      break;
  }
}

void tkbutton::FormActivated(bool active) {
  bool handled = false;
  LRESULT result = 0;
  HWND form = GetAncestor(hwnd, GA_ROOT);
  UINT msg = WM_ACTIVATE;
  // The high word stays zero, so the handler sees a plain activation or deactivation.
  WPARAM wp = active ? WA_ACTIVE : WA_INACTIVE;
  LPARAM lp = 0;
  Subclass_WndProc(false, handled, result, form, msg, wp, lp);
}

void tkbutton::SysColorChanged() {
  bool handled = false;
  LRESULT result = 0;
  UINT msg = WM_SYSCOLORCHANGE;
  WPARAM wp = 0;
  LPARAM lp = 0;
  Subclass_WndProc(false, handled, result, hwnd, msg, wp, lp);
}

void tkbutton::AmbientChanged(std::wstring_view name) {
  // The flag is refreshed whichever ambient property changed, but only the two names below cause a
  // repaint.
  m_.mDisplayAsDefault = Ambient().DisplayAsDefault;
  if (name == L"DisplayAsDefault" || name == L"BackColor") Redraw();
}

std::wstring tkbutton::AccessKeys() const { return m_.AccessKey ? std::wstring(1, m_.AccessKey) : std::wstring(); }

LRESULT tkbutton::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_PAINT:
      Paint();
      return 0;
    case WM_PRINTCLIENT:
      if (!buffer_.dc()) Render();
      buffer_.BlitTo(reinterpret_cast<HDC>(wp), RECT{0, 0, buffer_.width(), buffer_.height()});
      return 0;
    case WM_ERASEBKGND:
      // Claims the background as erased. The buffer covers the whole client area, and erasing
      // first would flicker.
      return 1;
    case WM_SIZE:
      Resize();
      return 0;
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(m_.Caption.size());
    case WM_GETTEXT: {
      // Screen readers and automation read the caption as the window text.
      if (wp == 0 || !lp) return 0;
      // wp counts the terminator too: with a caption of "Cancel" and wp = 4, n is 3 and the caller
      // gets "Can".
      const std::size_t n = std::min<std::size_t>(m_.Caption.size(), wp - 1);
      auto* out = reinterpret_cast<wchar_t*>(lp);
      std::memcpy(out, m_.Caption.data(), n * sizeof(wchar_t));
      out[n] = L'\0';
      return static_cast<LRESULT>(n);
    }
    case WM_SETTEXT:
      SetCaption(lp ? reinterpret_cast<const wchar_t*>(lp) : L"");
      return TRUE;
    case WM_GETDLGCODE:
      return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    case WM_SETCURSOR:
      if (LOWORD(lp) == HTCLIENT && SetCursorShape()) return TRUE;
      break;
    case WM_MOUSEMOVE:
      OnMouseMove(lp);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK: {
      // Buttons are reported as 1 left, 2 right and 4 middle. Second clicks of the right and
      // middle buttons count as ordinary presses; the left one has its own case below.
      const int button = msg == WM_LBUTTONDOWN ? 1 : (msg == WM_MBUTTONDOWN || msg == WM_MBUTTONDBLCLK) ? 4 : 2;
      if (button == 1 && GetFocus() != hwnd) ::SetFocus(hwnd);
      // Capture brings the release here even when the pointer has left the button.
      if (GetCapture() != hwnd) SetCapture(hwnd);
      OnMouseDown(button, MouseShift(wp), MouseX(lp), MouseY(lp));
      return 0;
    }
    case WM_LBUTTONDBLCLK:
      if (GetFocus() != hwnd) ::SetFocus(hwnd);
      OnDoubleClick();
      return 0;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP: {
      const int button = msg == WM_LBUTTONUP ? 1 : msg == WM_MBUTTONUP ? 4 : 2;
      OnMouseUp(button, MouseShift(wp), MouseX(lp), MouseY(lp));
      return 0;
    }
    case WM_KEYDOWN:
      // Bit 30 of lParam tells that the key was already down, which marks auto-repeat.
      OnKeyDown(static_cast<int>(wp), KeyShift(false), (lp & (1 << 30)) != 0);
      return 0;
    case WM_SYSKEYDOWN:
      // Alt+Space opens the form's system menu and is no key of ours.
      if (wp != VK_SPACE)
        OnKeyDown(static_cast<int>(wp), KeyShift(true), (lp & (1 << 30)) != 0);
      // Unlike WM_KEYDOWN this goes on to default handling, so the system's Alt combinations keep
      // working.
      break;
    case WM_KEYUP:
      OnKeyUp(static_cast<int>(wp), KeyShift(false));
      return 0;
    case WM_CHAR:
      Raise(KeyPress, static_cast<int>(wp));
      return 0;
    case WM_SETFOCUS:
      OnSetFocus();
      return 0;
    case WM_KILLFOCUS:
      OnKillFocus();
      return 0;
    case WM_CAPTURECHANGED:
      // lParam names the window gaining the capture. The flag keeps a release made by the button
      // itself from being taken for a lost capture.
      if (reinterpret_cast<HWND>(lp) != hwnd && !releasing_capture_) OnCaptureLost();
      return 0;
    case WM_CANCELMODE:
      OnCaptureLost();
      break;
    case BM_CLICK:
      PerformClick();
      return 0;
    case WM_MOUSELEAVE:
    case WM_THEMECHANGED:
    case WM_SYSCOLORCHANGE: {
      // Default handling runs first because Subclass_WndProc expects to come after it, and its
      // result is what the sender receives.
      LRESULT result = DefWindowProcW(hwnd, msg, wp, lp);
      bool handled = false;
      HWND self = hwnd;
      Subclass_WndProc(false, handled, result, self, msg, wp, lp);
      return result;
    }
    case WM_ENABLE:
      // EnableWindow from anywhere (a Control&, the form): the look and Enabled follow.
      if (m_.Enabled != (wp != 0)) {
        m_.Enabled = wp != 0;
        Redraw();
      }
      return 0;
    case WM_DESTROY:
      DestroyToolTip();
      break;
    default:
      break;
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

}  // namespace delmo::controls
