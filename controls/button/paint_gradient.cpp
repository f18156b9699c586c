// Styles 9 and 10: glossy faces whose every colour derives from BackColor.
#include "controls/button/button_painters.h"

namespace delmo::controls {

// A disabled button is painted as normal whatever state comes in. A state outside normal to
// pressed gets no body, content or frame, yet still the corners and, when wanted, the focus
// rectangle.
void PaintStyle9(PaintContext& c, int state) {
  const int W = c.W, H = c.H;
  const COLORREF B = c.B;
  if (!c.m.Enabled) state = kStateNormal;
  const int half = RoundDiv(H, 2);
  const bool pressed = state == kStatePressed;
  if (state >= kStateNormal && state <= kStatePressed) {
    if (pressed) {
      c.Gradient(0, 0, W, half, kWhite, Off(B, -0.1f));
      c.Gradient(0, half, W, H, Off(B, -0.1f), Off(B, -0.05f));
    } else {
      c.Gradient(0, 0, W, half, kWhite, B);
      c.Gradient(0, half, W, H, B, B);
    }
    PaintContent(c);
    c.Frame(1, 1, W - 2, H, kWhite);  // bottom side falls below the control
    // The frames follow the content so that they lie over it, and the line after this one
    // recolours the bottom edge that this frame has just drawn.
    c.Frame(0, 0, W, H, Off(B, pressed ? -0.23f : -0.2f));
    c.Line(2, H - 1, W - 2, H - 1, Off(B, pressed ? -0.4f : -0.25f));
  }
  c.Corners(Off(B, 0.05f));
  if (c.WantsFocusRect()) PaintFocusRect(c.dc, 3, 3, W - 6, H - 6);
}

void PaintStyle10(PaintContext& c, int state) {
  const int W = c.W, H = c.H;
  const COLORREF B = c.B;
  struct Look {
    float top, low, tint, edge;
  };
  Look look{};
  COLORREF fill = Off(B, -0.03f);
  // Enabled is tested before the state, so a disabled face looks the same in every state. An
  // unknown state of an enabled button ends with the corners alone.
  if (!c.m.Enabled) {
    look = {0.05f, -0.02f, 0.08f, -0.2f};
    fill = B;
  } else if (state == kStateNormal) {
    look = {0.1f, -0.05f, 0.1f, -0.33f};
  } else if (state == kStateHot) {
    look = {0.15f, -0.05f, 0.2f, -0.33f};
  } else if (state == kStatePressed) {
    look = {0.1f, -0.08f, 0.05f, -0.36f};
  } else {
    c.Corners(Off(B, -0.36f));
    return;
  }
  // The fill has to come first, because both gradients are painted over it.
  c.Fill(fill);
  c.Gradient(0, 0, W, 5, Off(Avg(B, kWhite), look.top), B);
  c.Gradient(0, 6, W, H - 1, Off(B, look.low), Avg(kWhite, Off(B, look.tint)));
  PaintContent(c);
  c.Frame(0, 0, W, H, Off(B, look.edge));
  c.Corners(Off(B, -0.36f));
}

}  // namespace delmo::controls
