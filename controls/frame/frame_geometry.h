#pragma once

#include <windows.h>

namespace delmo::controls {

// The frame's numbers. Sizes the frame keeps for its caption are twips, converted with the
// horizontal factor both ways (halves to even), as the frame always did.

// Assignment clamps (values read from a bag are taken as they are).
int ClampShadowDepth(int v);   // below 2 -> 2, above 40 -> 50
int ClampShadowOpacity(int v);  // 0..100
int ClampCornerDepth(int v);    // 0..50
int ClampTabWidthOff(int v);    // below 2 -> 2

// Per channel a - ((a - b) / steps) * step, dividing first, truncating. No steps gives a.
COLORREF BlendColour(COLORREF a, COLORREF b, int steps, int step);
// The innermost shadow ring: each background channel (c / 100) * (100 - opacity).
COLORREF ShadowColour(COLORREF background, int opacity);

// Top pixel row of the outline under a caption caption_height_px high; 1 without caption.
int FrameTop(int caption_height_px, bool has_caption);

struct CaptionPlacement {
  int alignment;        // 0 left, 1 centre, 2 right; others keep previous_left
  int frame_width_tw;
  int caption_width_tw;
  int corner_depth;
  int tab_width_off;
  bool show_shadow;
  int shadow_depth;
  int previous_left_tw;
};
// The caption's Left in twips.
int CaptionLeftTwips(const CaptionPlacement& p);

}  // namespace delmo::controls
