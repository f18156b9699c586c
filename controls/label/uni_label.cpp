/*
 * Paints a caption and turns the window's messages into events. The setters store a value,
 * recompute what is derived from it (draw flags, font handle, resolved colours, access key) and
 * then invalidate or resize the window. Render later paints from those derived fields into the
 * back buffer, and WM_PAINT, WM_PRINTCLIENT and DrawNow copy that buffer out. ReadProperties and
 * InitProperties fill the fields directly, so both must end in SetUp, which recomputes all derived
 * state at once. Events go through Raise, because a handler may delete the label.
 */
#include "controls/label/uni_label.h"

#include <windowsx.h>

#include <algorithm>

#include "controls/label/label_rules.h"
#include "controls/shared/bag_values.h"
#include "controls/shared/caption_text.h"
#include "controls/shared/ole_color.h"
#include "controls/shared/standard_cursor.h"
#include "forms/format.h"

namespace delmo::controls {

namespace {

// The held buttons are added up: left and middle together give 1 + 4 = 5.
int ButtonsOf(WPARAM wp) {
  return ((wp & MK_LBUTTON) ? 1 : 0) + ((wp & MK_RBUTTON) ? 2 : 0) + ((wp & MK_MBUTTON) ? 4 : 0);
}
int ShiftOf(WPARAM wp) { return ((wp & MK_SHIFT) ? 1 : 0) + ((wp & MK_CONTROL) ? 2 : 0); }

}  // namespace

UniLabel::UniLabel()
    : back_color_(SystemOleColor(COLOR_BTNFACE)), fore_color_(SystemOleColor(COLOR_BTNTEXT)) {
  ResolveColors();
}

UniLabel::~UniLabel() = default;

// Returns false when the handler destroyed the label; the caller must then return without touching
// a member. The token is taken before the call because it can no longer be fetched from a deleted
// object. An event without a handler counts as survived.
template <class F, class... A>
bool UniLabel::Raise(const F& event, A... args) {
  auto alive = AliveToken();
  if (event) event(args...);
  return !alive.expired();
}

void UniLabel::Created() {
  scale_mode_ = LabelScaleMode(Ambient().ScaleUnits);
  CreateLabelFont();
  BuildDrawFlags();
}

// Only the scale is followed live. Colours, font and caption are copied from the ambient values
// when the properties are read or initialised, so later changes to those are ignored here.
void UniLabel::AmbientChanged(std::wstring_view name) {
  if (name == L"ScaleUnits") scale_mode_ = LabelScaleMode(Ambient().ScaleUnits);
}

void UniLabel::ResolveColors() {
  back_rgb_ = ResolveOleColor(back_color_);
  fore_rgb_ = ResolveOleColor(fore_color_);
}

// Height and weight from ToLogFont are replaced. With 8.25 points at 96 dpi, the size rounds to 8
// and 8 * 96 / 72 = 10.67 gives a height of -11; the minus sign asks for character height instead
// of cell height.
void UniLabel::CreateLabelFont() {
  LOGFONTW lf = forms::ToLogFont(font_);
  lf.lfHeight = LabelFontHeight(font_.Size, forms::ScreenDpiY());
  lf.lfWeight = font_.Bold ? FW_BOLD : FW_NORMAL;
  font_handle_.reset(CreateFontIndirectW(&lf));
}

// Must run after a change to any of these four fields and before measuring. Right-to-left reading
// is not included: Render adds that flag at each paint.
void UniLabel::BuildDrawFlags() { draw_flags_ = LabelDrawFlags(alignment_, use_mnemonic_, word_wrap_, auto_size_); }

void UniLabel::Refresh() {
  if (auto_size_)
    AutoSizeLabel();
  else
    Redraw();
}

void UniLabel::Redraw() {
  // No erase is requested, since Render fills the whole client area itself.
  if (hwnd) InvalidateRect(hwnd, nullptr, FALSE);
}

bool UniLabel::DrawInto(HDC dc) {
  Render();
  if (!buffer_.dc()) return false;
  RECT client{};
  GetClientRect(hwnd, &client);
  buffer_.BlitTo(dc, client);
  return true;
}

void UniLabel::DrawNow() {
  // IsWindowVisible also checks the parents, so a label on a hidden form keeps its pending paint
  // too.
  if (!hwnd || !IsWindowVisible(hwnd)) return;
  HDC dc = GetDC(hwnd);
  if (!dc) return;
  const bool drawn = DrawInto(dc);
  ReleaseDC(hwnd, dc);
  if (drawn) ValidateRect(hwnd, nullptr);  // otherwise the paint stays pending
}

// Measures the caption with the same flags and font that Render uses, adds the padding and resizes
// the window to fit.
void UniLabel::AutoSizeLabel() {
  // SetWindowPos below sends WM_SIZE before it returns, and that handler calls this method again.
  // The flag turns the nested call into a plain redraw instead of a recursion.
  if (!hwnd || !auto_size_ || in_auto_size_) {
    Redraw();
    return;
  }
  in_auto_size_ = true;
  RECT client{};
  GetClientRect(hwnd, &client);
  // The right edge is the wrapping width: a client width of 200 with 5 of padding on both sides
  // wraps at 190. It stops at 0 when the padding is wider than the label.
  RECT measured{0, 0, std::max<LONG>(0, client.right - padding_left_ - padding_right_), 0};
  HDC dc = GetDC(hwnd);
  if (dc) {
    {
      Selected font(dc, font_handle_.get());
      DrawTextW(dc, caption_.c_str(), static_cast<int>(caption_.size()), &measured, draw_flags_ | DT_CALCRECT);
    }
    ReleaseDC(hwnd, dc);
  }
  const int height = measured.bottom + padding_top_ + padding_bottom_;
  // With word wrap the width stays and only the height follows the text. Otherwise both follow:
  // text 80 wide with 5 of padding on both sides makes the label 90 wide.
  const int width = word_wrap_ ? client.right : measured.right + padding_left_ + padding_right_;
  if (width != client.right || height != client.bottom)
    SetWindowPos(hwnd, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  Redraw();
  in_auto_size_ = false;
}

void UniLabel::Render() {
  RECT client{};
  GetClientRect(hwnd, &client);
  if (!buffer_.Resize(client.right, client.bottom)) return;
  HDC dc = buffer_.dc();
  {
    // Filled for a transparent label as well, so that pixels the container leaves unpainted show
    // the back colour and not the previous buffer contents.
    GdiOwned brush = MakeBrush(back_rgb_);
    FillRect(dc, &client, static_cast<HBRUSH>(brush.get()));
  }
  if (Transparent()) {
    // The container paints what lies under the label into the buffer.
    HWND parent = GetParent(hwnd);
    POINT origin{0, 0};
    // The origin becomes the label's corner in the parent's client coordinates. For a label at
    // (30, 40) the viewport moves to (-30, -40), so the parent's point (30, 40) lands on (0, 0) of
    // the buffer.
    MapWindowPoints(hwnd, parent, &origin, 1);
    POINT old{};
    SetViewportOrgEx(dc, -origin.x, -origin.y, &old);
    SendMessageW(parent, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT | PRF_ERASEBKGND);
    // The text below is placed in the label's own coordinates, so the shift has to be undone
    // first.
    SetViewportOrgEx(dc, old.x, old.y, nullptr);
  }
  // Tested only after the background is done, so clearing the caption also wipes the old text.
  if (caption_.empty()) return;
  RECT text{padding_left_, padding_top_, client.right - padding_right_, client.bottom - padding_bottom_};
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, fore_rgb_);
  // Set at each paint, with 0 too, so that right-to-left reading from an earlier paint cannot
  // linger in the buffer's DC.
  SetTextAlign(dc, right_to_left_ ? TA_RTLREADING : 0);
  Selected font(dc, font_handle_.get());
  DrawTextW(dc, caption_.c_str(), static_cast<int>(caption_.size()), &text,
            draw_flags_ | (right_to_left_ ? DT_RTLREADING : 0));
}

// ------------------------------------------------------------------ properties

void UniLabel::Alignment(std::int32_t v) {
  alignment_ = v;
  BuildDrawFlags();
  Redraw();
}

void UniLabel::AutoSize(bool v) {
  auto_size_ = v;
  // The flags come first because Refresh may measure with them. Switching AutoSize off keeps the
  // current size.
  BuildDrawFlags();
  Refresh();
}

void UniLabel::BackColor(std::int64_t v) {
  back_color_ = v;
  ResolveColors();
  Redraw();
}

void UniLabel::BackStyle(std::int32_t v) {
  back_style_ = v;
  Redraw();
}

void UniLabel::Caption(std::wstring_view text) {
  caption_.assign(text);
  access_key_ = LabelAccessKey(caption_, use_mnemonic_);
  if (auto_size_)
    AutoSizeLabel();
  else
    Redraw();
  // Raised last, as the handler may delete the label, and raised even if the new text equals the
  // old.
  if (use_events_) Raise(Change);
}

// The setters for single font fields change font_ and pass it back in, so f may be the member
// itself.
void UniLabel::Font(const forms::FontDesc& f) {
  font_ = f;
  CreateLabelFont();
  Refresh();
}
void UniLabel::FontBold(bool v) {
  font_.Bold = v;
  Font(font_);
}
void UniLabel::FontItalic(bool v) {
  font_.Italic = v;
  Font(font_);
}
void UniLabel::FontName(std::wstring_view v) {
  font_.Name.assign(v);
  Font(font_);
}
void UniLabel::FontSize(float v) {
  font_.Size = v;
  Font(font_);
}
void UniLabel::FontStrikethru(bool v) {
  font_.Strikethrough = v;
  Font(font_);
}
void UniLabel::FontUnderline(bool v) {
  font_.Underline = v;
  Font(font_);
}
void UniLabel::FontChanged(std::wstring_view) { Redraw(); }

void UniLabel::ForeColor(std::int64_t v) {
  fore_color_ = v;
  ResolveColors();
  Redraw();
}

// Needs no repaint: the pointer settings are read at the next WM_SETCURSOR.
void UniLabel::MouseIcon(const forms::PictureRef& icon) { mouse_icon_ = icon; }
void UniLabel::MousePointer(std::int16_t v) { mouse_pointer_ = v; }

// Padding counts toward the automatic size, so the padding setters go through Refresh and not just
// Redraw.
void UniLabel::PaddingBottom(std::uint8_t v) {
  padding_bottom_ = v;
  Refresh();
}
void UniLabel::PaddingLeft(std::uint8_t v) {
  padding_left_ = v;
  Refresh();
}
void UniLabel::PaddingRight(std::uint8_t v) {
  padding_right_ = v;
  Refresh();
}
void UniLabel::PaddingTop(std::uint8_t v) {
  padding_top_ = v;
  Refresh();
}

void UniLabel::RightToLeft(bool v) {
  right_to_left_ = v;
  Redraw();
}

void UniLabel::SetColor(std::int64_t back_color, std::int64_t fore_color) {
  back_color_ = back_color;
  fore_color_ = fore_color;
  ResolveColors();
  Redraw();
}

// Sets all four sides before one Refresh, where the single setters would measure and resize up to
// four times.
void UniLabel::SetPadding(std::uint8_t left, std::uint8_t top, std::uint8_t right, std::uint8_t bottom) {
  padding_left_ = left;
  padding_top_ = top;
  padding_right_ = right;
  padding_bottom_ = bottom;
  Refresh();
}

void UniLabel::UseMnemonic(bool v) {
  use_mnemonic_ = v;
  access_key_ = LabelAccessKey(caption_, use_mnemonic_);
  BuildDrawFlags();
  // The prefix setting decides whether "&" is drawn as a character, which changes the text width,
  // so the label may have to be measured again.
  Refresh();
}

void UniLabel::WordWrap(bool v) {
  word_wrap_ = v;
  BuildDrawFlags();
  Refresh();
}

std::wstring UniLabel::AccessKeys() const {
  if (!access_key_) return {};
  wchar_t key = access_key_;
  CharLowerBuffW(&key, 1);  // the form looks keys up in lower case
  return std::wstring(1, key);
}

void UniLabel::AccessKeyPress(wchar_t) { Raise(Click, -1); }

// The resolved RGB values are cached, so a new system palette shows only after they are looked up
// again.
void UniLabel::SysColorChanged() {
  ResolveColors();
  Redraw();
}

// ------------------------------------------------------------------ persistence

void UniLabel::ReadProperties(const forms::PropertyBag& bag) {
  alignment_ = ReadLong(bag, L"Alignment", 3);
  auto_size_ = bag.ReadProperty<bool>(L"AutoSize", false);
  back_color_ = ReadColor(bag, L"BackColor", Ambient().BackColor);
  back_style_ = ReadLong(bag, L"BackStyle", 1);
  caption_ = ReadTextBytes(bag, L"Caption", Ambient().DisplayName.empty() ? Name : Ambient().DisplayName);
  design_time_safe_ = true;  // read only by the designer; run mode sets it
  font_ = bag.ReadProperty<forms::FontDesc>(L"Font", Ambient().Font);
  fore_color_ = ReadColor(bag, L"ForeColor", Ambient().ForeColor);
  // For the icon and the pointer a missing key keeps the current value, while the other properties
  // fall back to a fixed or ambient default.
  mouse_icon_ = bag.ReadProperty<forms::PictureRef>(L"MouseIcon", mouse_icon_);
  mouse_pointer_ = ReadInteger(bag, L"MousePointer", mouse_pointer_);
  padding_bottom_ = ReadByte(bag, L"PaddingBottom", 0);
  padding_left_ = ReadByte(bag, L"PaddingLeft", 0);
  padding_right_ = ReadByte(bag, L"PaddingRight", 0);
  padding_top_ = ReadByte(bag, L"PaddingTop", 0);
  right_to_left_ = bag.ReadProperty<bool>(L"RightToLeft", false);
  use_events_ = bag.ReadProperty<bool>(L"UseEvents", true);
  use_mnemonic_ = bag.ReadProperty<bool>(L"UseMnemonic", true);
  word_wrap_ = bag.ReadProperty<bool>(L"WordWrap", false);
  // The fields were set without their setters, so loading raises no Change and measures at most
  // once.
  SetUp();
}

void UniLabel::InitProperties() {
  // A new instance: left-aligned (a stored one without the key reads right-aligned), opaque,
  // its name as the caption, the container's colours and font; the rest 0 or False.
  alignment_ = 0;
  auto_size_ = false;
  back_color_ = Ambient().BackColor;
  back_style_ = 1;
  caption_ = Ambient().DisplayName.empty() ? Name : Ambient().DisplayName;
  design_time_safe_ = false;
  font_ = Ambient().Font;
  fore_color_ = Ambient().ForeColor;
  mouse_icon_ = {};
  mouse_pointer_ = 0;
  padding_bottom_ = padding_left_ = padding_right_ = padding_top_ = 0;
  right_to_left_ = false;
  use_events_ = true;
  use_mnemonic_ = true;
  word_wrap_ = false;
  SetUp();
}

// Font and flags must be ready before AutoSizeLabel, which measures with both.
void UniLabel::SetUp() {
  scale_mode_ = LabelScaleMode(Ambient().ScaleUnits);
  ResolveColors();
  access_key_ = LabelAccessKey(caption_, use_mnemonic_);
  CreateLabelFont();
  BuildDrawFlags();
  if (auto_size_)
    AutoSizeLabel();
  else
    Redraw();
}

// Writes each key that ReadProperties looks up. Alignment has to be stored even when it is 0,
// because a missing key reads back as 3.
void UniLabel::WriteProperties(forms::PropertyBag& bag) const {
  bag.WriteProperty(L"Alignment", std::int64_t{alignment_});
  bag.WriteProperty(L"AutoSize", auto_size_);
  bag.WriteProperty(L"BackColor", back_color_);
  bag.WriteProperty(L"BackStyle", std::int64_t{back_style_});
  bag.WriteProperty(L"Caption", ToUtf16Bytes(caption_));
  bag.WriteProperty(L"DesignTimeSafe", design_time_safe_);
  bag.WriteProperty(L"Font", font_);
  bag.WriteProperty(L"ForeColor", fore_color_);
  bag.WriteProperty(L"MouseIcon", mouse_icon_);
  bag.WriteProperty(L"MousePointer", std::int64_t{mouse_pointer_});
  bag.WriteProperty(L"PaddingBottom", std::int64_t{padding_bottom_});
  bag.WriteProperty(L"PaddingLeft", std::int64_t{padding_left_});
  bag.WriteProperty(L"PaddingRight", std::int64_t{padding_right_});
  bag.WriteProperty(L"PaddingTop", std::int64_t{padding_top_});
  bag.WriteProperty(L"RightToLeft", right_to_left_);
  bag.WriteProperty(L"UseEvents", use_events_);
  bag.WriteProperty(L"UseMnemonic", use_mnemonic_);
  bag.WriteProperty(L"WordWrap", word_wrap_);
}

// ------------------------------------------------------------------ messages

void UniLabel::OnMouse(UINT msg, WPARAM wp, LPARAM lp) {
  // The macros keep the sign: a position 5 pixels left of the client area is -5, where LOWORD
  // would give 65531.
  const float x = forms::PixelsToScale(GET_X_LPARAM(lp), scale_mode_, true);
  const float y = forms::PixelsToScale(GET_Y_LPARAM(lp), scale_mode_, false);
  const int buttons = ButtonsOf(wp), shift = ShiftOf(wp);
  switch (msg) {
    case WM_MOUSEMOVE:
      if (!mouse_over_) {
        // Tracked whatever UseEvents says, so MouseOver always follows the pointer.
        TRACKMOUSEEVENT tme{sizeof(tme), TME_LEAVE, hwnd, 0};
        // A tracking request ends once WM_MOUSELEAVE is delivered, so the first move after each
        // leave asks for a new one.
        TrackMouseEvent(&tme);
        // Set before the event, so a handler that reads MouseOver sees true and a nested move does
        // not raise MouseEnter twice.
        mouse_over_ = true;
        if (use_events_ && !Raise(MouseEnter)) return;
      }
      if (use_events_) Raise(MouseMove, buttons, shift, x, y);
      return;
    case WM_MOUSELEAVE:
      mouse_over_ = false;
      if (use_events_) Raise(MouseLeave);
      return;
  }
  if (!use_events_) return;
  switch (msg) {
    case WM_LBUTTONDOWN: case WM_RBUTTONDOWN: case WM_MBUTTONDOWN:
      Raise(MouseDown, buttons, shift, x, y);
      return;
    case WM_LBUTTONUP: case WM_RBUTTONUP: case WM_MBUTTONUP: {
      // Taken from the message, since wp lists only the buttons still held and no longer has the
      // released one.
      const int released = msg == WM_LBUTTONUP ? 1 : msg == WM_RBUTTONUP ? 2 : 4;
      if (Raise(MouseUp, buttons, shift, x, y)) Raise(Click, released);
      return;
    }
    // The second press of a double click arrives as this message instead of a button-down. The
    // full sequence is MouseDown, MouseUp, Click, DblClick, MouseUp, Click.
    case WM_LBUTTONDBLCLK: Raise(DblClick, 1); return;
    case WM_RBUTTONDBLCLK: Raise(DblClick, 2); return;
    case WM_MBUTTONDBLCLK: Raise(DblClick, 4); return;
  }
}

// False means no cursor was chosen here, and WindowProc then passes WM_SETCURSOR to the base
// class.
bool UniLabel::SetCursorShape() {
  if (mouse_pointer_ == 99 && mouse_icon_.icon) {
    SetCursor(mouse_icon_.icon);
    return true;
  }
  if (LPCWSTR id = StandardCursor(mouse_pointer_)) {
    SetCursor(LoadCursorW(nullptr, id));
    return true;
  }
  return false;
}

LRESULT UniLabel::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
  if (auto answered = AnswerCaptionText(caption_, msg, wp, lp)) return *answered;
  switch (msg) {
    case WM_ERASEBKGND:
      return 1;  // the paint covers everything
    case WM_PAINT: {
      PAINTSTRUCT ps;
      // BeginPaint and EndPaint run even if Render could not draw; without them the update region
      // stays and Windows keeps sending WM_PAINT.
      HDC dc = BeginPaint(hwnd, &ps);
      Render();
      buffer_.BlitTo(dc, ps.rcPaint);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_PRINTCLIENT:
      DrawInto(reinterpret_cast<HDC>(wp));
      return 0;
    case WM_SETTEXT:
      // Text set from outside takes the same path as the property, so it resizes the label and
      // raises Change. That handler may delete the label, hence only a constant is returned
      // afterwards.
      Caption(lp ? reinterpret_cast<const wchar_t*>(lp) : L"");
      return TRUE;
    case WM_SETCURSOR:
      if (LOWORD(lp) == HTCLIENT && SetCursorShape()) return TRUE;
      break;
    case WM_SYSCOLORCHANGE:
    case WM_STYLECHANGED:
    case WM_THEMECHANGED: {
      LRESULT r = DefWindowProcW(hwnd, msg, wp, lp);
      SysColorChanged();
      return r;
    }
    case WM_SIZE:
      // With word wrap a new width can need a new height. Without AutoSize the class styles
      // CS_HREDRAW and CS_VREDRAW already invalidate the window.
      if (auto_size_) AutoSizeLabel();
      return 0;
    case WM_MOUSEMOVE: case WM_MOUSELEAVE:
    case WM_LBUTTONDOWN: case WM_RBUTTONDOWN: case WM_MBUTTONDOWN:
    case WM_LBUTTONUP: case WM_RBUTTONUP: case WM_MBUTTONUP:
    case WM_LBUTTONDBLCLK: case WM_RBUTTONDBLCLK: case WM_MBUTTONDBLCLK: {
      // Default handling first, then the events (a handler may delete the label).
      LRESULT r = DefWindowProcW(hwnd, msg, wp, lp);
      OnMouse(msg, wp, lp);
      return r;
    }
  }
  return UserControl::WindowProc(msg, wp, lp);
}

}  // namespace delmo::controls
