// Hue, lightness and saturation in the skins' own form: H in sextants from -1 to 5 (no wrap,
// ties go to red, then green), S and L from 0 to 1, all single precision: every step is rounded
// to float, on the 32-bit x87 build too.
#pragma once

#include <cstdint>

namespace delmo::controls {

struct Hls {
  float h = 0, s = 0, l = 0;
};

Hls RGBToHLS(int32_t r, int32_t g, int32_t b);
// Channels rounded half to even.
void HLSToRGB(float h, float s, float l, int32_t& r, int32_t& g, int32_t& b);
// Each 24-bit B, G, R pixel keeps its lightness and takes hue h and saturation s. Rows are
// stride bytes apart.
void ColorizeBits(uint8_t* bits, int32_t width, int32_t height, int32_t stride, float h, float s);

}  // namespace delmo::controls
