#pragma once

#include <windows.h>

#include <cstdint>

#include "controls/button/button_model.h"

namespace delmo::controls {

// Channel and colour rules of the button's painters. Colours are COLORREF (&H00BBGGRR).

// (b * 293) / 255, saturating at 255; (b * 217) / 255. Both truncate.
std::uint8_t LightenByte(std::uint8_t b);
std::uint8_t DarkenByte(std::uint8_t b);
// The brightness tables the picture effects use (index = channel value).
const std::uint8_t* LightTable();
const std::uint8_t* DarkTable();

// Each channel + k * 255 (the product in float, rounded half to even), capped at 255 for
// k > 0 and floored at 0 for k <= 0.
COLORREF OffsetColor(COLORREF c, float k);
// Per channel a + (a - b) * p / 100, the division truncating toward zero, with p = percent
// clamped to 0..100 (below 1 gives 0). Channels are not clamped: one that leaves 0..255 spills
// into its neighbours, as the old packing did, so callers keep them in range.
COLORREF BlendColors(COLORREF a, COLORREF b, long percent);
// Per-channel average, halves to even.
COLORREF AverageColors(COLORREF a, COLORREF b);
// OleTranslateColor: the RGB value, or -1 when the colour cannot be translated. Mask to
// 24 bits (ToGdi) before any GDI use.
std::int32_t TranslateOleColor(OleColor c);
inline COLORREF ToGdi(std::int32_t translated) {
  return static_cast<COLORREF>(translated) & 0xFFFFFFu;
}
// TranslateOleColor masked for GDI.
inline COLORREF Rgb(OleColor c) { return ToGdi(TranslateOleColor(c)); }

// ColorScheme a style starts with: 2 for styles 3 and 9, 0 for 0..10 otherwise, unchanged
// for 11 and above.
void ApplyStyleColorScheme(ButtonModel& m);
// BackColor by ButtonStyle and ColorScheme, then ForeColor = button text and ShowFocusRect
// (styles 0, 1, 9); style 4 also turns PicturePushOnHover on.
void ApplyStyleBackColor(ButtonModel& m);
// The scheme the painters use: values outside 0..3 paint as 0.
inline long PaintedScheme(long scheme) { return scheme >= 0 && scheme <= 3 ? scheme : 0; }

}  // namespace delmo::controls
