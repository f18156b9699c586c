/*
 * Wraps the GDI and msimg32 copies the skins draw with, plus a few colour and brush helpers. The
 * drawing methods keep nothing between calls and take their device contexts from the caller.
 * TransMask builds its own off-screen bitmaps and reports failure; the other drawing methods drop
 * the GDI result.
 */
#include "controls/listview/skin/render.h"

#include <ole2.h>
#include <olectl.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "controls/listview/core/blend_color.h"
#include "controls/shared/stored_precision.h"

namespace delmo::controls {
void clsRender::AlphaBlit(HDC dst, int dx, int dy, int dw, int dh, HDC src, int sx, int sy, int sw,
                          int sh, uint8_t lTrsIdx) const {
  BLENDFUNCTION bf{AC_SRC_OVER, 0, static_cast<BYTE>(lTrsIdx == 0 ? 200 : lTrsIdx), 0};
  AlphaBlend(dst, dx, dy, dw, dh, src, sx, sy, sw, sh, bf);
}

void clsRender::AlphaPixel(HDC dst, int dx, int dy, int dw, int dh, HDC src, int sx, int sy, int sw,
                           int sh, int32_t lTrsIdx) const {
  const int alpha = (lTrsIdx == 0 || lTrsIdx > 255) ? 200 : lTrsIdx;
  // AC_SRC_ALPHA needs a 32-bit source whose colours are already multiplied by their alpha.
  BLENDFUNCTION bf{AC_SRC_OVER, 0, static_cast<BYTE>(alpha), AC_SRC_ALPHA};
  AlphaBlend(dst, dx, dy, dw, dh, src, sx, sy, sw, sh, bf);
}

void clsRender::Blit(HDC dst, int dx, int dy, int dw, int dh, HDC src, int sx, int sy,
                     DWORD eFlags) const {
  BitBlt(dst, dx, dy, dw, dh, src, sx, sy, eFlags);
}

void clsRender::Stretch(HDC dst, int dx, int dy, int dw, int dh, HDC src, int sx, int sy, int sw,
                        int sh, DWORD eFlags, bool) const {
  SetStretchBltMode(dst, COLORONCOLOR);
  StretchBlt(dst, dx, dy, dw, dh, src, sx, sy, sw, sh, eFlags);
}

void clsRender::Transparent(HDC dst, int dx, int dy, int dw, int dh, HDC src, int sx, int sy,
                            int sw, int sh, COLORREF lTrsColor, bool bRemapTrans) const {
  if (bRemapTrans) lTrsColor = GetPixel(src, sx, sy);
  TransparentBlt(dst, dx, dy, dw, dh, src, sx, sy, sw, sh, lTrsColor);
}

bool clsRender::TransMask(HDC dst, int dx, int dy, int dw, int dh, HDC src, int sx, int sy, int sw,
                          int sh, COLORREF lTrsColor) const {
  BitmapDc a(sw, sh), m(sw, sh, true), d(dw, dh);
  if (!a || !m || !d) return false;
  BitBlt(a.dc(), 0, 0, sw, sh, src, sx, sy, SRCCOPY);
  // A colour-to-mono copy turns pixels equal to the source's background colour white and the
  // others black, so t marks the transparent pixels. White needs no such step: those pixels in a
  // are white already.
  if (lTrsColor != 0xFFFFFF) {
    BitmapDc t(sw, sh, true);
    if (!t) return false;
    const COLORREF oldBk = SetBkColor(a.dc(), lTrsColor);
    BitBlt(t.dc(), 0, 0, sw, sh, a.dc(), 0, 0, SRCCOPY);
    // Restored before t is copied back, because a mono-to-colour copy paints set bits in the
    // target's background colour, and the OR needs white there.
    SetBkColor(a.dc(), oldBk);
    BitBlt(a.dc(), 0, 0, sw, sh, t.dc(), 0, 0, SRCPAINT);
    BitBlt(m.dc(), 0, 0, sw, sh, nullptr, 0, 0, WHITENESS);
    BitBlt(m.dc(), 0, 0, sw, sh, t.dc(), 0, 0, SRCINVERT);
  } else {
    BitBlt(m.dc(), 0, 0, sw, sh, nullptr, 0, 0, WHITENESS);
    BitBlt(m.dc(), 0, 0, sw, sh, a.dc(), 0, 0, SRCINVERT);
  }
  BitBlt(d.dc(), 0, 0, dw, dh, dst, dx, dy, SRCCOPY);
  // OR with m whitens the opaque area and keeps the background elsewhere; AND with a, which is
  // white where transparent, then puts the picture in.
  if (sw != dw || sh != dh) {
    SetStretchBltMode(d.dc(), COLORONCOLOR);
    StretchBlt(d.dc(), 0, 0, dw, dh, m.dc(), 0, 0, sw, sh, SRCPAINT);
    StretchBlt(d.dc(), 0, 0, dw, dh, a.dc(), 0, 0, sw, sh, SRCAND);
  } else {
    BitBlt(d.dc(), 0, 0, dw, dh, m.dc(), 0, 0, SRCPAINT);
    BitBlt(d.dc(), 0, 0, dw, dh, a.dc(), 0, 0, SRCAND);
  }
  return BitBlt(dst, dx, dy, dw, dh, d.dc(), 0, 0, SRCCOPY) != 0;
}

void clsRender::Tile(HDC dst, int dx, int dy, int dw, int dh, HDC src, int sw, int sh, int offsetX,
                     int offsetY) const {
  if (dh <= 0 || dw <= 0 || sw <= 0 || sh <= 0) return;
  // The phase counts from the DC origin, so adjoining tiled areas line up: sw 8 and dx 10 start at
  // source column 2, the first piece is 6 wide and the next begins at 16.
  const int px = (dx + offsetX) % sw, py = (dy + offsetY) % sh;
  for (int y = dy, sy = py; y < dy + dh; y += sh - sy, sy = 0) {
    const int rowH = std::min(sh - sy, dy + dh - y);
    for (int x = dx, sx = px; x < dx + dw; x += sw - sx, sx = 0) {
      const int colW = std::min(sw - sx, dx + dw - x);
      Blit(dst, x, y, colW, rowH, src, sx, sy, SRCCOPY);
    }
  }
}

void clsRender::Gradient(HDC dc, int left, int right, int top, int bottom, COLORREF start,
                         COLORREF end, int eDirection, bool bJuxtapose) const {
  if (bJuxtapose) std::swap(start, end);
  auto vertex = [](LONG x, LONG y, COLORREF c) {
    return TRIVERTEX{x, y, static_cast<COLOR16>(GetRValue(c) << 8),
                     static_cast<COLOR16>(GetGValue(c) << 8), static_cast<COLOR16>(GetBValue(c) << 8), 0};
  };
  TRIVERTEX v[2] = {vertex(left, top, start), vertex(left + right, top + bottom, end)};
  GRADIENT_RECT r{0, 1};
  GradientFill(dc, v, 2, &r, 1, eDirection == 1 ? GRADIENT_FILL_RECT_V : GRADIENT_FILL_RECT_H);
}

int32_t clsRender::XPShift(int32_t lColor, int32_t Base) { return BlendColor(lColor, Base); }

int32_t clsRender::TranslateColor(int32_t oColor, HPALETTE hPal) {
  COLORREF rgb = 0;
  if (FAILED(OleTranslateColor(static_cast<OLE_COLOR>(oColor), hPal, &rgb))) return -1;
  return static_cast<int32_t>(rgb);
}

void clsRender::SetBrushOrigin(HDC dc, int x, int y, int w, int h) {
  // w and h are bit masks, not sizes: for a brush 8 pixels wide w is 7, and x 10 gives origin 6.
  SetBrushOrgEx(dc, (-x) & w, (-y) & h, nullptr);
}

// Turns a percentage into the constant-alpha byte of a packed BLENDFUNCTION, bits 16 to 23. 50
// gives 127.5, which lrint rounds to the even 128, so the result is 0x800000.
int32_t clsRender::GetBlendVal(float value) {
  if (value < 0) value = 0;
  if (value > 250) value = 255;
  // Both steps in single precision, on the 32-bit x87 build too.
  return static_cast<int32_t>(std::lrint(AsSingle(AsSingle(value / 100.0f) * 255.0f))) << 16;
}

}  // namespace delmo::controls
