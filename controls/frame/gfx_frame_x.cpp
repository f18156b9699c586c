/*
 * Renders a captioned group frame into a back buffer and answers paint requests from that buffer.
 * Property setters store a value, some after clamping, and call Refresh, which draws the whole
 * surface again and invalidates the window and its children. DrawFrame works from back to front:
 * background, shadow rings, smoothed shadow corners, frame body, tab, caption text. Loading and
 * initialising set the fields directly and render once at the end. Notifications reflected from
 * child controls are passed up towards the form.
 */
#include "controls/frame/gfx_frame_x.h"

#include <cmath>

#include "controls/frame/frame_geometry.h"
#include "controls/shared/bag_values.h"
#include "controls/shared/caption_text.h"
#include "controls/shared/ole_color.h"
#include "forms/form.h"
#include "forms/format.h"

namespace delmo::controls {

using forms::PixelsToTwipsX;
using forms::TwipsToPixelsX;

namespace {

// Only spaces count as blank, and an empty string is blank too; a tab character would count as a
// caption.
bool IsBlank(const std::wstring& s) { return s.find_first_not_of(L' ') == std::wstring::npos; }

// Rectangle or RoundRect by frame style, with the pen and brush given.
void Outline(HDC dc, bool rounded, int corner, const RECT& r) {
  if (rounded)
    RoundRect(dc, r.left, r.top, r.right, r.bottom, corner, corner);
  else
    Rectangle(dc, r.left, r.top, r.right, r.bottom);
}

}  // namespace

GFXFrameX::GFXFrameX()
    : fill_colour_(SystemOleColor(COLOR_BTNFACE)),
      back_colour_(SystemOleColor(COLOR_BTNFACE)),
      font_colour_(SystemOleColor(COLOR_BTNTEXT)) {}

GFXFrameX::~GFXFrameX() = default;

bool GFXFrameX::Create(HWND parent, int left, int top, int width, int height) {
  if (!UserControl::Create(parent, left, top, width, height, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN,
                           WS_EX_CONTROLPARENT))
    return false;
  // The caption stays as given: an empty one means no caption and no tab.
  font_handle_.reset(forms::CreateFontFrom(font_));
  // Needs both the window and the font handle, so it comes after them; this is the first render.
  Refresh();
  return true;
}

void GFXFrameX::Refresh() {
  // Values may be assigned before the window exists; they are just stored then, and Create renders
  // them.
  if (!hwnd) return;
  DrawFrame();
  // Without RDW_UPDATENOW the painting waits for WM_PAINT, so several assignments in a row render
  // each time but can share one repaint. Children are included because what they show of the frame
  // may have changed.
  RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
}

void GFXFrameX::DrawFrame() {
  RECT client{};
  GetClientRect(hwnd, &client);
  const int w = client.right, h = client.bottom;
  if (!buffer_.Resize(w, h)) return;
  HDC dc = buffer_.dc();
  // With BackColourIs 0 the container's colour is used instead of the frame's own. The mask leaves
  // a plain RGB value, which BlendShadowEdges needs for its exact comparison with buffer pixels.
  const COLORREF bg = back_colour_is_ != 0 ? ResolveOleColor(back_colour_) : Ambient().BackColor & 0xFFFFFF;
  const COLORREF fill = ResolveOleColor(fill_colour_);
  const COLORREF border = ResolveOleColor(border_colour_);

  // The caption is an auto-sized single line in the frame's font.
  const bool has_caption = !IsBlank(caption_);
  RECT text{};
  {
    Selected font(dc, font_handle_.get());
    // DT_CALCRECT draws nothing and only sizes the rectangle. It starts at 0, 0, so right and
    // bottom are the text's width and height in pixels.
    DrawTextW(dc, caption_.c_str(), static_cast<int>(caption_.size()), &text, DT_SINGLELINE | DT_CALCRECT);
  }
  const int caption_w_tw = PixelsToTwipsX(text.right), caption_h_tw = PixelsToTwipsX(text.bottom);
  // The last left edge goes in as the previous one, so an alignment other than 0, 1 or 2 leaves
  // the caption where it was.
  const int left_tw = CaptionLeftTwips({alignment_, PixelsToTwipsX(w), caption_w_tw, corner_depth_, tab_width_off_,
                                        show_shadow_, shadow_depth_, caption_tw_.left});
  caption_tw_ = {left_tw, PixelsToTwipsX(1), left_tw + caption_w_tw, PixelsToTwipsX(1) + caption_h_tw};

  {
    GdiOwned brush = MakeBrush(bg);
    FillRect(dc, &client, static_cast<HBRUSH>(brush.get()));
  }
  // The outline starts at half the caption's height, so the tab straddles the top edge: a 16 pixel
  // caption gives row 8.
  const int top = FrameTop(text.bottom, has_caption);
  const int sd = shadow_depth_;
  GdiOwned fill_brush = MakeBrush(fill);
  // Any other style draws neither outline nor shadow, but the caption below is still drawn.
  if (frame_style_ == 0 || frame_style_ == 1) {
    const bool rounded = frame_style_ == 0;
    // The body gives up this much at the right and bottom to leave room for the shadow.
    const int inset = show_shadow_ ? sd : 0;
    if (show_shadow_) {
      const COLORREF shadow = ShadowColour(bg, shadow_opacity_);
      Selected brush(dc, GetStockObject(NULL_BRUSH));
      // Rings grow outwards by one pixel while fading from the shadow colour to the background.
      // With depth 5, ring 0 is {10, top + 10, w - 5, h - 5} and ring 5 is {5, top + 5, w, h}. The
      // null brush keeps a larger ring from filling over the smaller ones.
      for (int i = 0; i <= sd; ++i) {
        // Declared before the selection that uses it, so it is destroyed after it; GDI must not
        // delete a pen still selected into a DC.
        GdiOwned pen = MakePen(BlendColour(shadow, bg, sd, i));
        Selected use(dc, pen.get());
        Outline(dc, rounded, corner_depth_, {2 * sd - i, top + 2 * sd - i, w - sd + i, h - sd + i});
      }
      // Must run before the body is drawn: the body then covers whatever the smoothing changed
      // beneath it.
      if (rounded) BlendShadowEdges(top, bg);
    }
    GdiOwned pen = MakePen(border);
    Selected use_pen(dc, pen.get());
    Selected use_brush(dc, fill_brush.get());
    Outline(dc, rounded, corner_depth_, {0, top, w - inset, h - inset});
  }
  // A blank caption ends here without a tab; its measured place has already been stored.
  if (!has_caption) return;

  // The tab: outlined in the border colour (or hidden in the fill), its lower part repainted
  // in the fill so only the upper outline shows.
  const int l = TwipsToPixelsX(left_tw), r = TwipsToPixelsX(left_tw + caption_w_tw);
  const int tab_h = TwipsToPixelsX(caption_h_tw), t = tab_width_off_;
  {
    GdiOwned pen = MakePen(show_tab_ ? border : fill);
    Selected use_pen(dc, pen.get());
    Selected use_brush(dc, fill_brush.get());
    Outline(dc, frame_style_ == 0, 8, {l - t, 0, r + t - 1, tab_h});
    GdiOwned fill_pen = MakePen(fill);
    Selected use_fill(dc, fill_pen.get());
    // Starts one row below the middle and spans the tab's full width, so it also wipes the lower
    // side lines. For a 16 pixel tab it repaints rows 9 to 15.
    Rectangle(dc, l - t, TwipsToPixelsX(caption_h_tw / 2) + 1, r + t - 1, tab_h);
  }
  Selected font(dc, font_handle_.get());
  SetBkMode(dc, OPAQUE);
  SetBkColor(dc, fill);
  SetTextColor(dc, ResolveOleColor(font_colour_));
  // One pixel down, matching the top stored in caption_tw_; the size is the one measured above
  // with the same font.
  RECT at{l, 1, l + text.right, 1 + text.bottom};
  DrawTextW(dc, caption_.c_str(), static_cast<int>(caption_.size()), &at, DT_SINGLELINE | DT_NOCLIP);
}

COLORREF GFXFrameX::GetNeighbourPixel(int x, int y, int direction) const {
  // 0 is above, 1 right, 2 below, 3 left.
  switch (direction) {
    case 0: return buffer_.Pixel(x, y - 1);
    case 1: return buffer_.Pixel(x + 1, y);
    case 2: return buffer_.Pixel(x, y + 1);
    case 3: return buffer_.Pixel(x - 1, y);
    default: return 0;
  }
}

// Smooths where the shadow meets the rounded outline: each background pixel of three regions
// becomes the mean of its four neighbours, x outer, y inner, in place (replaced pixels count).
void GFXFrameX::BlendShadowEdges(int top, COLORREF bg) {
  // GDI may batch drawing calls; the rings must be finished before their pixels are read.
  GdiFlush();
  const int w = buffer_.width(), h = buffer_.height(), c = corner_depth_, d = shadow_depth_;
  // Bottom right, top right and bottom left corners, with inclusive bounds. For a 200 x 100
  // surface, corner 10 and depth 5, the first covers x 180 to 197 and y 80 to 97.
  const struct { int x1, x2, y1, y2; } regions[] = {
      {w - 2 * c, w - 3, h - 2 * c, h - 3},
      {w - 2 * c, w - 3, top, top + 4 * d},
      {d, 4 * d, h - 2 * c, h - 3},
  };
  for (const auto& rg : regions) {
    for (int x = rg.x1; x <= rg.x2; ++x) {
      for (int y = rg.y1; y <= rg.y2; ++y) {
        // Only pixels exactly equal to the background change; ring pixels keep their colour.
        if (buffer_.Pixel(x, y) != bg) continue;
        int sum[3] = {0, 0, 0};
        for (int dir = 0; dir < 4; ++dir) {
          COLORREF n = GetNeighbourPixel(x, y, dir);
          // CLR_INVALID would add 255 to each channel; as 0 the missing neighbour counts as black,
          // and the sum is still divided by four.
          if (n == CLR_INVALID) n = 0;
          sum[0] += GetRValue(n);
          sum[1] += GetGValue(n);
          sum[2] += GetBValue(n);
        }
        // Halves round to even: a sum of 6 is 1.5 and gives 2, a sum of 10 is 2.5 and also gives
        // 2.
        auto mean = [](int s) { return static_cast<BYTE>(std::lrint(s / 4.0)); };
        buffer_.SetPixel(x, y, RGB(mean(sum[0]), mean(sum[1]), mean(sum[2])));
      }
    }
  }
}

// ------------------------------------------------------------------ properties

void GFXFrameX::FrameStyle(std::int32_t v) {
  frame_style_ = v;
  Refresh();
}
void GFXFrameX::ShadowOpacity(std::int16_t v) {
  shadow_opacity_ = static_cast<std::int16_t>(ClampShadowOpacity(v));
  Refresh();
}
void GFXFrameX::ShowShadow(bool v) {
  show_shadow_ = v;
  Refresh();
}
void GFXFrameX::ShadowDepth(std::int16_t v) {
  shadow_depth_ = static_cast<std::int16_t>(ClampShadowDepth(v));
  Refresh();
}
void GFXFrameX::FillColour(std::int64_t v) {
  fill_colour_ = v;
  Refresh();
}
void GFXFrameX::BackColour(std::int64_t v) {
  back_colour_ = v;
  Refresh();
}
void GFXFrameX::BackColourIs(std::int32_t v) {
  back_colour_is_ = v;
  Refresh();
}
void GFXFrameX::BorderColour(std::int64_t v) {
  border_colour_ = v;
  Refresh();
}
void GFXFrameX::CornerDepth(std::int16_t v) {
  corner_depth_ = static_cast<std::int16_t>(ClampCornerDepth(v));
  Refresh();
}
void GFXFrameX::Caption(std::wstring_view v) {
  caption_.assign(v);
  Refresh();
}
void GFXFrameX::Font(const forms::FontDesc& f) {
  font_ = f;
  // Rebuilt before the refresh, because drawing uses the handle and not the description.
  font_handle_.reset(forms::CreateFontFrom(font_));
  Refresh();
}
void GFXFrameX::ShowTab(bool v) {
  show_tab_ = v;
  Refresh();
}
void GFXFrameX::Alignment(std::int32_t v) {
  alignment_ = v;
  Refresh();
}
void GFXFrameX::FontColour(std::int64_t v) {
  font_colour_ = v;
  Refresh();
}
void GFXFrameX::TabWidthOff(std::int16_t v) {
  tab_width_off_ = static_cast<std::int16_t>(ClampTabWidthOff(v));
  Refresh();
}

void GFXFrameX::AmbientChanged(std::wstring_view) { Refresh(); }

// ------------------------------------------------------------------ persistence

void GFXFrameX::ReadProperties(const forms::PropertyBag& bag) {
  // Assigned directly and not through the setters, so stored values are not clamped and there is
  // no render per field. A stored depth of 0 therefore reaches BlendColour, which handles zero
  // steps.
  frame_style_ = ReadLong(bag, L"FrameStyle", 1);
  shadow_opacity_ = ReadInteger(bag, L"ShadowOpacity", 50);
  show_shadow_ = bag.ReadProperty<bool>(L"ShowShadow", true);
  shadow_depth_ = ReadInteger(bag, L"ShadowDepth", 5);
  fill_colour_ = ReadColor(bag, L"FillColour", Ambient().BackColor);
  back_colour_ = ReadColor(bag, L"BackColour", Ambient().BackColor);
  back_colour_is_ = ReadLong(bag, L"BackColourIs", 0);
  border_colour_ = ReadColor(bag, L"BorderColour", 0);
  corner_depth_ = ReadInteger(bag, L"CornerDepth", 10);
  caption_ = bag.ReadProperty<std::wstring>(L"Caption", Name);
  font_ = bag.ReadProperty<forms::FontDesc>(L"Font", Ambient().Font);
  show_tab_ = bag.ReadProperty<bool>(L"ShowTab", true);
  alignment_ = ReadLong(bag, L"Alignment", 0);
  font_colour_ = ReadColor(bag, L"FontColour", Ambient().ForeColor);
  tab_width_off_ = ReadInteger(bag, L"TabWidthOff", 2);
  font_handle_.reset(forms::CreateFontFrom(font_));
  Refresh();
}

void GFXFrameX::InitProperties() {
  // A new instance: as a stored one without keys, except the wider tab margin.
  corner_depth_ = 10;
  show_shadow_ = true;
  shadow_opacity_ = 50;
  shadow_depth_ = 5;
  frame_style_ = 1;
  fill_colour_ = Ambient().BackColor;
  back_colour_ = Ambient().BackColor;
  back_colour_is_ = 0;
  border_colour_ = 0;
  caption_ = Name;
  font_ = Ambient().Font;
  font_colour_ = Ambient().ForeColor;
  show_tab_ = true;
  alignment_ = 0;
  // Differs from the default of 2 that ReadProperties and WriteProperties share.
  tab_width_off_ = 4;
  font_handle_.reset(forms::CreateFontFrom(font_));
  Refresh();
}

void GFXFrameX::WriteProperties(forms::PropertyBag& bag) const {
  using V = forms::PropertyValue;
  // Each default here must equal the one in ReadProperties, or a value left out of the bag would
  // load as something else.
  bag.WriteProperty(L"FrameStyle", std::int64_t{frame_style_}, V{std::int64_t{1}});
  bag.WriteProperty(L"ShadowOpacity", std::int64_t{shadow_opacity_}, V{std::int64_t{50}});
  bag.WriteProperty(L"ShowShadow", show_shadow_, V{true});
  bag.WriteProperty(L"ShadowDepth", std::int64_t{shadow_depth_}, V{std::int64_t{5}});
  bag.WriteProperty(L"FillColour", fill_colour_, V{std::int64_t{Ambient().BackColor}});
  bag.WriteProperty(L"BackColour", back_colour_, V{std::int64_t{Ambient().BackColor}});
  bag.WriteProperty(L"BackColourIs", std::int64_t{back_colour_is_}, V{std::int64_t{0}});
  bag.WriteProperty(L"BorderColour", border_colour_, V{std::int64_t{0}});
  bag.WriteProperty(L"CornerDepth", std::int64_t{corner_depth_}, V{std::int64_t{10}});
  bag.WriteProperty(L"Caption", caption_, V{Name});
  bag.WriteProperty(L"Font", font_, V{Ambient().Font});
  bag.WriteProperty(L"ShowTab", show_tab_, V{true});
  bag.WriteProperty(L"Alignment", std::int64_t{alignment_}, V{std::int64_t{0}});
  bag.WriteProperty(L"FontColour", font_colour_, V{std::int64_t{Ambient().ForeColor}});
  bag.WriteProperty(L"TabWidthOff", std::int64_t{tab_width_off_}, V{std::int64_t{2}});
}

// ------------------------------------------------------------------ messages

LRESULT GFXFrameX::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
  if (forms::IsReflectedMessage(msg)) {
    // Children's notifications go to the form, which routes them; a plain parent would not.
    HWND parent = GetParent(hwnd);
    // Inside another frame or directly on a form the message just moves up a level. Under any
    // other parent the frame first tries to route it to the child itself.
    if (!forms::Form::FromWindow(parent) && !dynamic_cast<GFXFrameX*>(Control::FromHwnd(parent)))
      if (auto handled = forms::RouteToChild(msg, wp, lp)) return *handled;
    return parent ? SendMessageW(parent, msg, wp, lp) : 0;
  }
  // Comes before the switch, so a message answered here never reaches the cases below.
  if (auto answered = AnswerCaptionText(caption_, msg, wp, lp)) return *answered;
  switch (msg) {
    case WM_DRAWITEM: {
      // A list cover window (owner-drawn static without an id) is not ours to draw.
      const auto* di = reinterpret_cast<const DRAWITEMSTRUCT*>(lp);
      if (di && di->CtlType == ODT_STATIC && di->CtlID == 0) return FALSE;
      return SendMessageW(GetParent(hwnd), msg, wp, lp);
    }
    case WM_ERASEBKGND:
      // Reports the background as erased, since the blit in WM_PAINT brings its own; erasing first
      // would flicker.
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      buffer_.BlitTo(dc, ps.rcPaint);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_PRINTCLIENT: {
      RECT client{};
      GetClientRect(hwnd, &client);
      buffer_.BlitTo(reinterpret_cast<HDC>(wp), client);
      return 0;
    }
    case WM_SIZE:
      // Renders again because the buffer takes its size from the client area.
      Refresh();
      return 0;
    case WM_SETTEXT:
      // A null text pointer becomes an empty caption, which removes the tab.
      Caption(lp ? reinterpret_cast<const wchar_t*>(lp) : L"");
      return TRUE;
    case WM_SYSCOLORCHANGE:
      Refresh();
      // Unlike the cases that return, this one goes on to the base class after rendering.
      break;
  }
  return UserControl::WindowProc(msg, wp, lp);
}

}  // namespace delmo::controls
