#pragma once

#include <windows.h>

#include <cstdint>

#include "controls/button/button_model.h"
#include "controls/button/core/colour_arithmetic.h"

namespace delmo::controls {

// Colour rules of the button's painters over the system's colours; the channel arithmetic is in
// core/colour_arithmetic.h. Colours are COLORREF (&H00BBGGRR).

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
