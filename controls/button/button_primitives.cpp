/*
 * Draws the lines, frames, fills and two-colour gradients that make up a button's face. The
 * functions share no state: each one takes a device context and finishes its drawing before it
 * returns. The line, frame and fill functions go straight to GDI, while the gradient is built in
 * memory and copied over in one call.
 */
#include "controls/button/button_primitives.h"

#include <vector>

#include "controls/shared/gdi_owned.h"

namespace delmo::controls {

void PaintLine(HDC dc, int x1, int y1, int x2, int y2, COLORREF c) {
  // The mask clears the high byte, which GDI would otherwise read as a palette flag rather than as
  // part of the colour.
  Pen pen(CreatePen(PS_SOLID, 1, c & 0xFFFFFF));
  SelectIn sel(dc, pen.get());
  MoveToEx(dc, x1, y1, nullptr);
  LineTo(dc, x2, y2);
}

void PaintFrame(HDC dc, int x, int y, int w, int h, COLORREF c) {
  Brush brush(CreateSolidBrush(c & 0xFFFFFF));
  const RECT r{x, y, x + w, y + h};
  FrameRect(dc, &r, brush.get());
}

void PaintFocusRect(HDC dc, int x, int y, int w, int h) {
  const RECT r{x, y, x + w, y + h};
  // DrawFocusRect works by XOR, so drawing the same rectangle twice removes it.
  DrawFocusRect(dc, &r);
}

void PaintCornerPixels(HDC dc, int W, int H, COLORREF c) {
  c &= 0xFFFFFF;
  SetPixelV(dc, 1, 1, c);
  SetPixelV(dc, 1, H - 2, c);
  SetPixelV(dc, W - 2, 1, c);
  SetPixelV(dc, W - 2, H - 2, c);
}

void PaintFill(HDC dc, COLORREF c, const RECT& r) {
  Brush brush(CreateSolidBrush(c & 0xFFFFFF));
  FillRect(dc, &r, brush.get());
}

void PaintGradient(HDC dc, int x, int y, int w, int h, COLORREF c1, COLORREF c2, long direction) {
  if (w < 1 || h < 1) return;
  const int r1 = c1 & 0xFF, g1 = (c1 >> 8) & 0xFF, b1 = (c1 >> 16) & 0xFF;
  const int r2 = c2 & 0xFF, g2 = (c2 >> 8) & 0xFF, b2 = (c2 >> 16) & 0xFF;
  int n = 0;
  switch (direction) {
    case kGradientHorizontal: n = w - 1; break;
    case kGradientVertical: n = h - 1; break;
    case kGradientDiagonalDown:
    case kGradientDiagonalUp: n = w + h - 2; break;
    default: break;
  }
  // DIB pixels are 0x00RRGGBB; truncating integer division as the original.
  std::vector<DWORD> ramp(static_cast<size_t>(n) + 1);
  // Reached when the gradient has a single step, such as a horizontal one with w = 1, and for an
  // unknown direction; it avoids dividing by zero below. Halving before adding truncates each
  // half, so 255 and 255 give 254.
  if (n == 0) {
    ramp[0] = DWORD(r1 / 2 + r2 / 2) << 16 | DWORD(g1 / 2 + g2 / 2) << 8 | DWORD(b1 / 2 + b2 / 2);
  } else {
    for (int i = 0; i <= n; ++i) {
      // Truncation is toward zero, so direction matters: with n = 2, the middle step from 0 to 255
      // is 127, but from 255 to 0 it is 128.
      const DWORD r = r1 + (r2 - r1) * i / n, g = g1 + (g2 - g1) * i / n, b = b1 + (b2 - b1) * i / n;
      ramp[i] = r << 16 | g << 8 | b;
    }
  }
  // Bottom-up buffer: buffer row j is screen row h - 1 - j.
  std::vector<DWORD> px(static_cast<size_t>(w) * h, 0);
  for (int j = 0; j < h; ++j) {
    const int y_top = h - 1 - j;
    DWORD* row = px.data() + static_cast<size_t>(j) * w;
    switch (direction) {
      case kGradientHorizontal:
        std::copy(ramp.begin(), ramp.end(), row);
        break;
      case kGradientVertical:
        std::fill(row, row + w, ramp[y_top]);
        break;
      case kGradientDiagonalDown:
        // The largest index is (w - 1) + (h - 1), which equals n, the last entry of the ramp.
        for (int i = 0; i < w; ++i) row[i] = ramp[i + y_top];
        break;
      case kGradientDiagonalUp:
        for (int i = 0; i < w; ++i) row[i] = ramp[i + j];
        break;
      default:
        break;
    }
  }
  const BITMAPINFO bi = DibInfo(w, h);
  StretchDIBits(dc, x, y, w, h, 0, 0, w, h, px.data(), &bi, DIB_RGB_COLORS, SRCCOPY);
}

}  // namespace delmo::controls
