#include "controls/listview/core/hls.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace delmo::controls {

Hls RGBToHLS(int32_t r, int32_t g, int32_t b) {
  const float rf = static_cast<float>(r) / 255.0f, gf = static_cast<float>(g) / 255.0f,
              bf = static_cast<float>(b) / 255.0f;
  const float mx = std::max({rf, gf, bf}), mn = std::min({rf, gf, bf});
  Hls out;
  out.l = (mx + mn) / 2.0f;
  if (mx == mn) return out;
  const float d = mx - mn;
  out.s = out.l <= 0.5f ? d / (mx + mn) : d / (2.0f - mx - mn);
  if (rf == mx) {
    out.h = (gf - bf) / d;
  } else if (gf == mx) {
    out.h = 2.0f + (bf - rf) / d;
  } else {
    out.h = 4.0f + (rf - gf) / d;
  }
  return out;
}

void HLSToRGB(float h, float s, float l, int32_t& r, int32_t& g, int32_t& b) {
  float rf, gf, bf;
  if (s == 0) {
    rf = gf = bf = l;
  } else {
    const float m1 = l <= 0.5f ? l * (1.0f - s) : l - (1.0f - l) * s;
    const float m2 = 2.0f * l - m1;
    const float d = m2 - m1;
    if (h < 1) {
      rf = m2;
      if (h < 0) {
        gf = m1;
        bf = m1 - d * h;
      } else {
        bf = m1;
        gf = m1 + d * h;
      }
    } else if (h < 3) {
      gf = m2;
      if (h < 2) {
        bf = m1;
        rf = m1 - d * (h - 2);
      } else {
        rf = m1;
        bf = m1 + d * (h - 2);
      }
    } else {
      bf = m2;
      if (h < 4) {
        rf = m1;
        gf = m1 - d * (h - 4);
      } else {
        gf = m1;
        rf = m1 + d * (h - 4);
      }
    }
  }
  auto channel = [](float v) {
    return std::clamp(static_cast<int32_t>(std::lrint(v * 255.0f)), 0, 255);
  };
  r = channel(rf);
  g = channel(gf);
  b = channel(bf);
}

void ColorizeBits(uint8_t* bits, int32_t width, int32_t height, int32_t stride, float h, float s) {
  if (!bits) return;
  for (int32_t y = 0; y < height; ++y) {
    uint8_t* p = bits + static_cast<std::ptrdiff_t>(y) * stride;
    for (int32_t x = 0; x < width; ++x, p += 3) {
      const float l = RGBToHLS(p[2], p[1], p[0]).l;
      int32_t r, g, b;
      HLSToRGB(h, s, l, r, g, b);
      p[0] = static_cast<uint8_t>(b);
      p[1] = static_cast<uint8_t>(g);
      p[2] = static_cast<uint8_t>(r);
    }
  }
}

}  // namespace delmo::controls
