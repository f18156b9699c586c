#pragma once

#include <windows.h>

#include <cmath>

#include "controls/button/button_colors.h"
#include "controls/button/button_model.h"
#include "controls/button/button_primitives.h"

namespace delmo::controls {

// One paint in progress: what every style painter and the content drawing share.
struct PaintContext {
  const ButtonModel& m;
  HDC dc;
  int W;
  int H;
  int buttonState;     // mButtonState after Redraw's forcing
  COLORREF B;          // BackColor as RGB
  OleColor foreColor;  // ForeColor for this paint (style 6 replaces it)

  RECT Client() const { return RECT{0, 0, W, H}; }
  void Fill(COLORREF c) const { PaintFill(dc, c, Client()); }
  void Frame(int x, int y, int w, int h, COLORREF c) const { PaintFrame(dc, x, y, w, h, c); }
  void Line(int x1, int y1, int x2, int y2, COLORREF c) const { PaintLine(dc, x1, y1, x2, y2, c); }
  void Gradient(int x, int y, int w, int h, COLORREF from, COLORREF to) const {
    PaintGradient(dc, x, y, w, h, from, to, kGradientVertical);
  }
  void HGradient(int x, int y, int w, int h, COLORREF from, COLORREF to) const {
    PaintGradient(dc, x, y, w, h, from, to, kGradientHorizontal);
  }
  void Corners(COLORREF c) const { PaintCornerPixels(dc, W, H, c); }
  // Focus marks of the shaded and gradient styles: parent active, ShowFocusRect, and the
  // focus or the default.
  bool WantsFocusRect() const {
    return m.mParentActive && m.ShowFocusRect && (m.mHasFocus || m.mDisplayAsDefault);
  }
};

// Shorthands for the painters' colour rules.
inline COLORREF Off(COLORREF c, float k) { return OffsetColor(c, k); }
inline COLORREF Avg(COLORREF a, COLORREF b) { return AverageColors(a, b); }
inline constexpr COLORREF kWhite = 0xFFFFFF;
inline constexpr COLORREF kBlack = 0x000000;
// H / d rounded half to even (the original's CLng of a Double).
int RoundDiv(int H, double d);

// The drop-down glyphs' font: height pixels, symbol character set; the caller deletes it.
HFONT CreateSymbolFont(int height, const wchar_t* face = L"Marlett");

// Caption, picture, drop-down glyph and separator; every painter calls it after its face.
void PaintContent(PaintContext& c);

// The painters, one per style family; state 0 normal, 1 hot, 2 pressed.
void PaintEdgeStyle(PaintContext& c, int state);   // 0, 1, 11, 12
void PaintStyle2(PaintContext& c, int state);      // shaded with colour schemes
void PaintStyle3(PaintContext& c, int state);      // glossy
void PaintStyle4(PaintContext& c, int state);      // flat hover
void PaintStyle5(PaintContext& c, int state);      // glossy
void PaintStyle6(PaintContext& c, int state);      // flat hover
void PaintStyle7(PaintContext& c, int state);      // flat hover
void PaintStyle8(PaintContext& c, int state);      // glossy
void PaintStyle9(PaintContext& c, int state);      // BackColor gradient
void PaintStyle10(PaintContext& c, int state);     // BackColor gradient
void PaintThemedStyle(PaintContext& c, int state); // 13

}  // namespace delmo::controls
