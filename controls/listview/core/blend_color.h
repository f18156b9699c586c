// The one colour-mixing rule of the list control: each channel moves toward white.
#pragma once

#include <cstdint>

namespace delmo::controls {

// How far XPColors lightens the list's and the rows' background colours.
constexpr int32_t kXPShift = 176;

// Each 8-bit channel c of &H00BBGGRR becomes c * (255 - alpha) \ 255 + alpha, at most 255.
int32_t BlendColor(int32_t color, int32_t alpha);

}  // namespace delmo::controls
