// The button's answers to the mouse, the keyboard, focus and access keys.
#include <windows.h>
#include <windowsx.h>

#include "controls/button/tkbutton.h"

namespace delmo::controls {

void tkbutton::SetState(int state) {
  if (m_.mButtonState == state) return;
  m_.mButtonState = state;
  Redraw();
}

bool tkbutton::CursorOverButton(POINT screen) const { return WindowFromPoint(screen) == hwnd; }

void tkbutton::ReleaseOwnCapture() {
  if (GetCapture() != hwnd) return;
  // Our own release is no capture lost to another window.
  releasing_capture_ = true;
  ReleaseCapture();
  releasing_capture_ = false;
}

void tkbutton::OnMouseMove(LPARAM lp) {
  POINT at{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
  ClientToScreen(hwnd, &at);
  m_.mMouseOver = CursorOverButton(at);
  if (m_.mMouseOver) {
    TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, hwnd, 0};
    TrackMouseEvent(&track);
    if (!Raise(MouseEnter)) return;
  }
  if (m_.mSpaceDown) return;
  if (!m_.mMouseOver) {
    SetState(kStateNormal);
  } else if (m_.mMouseDown) {
    SetState(kStatePressed);
  } else if (m_.mButtonState != kStateHot) {
    m_.mButtonState = kStateHot;
    Redraw();
    ShowToolTip();  // brought up to date each time the button turns hot
  }
}

void tkbutton::OnMouseDown(int button, int shift, float x, float y) {
  last_button_ = button;
  last_shift_ = shift;
  last_x_ = x;
  last_y_ = y;
  if (button != 1 && !menu_open_) return;  // right and middle presses are swallowed
  left_press_live_ = button == 1;
  m_.mHasFocus = true;
  m_.mMouseDown = true;
  if (!m_.mSpaceDown) SetState(kStatePressed);
  if (!popup_menu_) {
    Raise(MouseDown, button, shift, x, y);
  } else if (!menu_open_) {
    ShowDropDownMenu();
  }
}

bool tkbutton::FinishPress() {
  if (m_.Mode == 1) {
    SetValue(!m_.Value);
  } else if (m_.Mode == 2) {
    UncheckSiblings();
    SetValue(true);
  }
  m_.mButtonState = kStateNormal;
  Redraw();
  m_.mMouseDown = false;
  // The Click handler may run a whole scan: the press is over before it starts, so the Stop
  // click and every other window get the mouse.
  ReleaseOwnCapture();
  return Raise(Click);
}

void tkbutton::OnMouseUp(int button, int shift, float x, float y) {
  if (popup_menu_) {
    m_.mMouseDown = left_press_live_ = false;
    menu_open_ = false;
    m_.mButtonState = kStateNormal;
    Redraw();
    ReleaseOwnCapture();
    return;
  }
  if (button == 1) {
    m_.mMouseDown = false;
    const bool live = left_press_live_;
    left_press_live_ = false;
    RECT rc;
    GetClientRect(hwnd, &rc);
    // Strictly inside: a release on the edge or at 0 is no click.
    if (live && x > 0 && x < rc.right && y > 0 && y < rc.bottom && !FinishPress()) return;
  }
  ReleaseOwnCapture();
  Raise(MouseUp, button, shift, x, y);
}

void tkbutton::OnDoubleClick() {
  // The system's double click replaces the second press.
  if (last_button_ != 1) return;
  SetCapture(hwnd);
  m_.mButtonState = kStatePressed;
  Redraw();
  auto alive = AliveToken();
  OnMouseDown(last_button_, last_shift_, last_x_, last_y_);
  if (alive.expired()) return;
  if (!popup_menu_) {
    Raise(DblClick);
  } else if (!menu_open_) {
    ShowDropDownMenu();
  }
}

void tkbutton::PerformClick() {
  // Automation's click: a left release inside, without MouseDown or MouseUp.
  if (!m_.Enabled || popup_menu_) return;
  if (m_.mSpaceDown) m_.mSpaceDown = false;
  FinishPress();
}

void tkbutton::OnKeyDown(int key, int shift, bool repeat) {
  switch (key) {
    case VK_RETURN:
      if (!Raise(Click)) return;
      break;
    case VK_SPACE:
      if (shift == 4) return;
      if (m_.mMouseDown) {
        SetState(m_.mMouseOver ? kStatePressed : kStateNormal);
      } else if (!(repeat && m_.mSpaceDown)) {  // a held key toggles once
        m_.mSpaceDown = true;
        if (m_.Mode == 1) {
          SetValue(!m_.Value);
        } else if (m_.Mode == 2) {
          UncheckSiblings();
          SetValue(true);
        }
        SetState(kStatePressed);
      }
      if (GetCapture() != hwnd) {
        ReleaseCapture();
        SetCapture(hwnd);
      }
      break;
    case VK_LEFT:
    case VK_UP:
      FocusNeighbour(true);
      break;
    case VK_RIGHT:
    case VK_DOWN:
      FocusNeighbour(false);
      break;
    default:
      if (m_.mSpaceDown) {  // another key cancels the Space press: no Click follows
        m_.mSpaceDown = false;
        m_.mButtonState = kStateNormal;
        Redraw();
      }
      break;
  }
  Raise(KeyDown, key, shift);
}

void tkbutton::OnKeyUp(int key, int shift) {
  if (key != VK_SPACE) return;
  ReleaseOwnCapture();
  POINT at{};
  GetCursorPos(&at);
  bool click = false;
  if (!CursorOverButton(at)) {
    SetState(kStateNormal);
    click = m_.mSpaceDown && !m_.mMouseDown;
  } else if (m_.mMouseDown) {
    SetState(kStatePressed);
  } else {
    SetState(kStateHot);
    click = m_.mSpaceDown;
  }
  // The press is over before Click runs (it may run a scan).
  m_.mSpaceDown = false;
  m_.mMouseDown = false;
  if (click && !Raise(Click)) return;
  Raise(KeyUp, key, shift);
}

void tkbutton::OnCaptureLost() {
  // Another window took the mouse mid-press (a message box, a menu): the press is void.
  if (menu_showing_) return;
  left_press_live_ = false;
  m_.mMouseDown = false;
  m_.mSpaceDown = false;
  SetState(kStateNormal);
}

void tkbutton::OnSetFocus() {
  m_.mHasFocus = true;
  Redraw();
}

void tkbutton::OnKillFocus() {
  // The press ends with the focus: the mouse must not stay with us (Space held it).
  ReleaseOwnCapture();
  left_press_live_ = false;
  m_.mHasFocus = m_.mMouseDown = m_.mSpaceDown = false;
  m_.mButtonState = m_.mParentActive && m_.mMouseOver ? kStateHot : kStateNormal;
  Redraw();
}

void tkbutton::OnMouseLeave() {
  m_.mMouseOver = false;
  if (popup_menu_) {
    if (menu_showing_) {
      menu_showing_ = false;
      menu_open_ = true;
      return;
    }
    menu_open_ = false;
  }
  if (m_.mSpaceDown) return;
  SetState(kStateNormal);
  Raise(MouseLeave);
}

void tkbutton::FocusNeighbour(bool previous) {
  HWND root = GetAncestor(hwnd, GA_ROOT);
  if (HWND next = GetNextDlgTabItem(root, hwnd, previous)) ::SetFocus(next);
}

void tkbutton::UncheckSiblings() {
  // The option group is every option button in the same container.
  HWND container = GetParent(hwnd);
  for (HWND h = GetWindow(container, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) {
    if (h == hwnd) continue;
    // Only a window of our class is a tkbutton: no run-time type walk over the container's
    // other controls (a cast from a forms Frame faulted in the type walk).
    wchar_t cls[32] = {};
    if (!GetClassNameW(h, cls, 32) || lstrcmpW(cls, ClassName()) != 0) continue;
    auto* other = static_cast<tkbutton*>(Control::FromHwnd(h));
    if (other && other->m_.Mode == 2) other->SetValue(false);
  }
}

void tkbutton::AccessKeyPress(wchar_t key) {
  if (!m_.Enabled) return;
  if (m_.mSpaceDown) m_.mSpaceDown = m_.mMouseDown = false;
  const bool enter_or_esc = key == L'\r' || key == 0x1B;
  if (m_.Mode == 1 || m_.Mode == 2) {
    if (enter_or_esc) return;  // a toggle or option button is no default or cancel button
    if (m_.Mode == 1) {
      SetValue(!m_.Value);
      if (!m_.Value) m_.mButtonState = kStateNormal;
    } else {
      UncheckSiblings();
      SetValue(true);
    }
  }
  // Painted now rather than by pumping: a pump here ran two quick presses' Clicks in reverse.
  Redraw();
  Raise(Click);
}

}  // namespace delmo::controls
