// Styles 4, 6 and 7: a plain BackColor face that lights up under the cursor.
#include "controls/button/button_painters.h"

namespace delmo::controls {

void PaintStyle4(PaintContext& c, int state) {
  // F is the highlight face and E the border. The first three schemes fix both, while the default
  // derives them from BackColor.
  COLORREF F = 0, E = 0;
  switch (PaintedScheme(c.m.ColorScheme)) {
    case 0: F = RGB(193, 210, 238); E = RGB(49, 106, 197); break;
    case 1: F = RGB(212, 214, 186); E = RGB(147, 160, 112); break;
    case 2: F = RGB(224, 223, 227); E = RGB(178, 180, 191); break;
    default: F = c.B; E = Off(c.B, -0.12f); break;
  }
  if (IsChecked(c.m)) {
    c.Fill(Off(F, -0.05f));
    c.Frame(0, 0, c.W, c.H, E);
    // Hovering fills the face again in a shade nearer to F, which covers the border, so the border
    // is drawn a second time.
    if (c.m.mMouseOver) {
      c.Fill(Off(F, -0.01f));
      c.Frame(0, 0, c.W, c.H, E);
    }
    PaintContent(c);
    return;
  }
  switch (state) {
    // The normal face uses BackColor and not F, and gets no border below, so an unchecked button
    // shows its scheme only when hot or pressed.
    case kStateNormal: c.Fill(c.B); break;
    case kStateHot: c.Fill(Off(F, 0.03f)); break;
    case kStatePressed: c.Fill(Off(F, -0.08f)); break;
    default: break;
  }
  PaintContent(c);
  if (state != kStateNormal) c.Frame(0, 0, c.W, c.H, E);
}

void PaintStyle6(PaintContext& c, int state) {
  const int W = c.W, H = c.H;
  // The stored ForeColor is replaced on every paint of this style.
  c.foreColor = state == kStatePressed ? kWhite : Rgb(kOleButtonText);
  const bool checked = IsChecked(c.m);
  // PaintButton does not force the pressed state on a checked button of style 6, so a checked one
  // reaches the near-white face below unless it is being pressed.
  if (checked && c.m.mMouseDown) state = kStatePressed;

  if (checked && state != kStatePressed) {
    c.Fill(RGB(254, 254, 254));
    PaintContent(c);
    c.Frame(0, 0, W, H, RGB(122, 152, 175));
    c.Corners(Off(RGB(160, 179, 193), -0.2f));
    if (state == kStateHot) {
      c.Line(W - 2, 2, W - 2, H - 2, RGB(242, 240, 237));
      c.Line(2, H - 2, W - 2, H - 2, RGB(228, 222, 216));
      c.Line(2, H - 3, W - 2, H - 3, RGB(239, 236, 232));
      c.Line(2, H - 4, W - 2, H - 4, RGB(250, 249, 248));
    }
    return;
  }
  switch (state) {
    case kStateNormal:
      c.Fill(c.B);
      PaintContent(c);
      break;
    case kStateHot: {
      // Rounds halves to even: H = 25 gives 12, so the two bands fill rows 0 to 23 and the frame
      // drawn later covers row 24. H = 27 gives 14, and the second band ends one row past the
      // control.
      const int half = RoundDiv(H, 2);
      c.Gradient(0, 0, W, half, RGB(254, 254, 253), RGB(244, 244, 238));
      c.Gradient(0, half, W, half, RGB(244, 244, 238), RGB(241, 241, 234));
      PaintContent(c);
      c.Line(W - 2, 2, W - 2, H - 2, RGB(234, 231, 224));
      c.Line(W - 3, 2, W - 3, H - 2, RGB(240, 240, 234));
      c.Line(0, H - 4, W, H - 4, RGB(238, 237, 229));
      c.Line(0, H - 3, W, H - 3, RGB(228, 225, 214));
      c.Line(0, H - 2, W, H - 2, RGB(215, 210, 198));
      // Drawn after the three full-width lines above, which start at column 0 and would otherwise
      // cut through the side borders.
      c.Frame(0, 0, W, H, RGB(206, 206, 195));
      c.Corners(Off(RGB(212, 212, 201), -0.05f));
      break;
    }
    case kStatePressed:
      c.Fill(RGB(229, 228, 221));
      PaintContent(c);
      c.Line(1, 1, W - 2, 1, Off(RGB(220, 218, 209), -0.02f));
      c.Line(1, 2, W - 2, 2, Off(RGB(227, 225, 218), -0.02f));
      c.Line(1, H - 3, W - 2, H - 3, Off(RGB(230, 229, 222), 0.02f));
      c.Line(1, H - 2, W - 2, H - 2, Off(RGB(235, 234, 229), 0.02f));
      c.Frame(0, 0, W, H, RGB(157, 157, 146));
      c.Corners(Off(RGB(181, 180, 171), -0.2f));
      break;
    default:
      break;
  }
}

void PaintStyle7(PaintContext& c, int state) {
  const int W = c.W, H = c.H;
  // Corners in the face colour leave a disabled button with no visible outline.
  if (!c.m.Enabled) {
    c.Fill(c.B);
    PaintContent(c);
    c.Corners(c.B);
    return;
  }
  const COLORREF outline = RGB(97, 158, 202);
  switch (state) {
    case kStateNormal:
      c.Fill(c.B);
      PaintContent(c);
      // Returns before the frames, so the button looks flat until it is hovered or pressed.
      return;
    case kStateHot:
      c.Gradient(1, 1, W - 2, H - 2, RGB(241, 249, 253), RGB(208, 236, 248));
      // Two equal colours make a flat band, which covers the lower part of the gradient above.
      // With H = 34 it starts at row 20, and its height takes it past the bottom edge.
      c.Gradient(1, RoundDiv(H, 1.7), W - 2, H - 2, RGB(208, 236, 248), RGB(208, 236, 248));
      break;
    case kStatePressed:
      c.Gradient(1, 1, W - 2, H - 2, RGB(176, 222, 241), RGB(219, 241, 249));
      break;
    default:
      return;
  }
  // Content goes in before the frames, so a picture that reaches the edge cannot cover the border.
  PaintContent(c);
  c.Frame(0, 0, W, H, outline);
  c.Frame(1, 1, W - 2, H - 2, kWhite);
  c.Corners(Off(outline, 0.3f));
}

}  // namespace delmo::controls
