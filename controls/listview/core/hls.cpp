/*
 * Gives 24-bit pixels one hue and saturation while keeping each pixel's lightness. ColorizeBits
 * takes only the lightness from RGBToHLS and passes it to HLSToRGB with the caller's fixed hue and
 * saturation. Both conversions share a hue scale from -1 to 5, with red at 0, green at 2 and blue
 * at 4.
 */
#include "controls/listview/core/hls.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "controls/shared/stored_precision.h"

// Every step is rounded to single precision (AsSingle), so the 32-bit x87 program colours the
// skins byte for byte as the x86-64 one does.

namespace delmo::controls {

Hls RGBToHLS(int32_t r, int32_t g, int32_t b) {
  const float rf = AsSingle(r / 255.0f), gf = AsSingle(g / 255.0f), bf = AsSingle(b / 255.0f);
  const float mx = std::max({rf, gf, bf}), mn = std::min({rf, gf, bf});
  const float sum = AsSingle(mx + mn);
  Hls out;
  out.l = AsSingle(sum / 2.0f);
  // Greys leave before the divisions by d, which would be 0 here.
  if (mx == mn) return out;
  const float d = AsSingle(mx - mn);
  // Pure red has sum 1 and lightness 0.5, so its saturation is 1 / 1 = 1.
  out.s = AsSingle(d / (out.l <= 0.5f ? sum : AsSingle(AsSingle(2.0f - mx) - mn)));
  if (rf == mx) {
    out.h = AsSingle(AsSingle(gf - bf) / d);
  } else if (gf == mx) {
    out.h = AsSingle(2.0f + AsSingle(AsSingle(bf - rf) / d));
  } else {
    out.h = AsSingle(4.0f + AsSingle(AsSingle(rf - gf) / d));
  }
  return out;
}

void HLSToRGB(float h, float s, float l, int32_t& r, int32_t& g, int32_t& b) {
  // An inlined caller may hand over wider values.
  h = AsSingle(h);
  s = AsSingle(s);
  l = AsSingle(l);
  float rf, gf, bf;
  if (s == 0) {
    rf = gf = bf = l;
  } else {
    // m1 is the smallest channel and m2 the largest, with l halfway between: l 0.25 and s 0.5 give
    // 0.125 and 0.375.
    const float m1 = l <= 0.5f ? AsSingle(l * AsSingle(1.0f - s))
                               : AsSingle(l - AsSingle(AsSingle(1.0f - l) * s));
    const float m2 = AsSingle(AsSingle(2.0f * l) - m1);
    const float d = AsSingle(m2 - m1);
    auto up = [&](float t) { return AsSingle(m1 + AsSingle(d * t)); };    // m1 + d x t
    auto down = [&](float t) { return AsSingle(m1 - AsSingle(d * t)); };  // m1 - d x t
    // The hue picks which channel gets m2 and which m1; the third lies between. At 0.5 red is m2,
    // blue m1 and green halfway.
    if (h < 1) {
      rf = m2;
      if (h < 0) {
        gf = m1;
        bf = down(h);
      } else {
        bf = m1;
        gf = up(h);
      }
    } else if (h < 3) {
      gf = m2;
      if (h < 2) {
        bf = m1;
        rf = down(AsSingle(h - 2));
      } else {
        rf = m1;
        bf = up(AsSingle(h - 2));
      }
    } else {
      bf = m2;
      if (h < 4) {
        rf = m1;
        gf = down(AsSingle(h - 4));
      } else {
        gf = m1;
        rf = up(AsSingle(h - 4));
      }
    }
  }
  auto channel = [](float v) {
    return std::clamp(static_cast<int32_t>(std::lrint(AsSingle(v * 255.0f))), 0, 255);
  };
  r = channel(rf);
  g = channel(gf);
  b = channel(bf);
}

void ColorizeBits(uint8_t* bits, int32_t width, int32_t height, int32_t stride, float h, float s) {
  if (!bits) return;
  for (int32_t y = 0; y < height; ++y) {
    // Widened before multiplying so a large image cannot overflow 32 bits. Padding after each row
    // is left untouched.
    uint8_t* p = bits + static_cast<std::ptrdiff_t>(y) * stride;
    for (int32_t x = 0; x < width; ++x, p += 3) {
      // Pixels are stored blue, green, red.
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
