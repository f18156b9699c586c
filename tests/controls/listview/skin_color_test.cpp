// The skins' colour rules without a window: hue/lightness/saturation, colourising bytes, and
// the row bands of row decoration.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "controls/listview/core/hls.h"
#include "controls/listview/core/row_bands.h"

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
