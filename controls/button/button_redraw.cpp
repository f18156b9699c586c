// The single repaint entry point: clear, forced state, painter dispatch; and the region.
#include <windows.h>
#include <uxtheme.h>
#include <vssym32.h>

#include "controls/button/button_paint.h"
#include "controls/button/button_painters.h"
#include "controls/shared/gdi_owned.h"

namespace delmo::controls {

int RoundDiv(int H, double d) { return static_cast<int>(std::lrint(H / d)); }

PaintOutcome PaintButton(const ButtonModel& m, HDC dc, int W, int H) {
  PaintOutcome out{m.mButtonState, m.ForeColor};
  if (!dc || W < 1 || H < 1) return out;

  const bool themed = m.ButtonStyle == 13 && m.Theme;
  const COLORREF B = Rgb(m.BackColor);
  // The themed face is cleared in the system button face, as its surface colour.
  PaintFill(dc, themed ? GetSysColor(COLOR_BTNFACE) : B, RECT{0, 0, W, H});

  // A checked toggle or option looks pressed, except in styles 0 and 6.
  if (m.Mode != 0 && m.ButtonStyle != 0 && m.ButtonStyle != 6 && m.Value)
    out.ButtonState = kStatePressed;

  PaintContext c{m, dc, W, H, out.ButtonState, B, m.ForeColor};
  const int prevMode = SetBkMode(dc, TRANSPARENT);
  const int state = out.ButtonState;
  switch (m.ButtonStyle) {
    case 0: case 1: case 11: case 12: PaintEdgeStyle(c, state); break;
    case 2: PaintStyle2(c, state); break;
    case 3: PaintStyle3(c, state); break;
    case 4: PaintStyle4(c, state); break;
    case 5: PaintStyle5(c, state); break;
    case 6: PaintStyle6(c, state); break;
    case 7: PaintStyle7(c, state); break;
    case 8: PaintStyle8(c, state); break;
    case 9: PaintStyle9(c, state); break;
    case 10: PaintStyle10(c, state); break;
    case 13: PaintThemedStyle(c, state); break;
    default: break;  // 14 and above: blank
  }
  SetBkMode(dc, prevMode);
  out.ForeColor = c.foreColor;
  return out;
}

HRGN MakeButtonRegion(const ButtonModel& m, int W, int H) {
  switch (m.ButtonStyle) {
    case 2: case 3: case 7: case 9:
      return CreateRoundRectRgn(0, 0, W + 1, H + 1, 3, 3);
    case 6: case 10:
      return CreateRoundRectRgn(0, 0, W + 1, H + 1, 4, 4);
    case 13:
      if (m.Theme) {
        // The theme's shape for a rectangle one pixel wider on three sides and two below.
        MemoryDc dc;
        const RECT r{-1, -1, W + 1, H + 2};
        HRGN rgn = nullptr;
        if (SUCCEEDED(GetThemeBackgroundRegion(m.Theme, dc.get(), BP_PUSHBUTTON,
                                               ThemedButtonState(m, m.mButtonState), &r, &rgn)) &&
            rgn)
          return rgn;
      }
      [[fallthrough]];
    default:
      return CreateRectRgn(0, 0, W, H);
  }
}

}  // namespace delmo::controls
