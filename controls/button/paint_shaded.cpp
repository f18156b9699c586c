// Style 2: rounded, softly shaded body with scheme outline, hover glow and focus glow.
#include "controls/button/button_painters.h"

namespace delmo::controls {

namespace {

// The entries follow the order in which DrawGlow uses them: the two top rows, the outer left and
// right columns, the inner left and right columns, then the two bottom rows.
struct Glow {
  COLORREF c[8];
};

// Focus/default glow per scheme (0 and 3 share one), in drawing order.
const Glow kFocusGlow[3] = {
    {{RGB(188, 212, 246), RGB(206, 231, 255), RGB(142, 175, 230), RGB(142, 175, 230),
      RGB(184, 209, 244), RGB(184, 209, 244), RGB(137, 173, 228), RGB(105, 130, 238)}},
    {{RGB(194, 209, 143), RGB(177, 203, 128), RGB(160, 200, 104), RGB(160, 200, 104),
      RGB(160, 200, 104), RGB(160, 200, 104), RGB(160, 200, 104), RGB(168, 167, 102)}},
    {{RGB(188, 212, 246), RGB(206, 231, 255), RGB(142, 175, 230), RGB(142, 175, 230), kWhite,
      kWhite, RGB(137, 173, 228), RGB(105, 130, 238)}},
};

const Glow kHoverGlow = {{RGB(253, 216, 137), RGB(255, 240, 207), RGB(249, 189, 73),
                          RGB(249, 189, 73), RGB(252, 210, 122), RGB(252, 210, 122),
                          RGB(248, 179, 48), RGB(229, 151, 0)}};

// The eight glow lines share one geometry.
void DrawGlow(const PaintContext& c, const Glow& g) {
  // The lines overlap near the corners and the later one wins: pixel (1, 1) is painted with g.c[1]
  // and then with g.c[2]. Reordering the calls changes those pixels.
  const int W = c.W, H = c.H;
  c.Line(1, 2, W - 2, 2, g.c[0]);
  c.Line(1, 1, W - 2, 1, g.c[1]);
  c.Line(1, 1, 1, H - 2, g.c[2]);
  c.Line(W - 2, 2, W - 2, H - 2, g.c[3]);
  c.Line(2, 2, 2, H - 3, g.c[4]);
  c.Line(W - 3, 3, W - 3, H - 3, g.c[5]);
  c.Line(2, H - 3, W - 2, H - 3, g.c[6]);
  c.Line(2, H - 2, W - 2, H - 2, g.c[7]);
}

// Body steps 2 to 4 of the normal state (shared with the hot state).
void NormalBody(PaintContext& c, long scheme) {
  const COLORREF B = c.B;
  if (scheme == 2) {
    const int half = RoundDiv(c.H, 2);
    c.Gradient(0, 0, c.W, half, Off(B, 0.22f), B);
    c.Gradient(0, half, c.W, half, Off(B, -0.01f), Off(B, -0.15f));
  } else {
    c.Gradient(0, 0, c.W, c.H, Off(B, 0.07f), B);
    // This strip lies over the top of the full-height gradient, so it must come after it.
    c.Gradient(0, 0, c.W, 4, Off(B, 0.1f), Off(B, 0.08f));
  }
  // The content goes on before the caller's edge lines or glow, which cover it where they meet.
  PaintContent(c);
}

}  // namespace

void PaintStyle2(PaintContext& c, int state) {
  const int W = c.W, H = c.H;
  const COLORREF B = c.B;
  const long scheme = PaintedScheme(c.m.ColorScheme);

  // A disabled face ignores both state and scheme: the early return skips the glow, the focus
  // rectangle and the scheme's outline.
  if (!c.m.Enabled) {
    c.Fill(Avg(GetSysColor(COLOR_BTNFACE), Off(B, 0.1f)));
    PaintContent(c);
    c.Frame(0, 0, W, H, Off(B, -0.1f));
    c.Corners(Off(B, -0.1f));
    return;
  }

  switch (state) {
    case kStateNormal:
      NormalBody(c, scheme);
      if (scheme == 2) {
        c.Line(W - 2, 2, W - 2, H - 2, kWhite);
        c.Line(1, 1, 1, H - 2, kWhite);
      } else {
        // Three rows fade upwards from the bottom edge, from -0.09 at H - 2 to -0.01 at H - 4.
        // With H = 20 these are rows 18, 17 and 16.
        c.Line(1, H - 2, W - 2, H - 2, Off(B, -0.09f));
        c.Line(1, H - 3, W - 2, H - 3, Off(B, -0.05f));
        c.Line(1, H - 4, W - 2, H - 4, Off(B, -0.01f));
        c.Line(W - 2, 2, W - 2, H - 2, Off(B, -0.08f));
        c.Line(1, 1, 1, H - 2, Avg(kWhite, B));
      }
      break;
    case kStateHot:
      NormalBody(c, scheme);
      DrawGlow(c, kHoverGlow);
      break;
    case kStatePressed:
      if (scheme == 2) {
        c.Gradient(0, 0, W, H - 6, Off(B, -0.2f), Off(B, 0.05f));
        c.Gradient(0, H - 6, W, H - 1, Off(B, 0.08f), kWhite);
        PaintContent(c);
        c.Frame(1, 1, W - 2, H - 2, kWhite);
      } else {
        c.Fill(Off(B, -0.05f));
        PaintContent(c);
        c.Line(1, 1, W - 2, 1, Off(B, -0.16f));
        c.Line(1, 2, W - 2, 2, Off(B, -0.1f));
        c.Line(1, H - 2, W - 2, H - 2, Off(B, 0.01f));
        c.Line(1, 1, 1, H - 2, Off(B, -0.16f));
        c.Line(2, 2, 2, H - 2, Off(B, -0.1f));
        c.Line(W - 2, 2, W - 2, H - 2, Off(B, 0.04f));
      }
      break;
    // An unknown state gets no body or content, though the outline and corners below are still
    // drawn.
    default:
      break;
  }

  // Drawn after the switch so that the glow covers the normal state's edge lines. Hot and pressed
  // keep their own look. Scheme 3 maps to entry 0 because the table ends at index 2.
  if (c.m.mParentActive && (c.m.mHasFocus || c.m.mDisplayAsDefault) && state == kStateNormal)
    DrawGlow(c, kFocusGlow[scheme == 3 ? 0 : scheme]);
  if (c.WantsFocusRect()) PaintFocusRect(c.dc, 2, 2, W - 4, H - 4);

  const COLORREF outline = scheme == 1 ? RGB(55, 98, 6) : RGB(0, 60, 116);
  c.Frame(0, 0, W, H, outline);
  c.Corners(Off(outline, 0.3f));
}

}  // namespace delmo::controls
