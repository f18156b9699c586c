// Frame and PictureBox: containers that pass their children's notifications up.
#include "forms/controls.h"
#include "forms/form.h"
#include "forms/window_text.h"

namespace delmo::forms {

namespace {
constexpr wchar_t kContainerClass[] = L"DELMO.Container";
}  // namespace

// Window procedure shared by Frame and PictureBox. Child notifications are dealt with first, then
// the container's own messages; whatever is left goes to DefWindowProcW. The object is null for
// messages sent during CreateWindowExW, because CreateChild links it only afterwards, so those
// take the default path.
LRESULT CALLBACK Container::Proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  auto* self = dynamic_cast<Container*>(Control::FromHwnd(h));
  try {
    Form::InUse busy(h);
    if (IsReflectedMessage(msg)) {
      // The form (or an outer container) routes to the child; route here only when the parent
      // would not, so no control hears the same notification twice.
      HWND parent = GetParent(h);
      Control* outer = Control::FromHwnd(parent);
      if (!dynamic_cast<Form*>(outer) && !dynamic_cast<Container*>(outer))
        if (auto handled = RouteToChild(msg, wp, lp)) return *handled;
      // The parent's answer is returned as is, since a WM_CTLCOLOR* sender needs the brush in it.
      // With a PictureBox inside a Frame on a form, the message climbs both levels and the form
      // routes it.
      if (parent) return SendMessageW(parent, msg, wp, lp);
    }
    if (self) {
      switch (msg) {
        case WM_ERASEBKGND:
          return 1;  // Paint fills everything
        case WM_PAINT: {
          PAINTSTRUCT ps;
          HDC dc = BeginPaint(h, &ps);
          RECT rc;
          GetClientRect(h, &rc);
          self->Paint(dc, rc);
          EndPaint(h, &ps);
          return 0;
        }
        // The caller supplies the device context in wp, so BeginPaint and EndPaint have no place
        // here.
        case WM_PRINTCLIENT: {
          RECT rc;
          GetClientRect(h, &rc);
          self->Paint(reinterpret_cast<HDC>(wp), rc);
          return 0;
        }
        case WM_SETTEXT: {
          // The default handler stores the text first; the repaint is then needed because Paint
          // draws the caption itself from the window text.
          LRESULT r = DefWindowProcW(h, msg, wp, lp);
          InvalidateRect(h, nullptr, TRUE);
          return r;
        }
        case WM_LBUTTONUP:
          if (auto* picture = dynamic_cast<PictureBox*>(self); picture && picture->Click) picture->Click();
          return 0;
      }
    }
  } catch (...) {
    // Never let an exception leave a window procedure.
  }
  return DefWindowProcW(h, msg, wp, lp);
}

bool Container::CreateContainer(HWND parent, int left, int top, int width, int height, std::wstring_view caption,
                                 bool framed) {
  // The class is registered once per process and the outcome is kept, so a failed registration is
  // not tried again.
  static const bool registered = [] {
    WNDCLASSEXW wc{sizeof(wc)};
    // With this style the second press of a double click arrives as WM_LBUTTONDBLCLK, but both
    // releases are WM_LBUTTONUP, so Click runs twice.
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = Proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = kContainerClass;
    return RegisterClassExW(&wc) != 0;
  }();
  if (!registered) return false;
  framed_ = framed;
  // WS_CLIPCHILDREN keeps the full background fill from painting over the children;
  // WS_EX_CONTROLPARENT lets dialog-style Tab navigation enter them.
  return CreateChild(parent, kContainerClass, caption, WS_VISIBLE | WS_CLIPCHILDREN, WS_EX_CONTROLPARENT, left, top,
                     width, height);
}

void Container::SetBackColor(COLORREF c) {
  back_ = c;
  if (hwnd) RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

// Fills the background, and for a frame draws the etched border and then the caption over it. The
// order matters: the caption has to cover the line behind it.
void Container::Paint(HDC dc, const RECT& client) {
  HBRUSH brush = CreateSolidBrush(back_);
  FillRect(dc, &client, brush);
  DeleteObject(brush);
  if (!framed_) return;
  std::wstring caption = WindowText(hwnd);
  HFONT font = reinterpret_cast<HFONT>(SendMessageW(hwnd, WM_GETFONT, 0, 0));
  HGDIOBJ old_font = font ? SelectObject(dc, font) : nullptr;
  TEXTMETRICW tm{};
  GetTextMetricsW(dc, &tm);
  RECT edge = client;
  // The top line runs through the middle of the caption: a text height of 16 puts it 8 pixels
  // below the client top.
  edge.top += tm.tmHeight / 2;
  DrawEdge(dc, &edge, EDGE_ETCHED, BF_RECT);
  if (!caption.empty()) {
    RECT text{client.left + 8, client.top, client.right - 8, client.top + tm.tmHeight};
    SetBkColor(dc, back_);
    // Opaque text in the background colour blanks the border behind the caption, which leaves the
    // gap in the line.
    SetBkMode(dc, OPAQUE);
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &text, DT_LEFT | DT_SINGLELINE | DT_NOCLIP);
  }
  // The font belongs to the window and the context may be the caller's, so the previous font goes
  // back in.
  if (old_font) SelectObject(dc, old_font);
}

bool Frame::Create(HWND parent, int left, int top, int width, int height, std::wstring_view caption) {
  return CreateContainer(parent, left, top, width, height, caption, true);
}

void Frame::SetCaption(std::wstring_view caption) {
  if (hwnd) SetWindowTextW(hwnd, std::wstring(caption).c_str());
}

bool PictureBox::Create(HWND parent, int left, int top, int width, int height) {
  return CreateContainer(parent, left, top, width, height, L"", false);
}

// The bitmap stays the caller's and must remain valid until another one or null replaces it,
// because each paint reads it again.
void PictureBox::SetPicture(HBITMAP picture) {
  picture_ = picture;
  if (hwnd) InvalidateRect(hwnd, nullptr, TRUE);
}

void PictureBox::Paint(HDC dc, const RECT& client) {
  // The base fill comes first, as the bitmap is drawn unscaled and may cover only part of the
  // client area.
  Container::Paint(dc, client);
  if (!picture_) return;
  BITMAP bm{};
  if (!GetObjectW(picture_, sizeof(bm), &bm)) return;
  HDC mem = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(mem, picture_);
  BitBlt(dc, 0, 0, bm.bmWidth, bm.bmHeight, mem, 0, 0, SRCCOPY);
  // A bitmap can be selected into only one context at a time, so it is released before the memory
  // context is deleted.
  SelectObject(mem, old);
  DeleteDC(mem);
}

}  // namespace delmo::forms
