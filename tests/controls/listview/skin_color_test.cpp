// The skins' colour rules without a window: hue/lightness/saturation, colourising bytes, and
// the row bands of row decoration. Built natively and as 32-bit x87 code (see tools/test), where
// single-precision steps left in extended precision round differently.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iomanip>
#include <vector>

#include "controls/listview/core/hls.h"
#include "controls/listview/core/row_bands.h"
#include "tests/controls/rounding_model.h"

namespace delmo::controls {
namespace {

TEST(SkinHls, DocumentedValuesAndRoundTrips) {
  struct Case {
    int r, g, b;
    float h, s, l;
  } cases[] = {
      {128, 128, 128, 0, 0, 128 / 255.0f},      // grey: no hue, no saturation
      {255, 0, 0, 0, 1, 0.5f},                  // red
      {0, 255, 0, 2, 1, 0.5f},                  // green
      {0, 0, 255, 4, 1, 0.5f},                  // blue
      {255, 0, 255, -1, 1, 0.5f},               // magenta: red and blue tie, red wins
      {0x1F, 0x54, 0x9C, 3.576f, 0.669f, 0.367f},  // the default theme colour &H9C541F
  };
  for (const Case& c : cases) {
    const Hls v = RGBToHLS(c.r, c.g, c.b);
    EXPECT_NEAR(v.h, c.h, 0.01) << c.r << "," << c.g << "," << c.b;
    EXPECT_NEAR(v.s, c.s, 0.01);
    EXPECT_NEAR(v.l, c.l, 0.01);
    int32_t r, g, b;
    HLSToRGB(v.h, v.s, v.l, r, g, b);
    EXPECT_LE(std::abs(r - c.r), 1);
    EXPECT_LE(std::abs(g - c.g), 1);
    EXPECT_LE(std::abs(b - c.b), 1);
  }
}

TEST(SkinHls, ColourisingKeepsLightnessAndTakesTheHue) {
  // Two rows of two pixels (B, G, R), rows padded to 8 bytes: white, black / grey, light blue.
  std::vector<uint8_t> bits = {255, 255, 255, 0, 0, 0, 0, 0,  //
                               128, 128, 128, 230, 200, 170, 0, 0};
  const Hls theme = RGBToHLS(0x1F, 0x54, 0x9C);
  ColorizeBits(bits.data(), 2, 2, 8, theme.h, 0.3f);
  EXPECT_EQ((std::vector<uint8_t>{bits[0], bits[1], bits[2], bits[3], bits[4], bits[5]}),
            (std::vector<uint8_t>{255, 255, 255, 0, 0, 0}));
  for (int px : {8, 11}) {
    const Hls out = RGBToHLS(bits[px + 2], bits[px + 1], bits[px]);
    EXPECT_NEAR(out.s, 0.3f, 0.02) << px;
    EXPECT_NEAR(out.h, theme.h, 0.1) << px;
  }
  EXPECT_NEAR(RGBToHLS(bits[10], bits[9], bits[8]).l, 128 / 255.0f, 0.005);
  EXPECT_NEAR(RGBToHLS(bits[13], bits[12], bits[11]).l, (230 + 170) / 510.0f, 0.005);
  EXPECT_EQ(bits[6], 0);  // padding untouched
}

// The colour transforms step by step, each step a single-precision operation of the model.
struct ReferenceHls {
  double h = 0, s = 0, l = 0;
};

ReferenceHls ReferenceRGBToHLS(int r, int g, int b) {
  const testing::RoundingModel& f = testing::kSingle;
  const double rf = f.Div(r, 255), gf = f.Div(g, 255), bf = f.Div(b, 255);
  const double mx = std::max({rf, gf, bf}), mn = std::min({rf, gf, bf});
  ReferenceHls out;
  out.l = f.Div(f.Add(mx, mn), 2);
  if (mx == mn) return out;
  const double d = f.Sub(mx, mn);
  out.s = f.Div(d, out.l <= 0.5 ? f.Add(mx, mn) : f.Sub(f.Sub(2, mx), mn));
  if (rf == mx) {
    out.h = f.Div(f.Sub(gf, bf), d);
  } else if (gf == mx) {
    out.h = f.Add(2, f.Div(f.Sub(bf, rf), d));
  } else {
    out.h = f.Add(4, f.Div(f.Sub(rf, gf), d));
  }
  return out;
}

std::array<int, 3> ReferenceHLSToRGB(double h, double s, double l) {
  const testing::RoundingModel& f = testing::kSingle;
  std::array<double, 3> c{l, l, l};  // R, G, B
  if (s != 0) {
    const double m1 = l <= 0.5 ? f.Mul(l, f.Sub(1, s)) : f.Sub(l, f.Mul(f.Sub(1, l), s));
    const double m2 = f.Sub(f.Mul(2, l), m1);
    const double d = f.Sub(m2, m1);
    // H picks the channel at m2 (R below 1, G below 3, else B). Below its centre (0, 2 or 4)
    // the channel before it, cyclically, is m1 - d x (H - centre) and the one after is m1;
    // from the centre on, the one after is m1 + d x (H - centre) and the one before is m1.
    const int top = h < 1 ? 0 : h < 3 ? 1 : 2;
    const double centre = top * 2.0;
    const bool below = h < centre;
    const int moving = below ? (top + 2) % 3 : (top + 1) % 3;
    c[top] = m2;
    c[3 - top - moving] = m1;
    const double t = f.Mul(d, f.Sub(h, centre));
    c[moving] = below ? f.Sub(m1, t) : f.Add(m1, t);
  }
  std::array<int, 3> out{};
  for (int i = 0; i < 3; ++i) out[i] = std::clamp(static_cast<int>(std::lrint(f.Mul(c[i], 255))), 0, 255);
  return out;
}

TEST(SkinHls, ColourisingIsSinglePrecisionForEveryLightness) {
  // Theme blue at saturation 0.7 makes RGB(16, 14, 14) RGB(5, 5, 26); kept wider, (4, 4, 26).
  uint8_t one[3] = {14, 14, 16};
  const Hls blue = RGBToHLS(0, 0, 255);
  ColorizeBits(one, 1, 1, 3, blue.h, 0.7f);
  EXPECT_EQ((std::array<int, 3>{one[2], one[1], one[0]}), (std::array<int, 3>{5, 5, 26}));

  // A pixel's lightness depends on its largest and smallest channel only: one pixel per
  // (max, min) pair, (R, G, B) = (max, between, min). Those 32,896 pixels have 638 lightnesses,
  // so the reference is worked out once per lightness.
  std::vector<uint8_t> pixels;
  std::vector<double> lightness;
  for (int mx = 0; mx < 256; ++mx) {
    for (int mn = 0; mn <= mx; ++mn) {
      pixels.insert(pixels.end(), {static_cast<uint8_t>(mn), static_cast<uint8_t>((mx + mn) / 2),
                                   static_cast<uint8_t>(mx)});
      lightness.push_back(ReferenceRGBToHLS(mx, (mx + mn) / 2, mn).l);
    }
  }
  std::vector<double> levels = lightness;
  std::sort(levels.begin(), levels.end());
  levels.erase(std::unique(levels.begin(), levels.end()), levels.end());
  std::vector<size_t> level(lightness.size());
  for (size_t i = 0; i < lightness.size(); ++i)
    level[i] = std::lower_bound(levels.begin(), levels.end(), lightness[i]) - levels.begin();

  const int32_t count = static_cast<int32_t>(lightness.size());
  // The default theme colour, two of the header's, blue, red, a pale one and a yellow whose hue
  // lies past its sextant's centre (so a channel rises from m1); the theme's own saturation (0)
  // and some the skins use (bounded: each set costs about 0.15 s under qemu).
  const int32_t themes[] = {0x9C541F, 0x753F17, 0xC46A28, 0xFF0000, 0x0000FF, 0xD0F0E0, 0x0CD6F8};
  const float saturations[] = {0, 0.2f, 0.3f, 0.6f, 0.7f, 1.0f};
  int off = 0;
  for (int32_t theme : themes) {
    const int r = theme & 0xFF, g = (theme >> 8) & 0xFF, b = (theme >> 16) & 0xFF;
    const ReferenceHls ref = ReferenceRGBToHLS(r, g, b);
    const Hls got = RGBToHLS(r, g, b);
    EXPECT_TRUE(got.h == ref.h && got.s == ref.s && got.l == ref.l)
        << std::hex << theme << std::dec << std::setprecision(9) << ": H, S, L " << got.h << ", "
        << got.s << ", " << got.l << ", not " << ref.h << ", " << ref.s << ", " << ref.l;
    for (float chosen : saturations) {
      const float s = chosen == 0 ? got.s : chosen;
      std::vector<std::array<int, 3>> want(levels.size());
      for (size_t i = 0; i < levels.size(); ++i) want[i] = ReferenceHLSToRGB(ref.h, s, levels[i]);
      std::vector<uint8_t> bits = pixels;
      ColorizeBits(bits.data(), count, 1, count * 3, got.h, s);
      for (int32_t i = 0; i < count; ++i) {
        const uint8_t* in = &pixels[i * 3];
        const std::array<int, 3> have = {bits[i * 3 + 2], bits[i * 3 + 1], bits[i * 3]};
        const std::array<int, 3>& expected = want[level[i]];
        if (have == expected || ++off > 5) continue;
        ADD_FAILURE() << "theme " << std::hex << theme << std::dec << ", saturation " << s
                      << ": (R,G,B) " << int(in[2]) << "," << int(in[1]) << "," << int(in[0])
                      << " gives " << have[0] << "," << have[1] << "," << have[2] << ", not "
                      << expected[0] << "," << expected[1] << "," << expected[2];
      }
    }
  }
  EXPECT_EQ(off, 0) << "pixels off the single-precision rule";
}

TEST(RowBands, AlternateByDepthStyleAndColumn) {
  constexpr int32_t B = 0x111111, O = 0x222222;
  struct Case {
    int32_t style, depth, column;
    std::vector<int32_t> rows;
  } cases[] = {
      {0, 0, 0, {O, B, O, B, O}},
      {0, 1, 0, {O, O, B, B, O}},
      {3, 0, 1, {B, O, B, O, B}},  // odd columns swap
      {3, 0, 2, {O, B, O, B, O}},
      {5, 0, 0, {-1, -1, -1, -1, -1}},  // unknown style: the list's own colour, not black
  };
  for (const Case& c : cases) {
    RowDecorationSettings s{true, c.style, B, O, false, c.depth};
    for (int32_t row = 0; row < 5; ++row)
      EXPECT_EQ(RowDecorationColor(s, row, c.column), c.rows[row])
          << "style " << c.style << " depth " << c.depth << " row " << row;
  }
  RowDecorationSettings later{true, 0, B, O, false, 0};
  EXPECT_EQ(RowDecorationColor(later, 1001, 0), B);  // rows added later band like the rest
  later.on = false;
  EXPECT_EQ(RowDecorationColor(later, 0, 0), -1);
}

}  // namespace
}  // namespace delmo::controls
