// Styles 3, 5 and 8: glossy two-band faces with fixed hover and pressed palettes.
#include "controls/button/button_painters.h"

namespace delmo::controls {

void PaintStyle3(PaintContext& c, int state) {
  const int W = c.W, H = c.H;
  const COLORREF B = c.B;
  if (!c.m.Enabled) {
    c.Fill(Off(B, 0.03f));
    PaintContent(c);
    c.Frame(0, 0, W, H, Off(B, -0.25f));
    c.Frame(1, 1, W - 2, H - 2, Off(B, 0.25f));
    c.Corners(Off(B, -0.03f));
    return;
  }
  // M is the row where the lower band starts; D and E are the heights of the upper and lower side
  // strips. For H = 24 they are 12, 10 and 11: the upper strips cover rows 3 to 12, and the lower
  // ones rows 12 to 22, stopping just above the bottom border. The shared row 12 belongs to the
  // lower strips, which are drawn later.
  const int M = RoundDiv(H, 2);
  const int D = static_cast<int>(std::lrint(H / 2.0 - 2));
  const int E = static_cast<int>(std::lrint(H - H / 2.0 - 1));
  const COLORREF outlineHot = RGB(50, 117, 167);
  switch (state) {
    case kStateNormal:
      c.Gradient(1, 1, W - 1, H, Off(B, 0.05f), B);
      // Paints over the lower half of the first gradient. It is H - 2 rows high but starts at M,
      // so only its first part shows: for H = 24 it has 22 rows from row 12, and the bottom row of
      // the control is about halfway to the second colour.
      c.Gradient(1, M, W - 2, H - 2, Off(B, -0.02f), Off(B, -0.15f));
      PaintContent(c);
      c.Frame(0, 0, W, H, RGB(112, 112, 112));
      c.Frame(1, 1, W - 2, H - 2, kWhite);
      break;
    case kStateHot: {
      const COLORREF strip = Off(RGB(172, 225, 253), 0.01f);
      c.Gradient(1, 1, W - 2, M, RGB(228, 247, 255), RGB(218, 243, 255));
      c.Gradient(1, M, W - 2, H - 2, RGB(193, 233, 255), RGB(174, 225, 253));
      // The side strips are five pixels wide with mirrored colours. For W = 80 they cover columns
      // 1 to 5 and 74 to 78, leaving columns 0 and 79 to the outline.
      c.HGradient(1, 3, 5, D, RGB(205, 238, 255), RGB(228, 247, 255));
      c.HGradient(1, M, 5, E, RGB(143, 214, 250), strip);
      c.HGradient(W - 6, 3, 5, D, RGB(228, 247, 255), RGB(205, 238, 255));
      c.HGradient(W - 6, M, 5, E, strip, RGB(143, 214, 250));
      PaintContent(c);
      c.Frame(0, 0, W, H, outlineHot);
      c.Frame(1, 1, W - 2, H - 2, kWhite);
      break;
    }
    case kStatePressed: {
      const COLORREF upper = RGB(194, 228, 246), lower = RGB(154, 210, 240);
      const COLORREF stripTop = Off(RGB(145, 200, 230), 0.02f);
      const COLORREF stripLow = Off(RGB(78, 171, 220), 0.02f);
      // Equal end colours turn both gradients into flat fills, the lower one drawn over the upper
      // from row M.
      c.Gradient(1, 1, W - 1, H, upper, upper);
      c.Gradient(1, M, W - 2, H - 2, lower, lower);
      c.Frame(0, 0, W, H, RGB(29, 65, 92));
      // Three lines going from dark to light shade the top edge, where the normal and hot states
      // have a white inner frame. The strips that follow cover the ends of the third line.
      c.Line(1, 1, W - 1, 1, RGB(113, 156, 179));
      c.Line(1, 2, W - 1, 2, RGB(169, 198, 214));
      c.Line(1, 3, W - 1, 3, RGB(185, 217, 236));
      c.Line(1, 1, 1, static_cast<int>(std::lrint(H / 2.0 - 1)), RGB(115, 176, 207));
      c.HGradient(1, 3, 5, D, stripTop, Off(upper, -0.01f));
      c.HGradient(1, M, 5, E, stripLow, Off(lower, -0.01f));
      c.HGradient(W - 6, 3, 5, D, Off(upper, -0.01f), stripTop);
      c.HGradient(W - 6, M, 5, E, Off(lower, -0.01f), stripLow);
      PaintContent(c);
      break;
    }
    default:
      break;
  }
  if (c.m.mParentActive) {
    // Only the normal state gets the focus colours, which replace both frames drawn above; hot and
    // pressed keep their own. The focus rectangle below depends on real focus, not on being the
    // default button, and sits inside both frames.
    if (state == kStateNormal && (c.m.mHasFocus || c.m.mDisplayAsDefault)) {
      c.Frame(0, 0, W, H, outlineHot);
      c.Frame(1, 1, W - 2, H - 2, RGB(251, 216, 72));
    }
    if (c.m.ShowFocusRect && c.m.mHasFocus) PaintFocusRect(c.dc, 2, 2, W - 4, H - 4);
  }
  // Must come last, because these pixels lie on the inner frame and would be painted over by it.
  c.Corners(RGB(95, 150, 190));
}

void PaintStyle5(PaintContext& c, int state) {
  const int W = c.W, H = c.H;
  const COLORREF B = c.B;
  const COLORREF navy = RGB(0, 0, 128);
  // PaintButton has already turned the state of a checked button to pressed, so this branch
  // returns before the switch can use the pressed palette.
  if (IsChecked(c.m)) {
    if (c.m.mMouseOver)
      c.Gradient(0, 0, W, H, RGB(254, 145, 78), RGB(255, 211, 142));
    else
      c.Gradient(0, 0, W, H, RGB(255, 213, 140), RGB(255, 173, 85));
    PaintContent(c);
    c.Frame(0, 0, W, H, navy);
    return;
  }
  const int M = RoundDiv(H, 2);
  switch (state) {
    case kStateNormal:
      c.Gradient(0, 0, W, M, Avg(kWhite, Off(B, 0.08f)), B);
      // The extra row makes up for rounding in M. With H = 25, M is 12 and this height is 14,
      // which reaches the last row, 24; without the extra 1 it would round to 12 and stop at row
      // 23.
      c.Gradient(0, M, W, static_cast<int>(std::lrint(H / 2.0 + 1)), B, Off(B, -0.15f));
      break;
    case kStateHot:
      c.Gradient(0, 0, W, H, RGB(255, 244, 204), RGB(255, 208, 145));
      break;
    case kStatePressed:
      c.Gradient(0, 0, W, H, RGB(254, 145, 78), RGB(255, 211, 142));
      break;
    default:
      break;
  }
  PaintContent(c);
  // Framed by the button's own state, not the argument.
  if (c.buttonState != kStateNormal) c.Frame(0, 0, W, H, navy);
}

void PaintStyle8(PaintContext& c, int state) {
  const int W = c.W, H = c.H;
  const COLORREF B = c.B;
  // T and U are the heights of the upper and lower bands, about 37% and 63% of H. H = 24 gives 9
  // and 15, which together fill the control exactly.
  const int T = RoundDiv(H, 2.7);
  const int U = static_cast<int>(std::lrint(H - H / 2.7));
  // The border follows BackColor in all states, even where the bands use fixed colours.
  const COLORREF K = Off(B, -0.34f);
  auto pressedBands = [&] {
    c.Gradient(0, 0, W, T, RGB(255, 193, 88), RGB(255, 175, 81));
    c.Gradient(0, T, W, U, RGB(255, 143, 70), RGB(255, 211, 95));
  };
  if (IsChecked(c.m)) {
    c.Gradient(0, 0, W, T, RGB(255, 217, 169), RGB(255, 192, 111));
    c.Gradient(0, T, W, U, RGB(255, 171, 63), RGB(255, 225, 117));
    c.Frame(0, 0, W, H, K);
    // Hovering a checked button shows the pressed bands; they cover the whole face, so the border
    // is drawn again.
    if (c.m.mMouseOver) {
      pressedBands();
      c.Frame(0, 0, W, H, K);
    }
    PaintContent(c);
    return;
  }
  switch (state) {
    case kStateNormal:
      c.Fill(B);
      c.Gradient(0, 0, W, T, Avg(Off(B, 0.09f), kWhite), Avg(Off(B, 0.07f), B));
      c.Gradient(0, T, W, U, B, Off(B, 0.03f));
      break;
    case kStateHot:
      c.Gradient(0, 0, W, T, RGB(255, 255, 225), RGB(255, 234, 172));
      c.Gradient(0, T, W, U, RGB(255, 215, 103), RGB(255, 228, 153));
      break;
    case kStatePressed:
      pressedBands();
      break;
    default:
      // An unknown state keeps the cleared background, without content or border, whereas
      // PaintStyle5 still paints its content.
      return;
  }
  PaintContent(c);
  c.Frame(0, 0, W, H, K);
}

}  // namespace delmo::controls
