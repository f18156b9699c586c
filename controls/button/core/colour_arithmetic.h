// Channel arithmetic of the button's colours, free of any window header so that the same
// rules build and run as 32-bit x87 code too. Colours are &H00BBGGRR.
#pragma once

#include <cstdint>

namespace delmo::controls {

// (b * 293) / 255, saturating at 255; (b * 217) / 255. Both truncate.
std::uint8_t LightenByte(std::uint8_t b);
std::uint8_t DarkenByte(std::uint8_t b);
// The brightness tables the picture effects use (index = channel value).
const std::uint8_t* LightTable();
const std::uint8_t* DarkTable();

// Each channel + k * 255 (the product in float, rounded half to even), capped at 255 for
// k > 0 and floored at 0 for k <= 0.
std::uint32_t OffsetColor(std::uint32_t c, float k);
// Per channel a + (a - b) * p / 100, the division truncating toward zero, with p = percent
// clamped to 0..100 (below 1 gives 0). Channels are not clamped: one that leaves 0..255 spills
// into its neighbours, as the old packing did, so callers keep them in range.
std::uint32_t BlendColors(std::uint32_t a, std::uint32_t b, long percent);
// Per-channel average, halves to even.
std::uint32_t AverageColors(std::uint32_t a, std::uint32_t b);

// The picture's grey: R x 0.3 + G x 0.59 + B x 0.11 in double precision, each product and each
// sum rounded to double in that order (the x86-64 program's arithmetic, kept on 32-bit x87 code
// too), then rounded to a whole number, halves to even. RGB(0, 44, 14) gives 27 (exactly 27.5,
// the double sum a little below).
std::uint8_t GreyLevel(int r, int g, int b);

}  // namespace delmo::controls
