// What every painter draws over its face: picture, caption, drop-down glyph and separator.
#include <string>

#include "controls/button/button_paint.h"
#include "controls/button/button_painters.h"
#include "controls/button/button_picture.h"
#include "controls/shared/gdi_owned.h"

namespace delmo::controls {

namespace {

UINT RtlFlag(const ButtonModel& m) { return m.RightToLeft ? DT_RTLREADING : 0; }

// The rectangle is a copy, so the shift by dx, dy stays here and the effect copies and the caption
// can all start from the same box.
void DrawCaption(const PaintContext& c, RECT r, COLORREF colour, int dx, int dy) {
  const COLORREF old = SetTextColor(c.dc, colour & 0xFFFFFF);
  OffsetRect(&r, dx, dy);
  DrawTextW(c.dc, c.m.Caption.c_str(), -1, &r, DT_CENTER | DT_WORDBREAK | RtlFlag(c.m));
  SetTextColor(c.dc, old);
}

void DrawCaptionEffect(const PaintContext& c, const RECT& r) {
  const COLORREF b = c.B;
  static constexpr int kFour[4][2] = {{1, 1}, {-1, 1}, {1, -1}, {-1, -1}};
  switch (c.m.CaptionEffects) {
    case 1: DrawCaption(c, r, Off(b, 0.14f), -1, -1); break;
    case 2: DrawCaption(c, r, Off(b, 0.14f), 1, 1); break;
    case 3: DrawCaption(c, r, kBlack, 1, 1); break;
    // Four copies on the diagonals form an outline around the caption; 4 and 5 differ only in the
    // sign of the colour offset.
    case 4: case 5: {
      const COLORREF col = Off(b, c.m.CaptionEffects == 4 ? 0.1f : -0.1f);
      for (const auto& d : kFour) DrawCaption(c, r, col, d[0], d[1]);
      break;
    }
    default: break;
  }
}

// A filled triangle for glyph digits 3..6 where the symbol font is missing.
void DrawGlyphTriangle(HDC dc, const RECT& r, wchar_t digit, COLORREF colour) {
  const int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
  POINT p[3];
  // 3 points left, 4 right, 5 up and 6 down. Around centre (10, 10), digit 5 gives (6, 12), (14,
  // 12) and the tip (10, 8).
  switch (digit) {
    case L'3': p[0] = {cx + 2, cy - 4}; p[1] = {cx + 2, cy + 4}; p[2] = {cx - 2, cy}; break;
    case L'4': p[0] = {cx - 2, cy - 4}; p[1] = {cx - 2, cy + 4}; p[2] = {cx + 2, cy}; break;
    case L'5': p[0] = {cx - 4, cy + 2}; p[1] = {cx + 4, cy + 2}; p[2] = {cx, cy - 2}; break;
    case L'6': p[0] = {cx - 4, cy - 2}; p[1] = {cx + 4, cy - 2}; p[2] = {cx, cy + 2}; break;
    default: return;
  }
  Brush brush(CreateSolidBrush(colour));
  Pen pen(CreatePen(PS_SOLID, 1, colour));
  // Declared after the brush and pen, so destroyed before them: GDI objects should not be deleted
  // while selected into a device context.
  SelectIn sb(dc, brush.get());
  SelectIn sp(dc, pen.get());
  Polygon(dc, p, 3);
}

void DrawDropDownGlyph(const PaintContext& c, const RECT& glyph, COLORREF colour) {
  // Only the first digit is used, both as a symbol and as a triangle, so a value of 12 draws as 1.
  const std::wstring digits = std::to_wstring(c.m.DropDownSymbol);
  Font font(CreateSymbolFont(14, c.m.SymbolFontFace.c_str()));
  SelectIn sel(c.dc, font.get());
  wchar_t face[LF_FACESIZE] = {};
  GetTextFaceW(c.dc, LF_FACESIZE, face);
  // Another face answering means the symbol font is missing: its digits would be letters.
  if (!font || lstrcmpiW(face, c.m.SymbolFontFace.c_str()) != 0) {
    DrawGlyphTriangle(c.dc, glyph, digits[0], colour);
    return;
  }
  RECT r = glyph;
  const COLORREF old = SetTextColor(c.dc, colour);
  DrawTextW(c.dc, digits.c_str(), 1, &r, DT_WORDBREAK);
  SetTextColor(c.dc, old);
}

struct PictureStyle {
  PictureDraw base;
  bool pushOnHover;
};

// Turns the button state into drawing options. A pressed button has its own effect but shares the
// normal opacity; the disabled branch runs last and so overrides the hot opacity.
PictureStyle PictureLook(const PaintContext& c) {
  const ButtonModel& m = c.m;
  PictureStyle s{};
  const int st = c.buttonState;
  if (m.UseMaskColor) s.base.mask = Rgb(m.MaskColor);
  s.base.effect = st == kStateHot ? m.PictureEffectOnOver
                  : st == kStatePressed ? m.PictureEffectOnDown : 0;
  s.base.opacity = st == kStateHot ? m.PictureOpacityOnOver : m.PictureOpacity;
  if (!m.Enabled) {
    if (m.DisabledPictureMode == 1) {
      // An opacity of 200 becomes 150 here, while the other disabled mode uses a fixed 52 whatever
      // the model says.
      s.base.opacity = static_cast<std::uint8_t>(std::lrint(m.PictureOpacity * 0.75));
      s.base.grey = true;
    } else {
      s.base.opacity = 52;
    }
  }
  s.pushOnHover = m.PicturePushOnHover && st == kStateHot;
  return s;
}

void DrawPictures(const PaintContext& c, const forms::PictureRef& pic, RECT r) {
  const PictureStyle look = PictureLook(c);
  // Copies the base look to keep its mask, then clears effect, opacity and grey so the shape comes
  // out as one solid colour.
  auto silhouette = [&](int dx, int dy, COLORREF col) {
    PictureDraw d = look.base;
    d.silhouette = col;
    d.effect = 0;
    d.opacity = 255;
    d.grey = false;
    DrawPicture(c.dc, r.left + dx, r.top + dy, pic, d);
  };
  // The shadow goes under the picture: drawn after it, it covered the picture's lower right.
  if (c.m.PictureShadow && !look.pushOnHover) {
    const COLORREF s = Avg(0x808080, c.B);
    silhouette(2, 2, Off(s, 0.05f));
    silhouette(1, 1, Off(s, -0.1f));
  }
  if (look.pushOnHover) {
    // The grey shape stays in the picture's normal place while the picture moves two pixels up and
    // left, which makes it look raised.
    silhouette(0, 0, 0xC0C0C0);
    DrawPicture(c.dc, r.left - 2, r.top - 2, pic, look.base);
  } else {
    DrawPicture(c.dc, r.left, r.top, pic, look.base);
  }
}

}  // namespace

HFONT CreateSymbolFont(int height, const wchar_t* face) {
  LOGFONTW lf{};
  // A positive height asks for the cell height, not the character height.
  lf.lfHeight = height;
  lf.lfCharSet = SYMBOL_CHARSET;
  // Cuts a long name to 31 characters and always ends it with a null.
  lstrcpynW(lf.lfFaceName, face, LF_FACESIZE);
  return CreateFontIndirectW(&lf);
}

void PaintContent(PaintContext& c) {
  const ButtonModel& m = c.m;
  const int W = c.W, H = c.H;
  HFONT made = nullptr;
  // Declared before the SelectIn below, so a font made here outlives its selection into the device
  // context.
  Font owned;
  if (!m.FontHandle) {
    owned = Font(forms::CreateFontFrom(m.Font));
    made = owned.get();
  }
  SelectIn font(c.dc, m.FontHandle ? m.FontHandle : made);

  // Measure the caption in the box it may wrap in.
  RECT measure{0, 0, CaptionMeasureWidth(m, W), H};
  if (!m.Caption.empty())
    DrawTextW(c.dc, m.Caption.c_str(), -1, &measure, DT_CALCRECT | DT_WORDBREAK | RtlFlag(m));
  else
    measure = RECT{0, 0, 0, 0};
  const SIZE text{measure.right - measure.left, measure.bottom - measure.top};
  const ContentLayout l = LayoutContent(m, W, H, c.buttonState, text);

  if (l.Separator) {
    // Samples the face already painted, so the separator follows its colour; the face must
    // therefore be drawn before this call. At W = 100 the two lines stand at x = 84 and 85.
    const COLORREF under = GetPixel(c.dc, 7, 7) & 0xFFFFFF;
    PaintLine(c.dc, W - 16, 3, W - 16, H - 3, Off(under, -0.1f));
    PaintLine(c.dc, W - 15, 3, W - 15, H - 3, Off(under, 0.1f));
  }
  const forms::PictureRef& pic = ChoosePicture(m, c.buttonState);
  if (pic.bitmap || pic.icon) DrawPictures(c, pic, l.Picture);

  if (!m.Caption.empty()) {
    // Effects go first so that the caption proper lands on top of them.
    if (m.CaptionEffects != 0) DrawCaptionEffect(c, l.Caption);
    // Disabled is tested before hot, so a disabled button under the mouse keeps grey text.
    const COLORREF colour = !m.Enabled ? GetSysColor(COLOR_GRAYTEXT)
                            : c.buttonState == kStateHot ? Rgb(m.ForeColorHover)
                                                         : Rgb(c.foreColor);
    DrawCaption(c, l.Caption, colour, 0, 0);
  }
  if (m.DropDownSymbol != 0)
    DrawDropDownGlyph(c, l.Glyph, m.Enabled ? Rgb(c.foreColor) : GetSysColor(COLOR_GRAYTEXT));
}

}  // namespace delmo::controls
