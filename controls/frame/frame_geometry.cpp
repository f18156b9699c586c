/*
 * Does the frame's arithmetic without touching a window: limits for assigned values, blended
 * shadow colours, the outline's top row and the caption's left edge. Pixel sizes pass through
 * twips, so results follow that rounding.
 */
#include "controls/frame/frame_geometry.h"

#include <algorithm>
#include <cmath>

#include "forms/format.h"

namespace delmo::controls {

using forms::PixelsToTwipsX;
using forms::TwipsToPixelsX;

int ClampShadowDepth(int v) { return v < 2 ? 2 : v > 40 ? 50 : v; }
int ClampShadowOpacity(int v) { return std::clamp(v, 0, 100); }
int ClampCornerDepth(int v) { return std::clamp(v, 0, 50); }
int ClampTabWidthOff(int v) { return std::max(v, 2); }

COLORREF BlendColour(COLORREF a, COLORREF b, int steps, int step) {
  if (steps == 0) return a & 0xFFFFFF;  // a depth of 0 from a bag would divide by zero
  // Dividing first drops the remainder: from 0 to 240 in 100 steps each step is 2, so step 100
  // reaches 200, not 240.
  auto channel = [&](int ca, int cb) { return std::clamp(ca - ((ca - cb) / steps) * step, 0, 255); };
  return RGB(channel(GetRValue(a), GetRValue(b)), channel(GetGValue(a), GetGValue(b)),
             channel(GetBValue(a), GetBValue(b)));
}

COLORREF ShadowColour(COLORREF background, int opacity) { return BlendColour(RGB(0, 0, 0), background, 100, 100 - opacity); }

int FrameTop(int caption_height_px, bool has_caption) {
  if (!has_caption) return 1;
  const int height_tw = PixelsToTwipsX(caption_height_px);
  return TwipsToPixelsX(static_cast<int>(std::lrint(height_tw / 2.0)));
}

int CaptionLeftTwips(const CaptionPlacement& p) {
  const int margin_tw = PixelsToTwipsX(p.corner_depth / 2 + 5 + p.tab_width_off);
  int left;
  switch (p.alignment) {
    // Left alignment returns before the shadow shift below; corner 10 and offset 2 give 5 + 5 + 2
    // = 12 pixels.
    case 0: return margin_tw;
    case 1: left = p.frame_width_tw / 2 - p.caption_width_tw / 2 - p.tab_width_off; break;
    case 2: left = p.frame_width_tw - p.caption_width_tw - margin_tw; break;
    default: return p.previous_left_tw;
  }
  if (p.show_shadow) left -= PixelsToTwipsX(p.shadow_depth);
  return left;
}

}  // namespace delmo::controls
