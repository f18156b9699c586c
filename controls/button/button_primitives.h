#pragma once

#include <windows.h>

namespace delmo::controls {

// The painters' primitives on a device context. Rectangles are (x, y, x + w, y + h); lines
// include their start point and exclude their end point. Colours are COLORREF.
void PaintLine(HDC dc, int x1, int y1, int x2, int y2, COLORREF c);
void PaintFrame(HDC dc, int x, int y, int w, int h, COLORREF c);
void PaintFocusRect(HDC dc, int x, int y, int w, int h);
// The pixel one in from each corner of a W x H control.
void PaintCornerPixels(HDC dc, int W, int H, COLORREF c);
void PaintFill(HDC dc, COLORREF c, const RECT& r);

enum GradientDirection : long {
  kGradientHorizontal = 0,  // c1 at the left, c2 at the right
  kGradientVertical = 1,    // c1 at the top, c2 at the bottom
  kGradientDiagonalDown = 2,  // c1 top-left, c2 bottom-right
  kGradientDiagonalUp = 3,    // c1 bottom-left, c2 top-right
};
// Linear two-colour gradient, one StretchDIBits; nothing when w or h is below 1; any other
// direction draws black.
void PaintGradient(HDC dc, int x, int y, int w, int h, COLORREF c1, COLORREF c2, long direction);

}  // namespace delmo::controls
