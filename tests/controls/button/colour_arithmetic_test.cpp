// Number rules of the button's channel arithmetic. Built for every target, and as 32-bit x87
// code run under an emulator, where a float product left in extended precision rounds wrong.
#include <gtest/gtest.h>

#include <cmath>

#include "controls/button/core/colour_arithmetic.h"
#include "tests/controls/rounding_model.h"

namespace delmo::controls::testing {
namespace {

constexpr std::uint32_t Rgb(std::uint32_t r, std::uint32_t g, std::uint32_t b) { return r | g << 8 | b << 16; }

TEST(ButtonColourRules, OffsetColor) {
  struct Case {
    std::uint32_t c;
    float k;
    std::uint32_t expected;
    const char* catches;
  };
  // k * 255 is exactly 25.5 or 76.5 only once rounded to float: kept wider, each .5 below
  // rounds one level away.
  const Case cases[] = {
      {0x7F7F7F, 0.1f, Rgb(152, 152, 152), "float k*255 and half to even"},
      {0x743C00, 0.3f, Rgb(76, 136, 192), "channel split, half to even"},
      {0x808080, 0.1f, 0x9A9A9A, "128 + 25.5 gives 154"},
      {Rgb(155, 155, 155), -0.1f, Rgb(130, 130, 130), "155 - 25.5 gives 130"},
      {Rgb(200, 201, 202), -0.3f, Rgb(124, 124, 126), "200 - 76.5 gives 124"},
      {0xFFFFFF, 0.05f, 0xFFFFFF, "cap at 255"},
      {0x0A0A0A, -0.1f, 0, "floor at 0"},
      {Rgb(10, 200, 90), 0.0f, Rgb(10, 200, 90), "k = 0 keeps the colour"},
      {Rgb(10, 200, 90), 1.0f, 0xFFFFFF, "k = 1 is white"},
      {Rgb(10, 200, 90), -1.0f, 0, "k = -1 is black"},
  };
  for (const Case& c : cases) EXPECT_EQ(OffsetColor(c.c, c.k), c.expected) << c.catches;
}

TEST(ButtonColourRules, BlendColors) {
  struct Case {
    std::uint32_t a, b;
    long percent;
    std::uint32_t expected;
    const char* catches;
  };
  const Case cases[] = {
      {Rgb(100, 150, 200), Rgb(50, 100, 150), 0, Rgb(100, 150, 200), "percent 0 keeps A"},
      {Rgb(100, 150, 200), Rgb(50, 100, 150), -5, Rgb(100, 150, 200), "below 1 counts as 0"},
      {Rgb(100, 150, 200), Rgb(50, 100, 150), 100, Rgb(150, 200, 250), "2A - B"},
      {Rgb(100, 150, 200), Rgb(50, 100, 150), 150, Rgb(150, 200, 250), "above 100 counts as 100"},
      {Rgb(100, 100, 100), Rgb(50, 150, 0), 50, Rgb(125, 75, 150), "channel by channel, either sign"},
      {Rgb(100, 0, 0), Rgb(0, 0, 0), 1, Rgb(101, 0, 0), "percent 1 is a step"},
      {Rgb(10, 10, 0), Rgb(13, 7, 0), 50, Rgb(9, 11, 0), "division toward zero (floor gives 8)"},
      {Rgb(200, 0, 0), Rgb(0, 0, 0), 100, 400, "no clamp: 400 spills into green"},
  };
  for (const Case& c : cases) EXPECT_EQ(BlendColors(c.a, c.b, c.percent), c.expected) << c.catches;
}

TEST(ButtonColourRules, AverageAndBytes) {
  EXPECT_EQ(AverageColors(Rgb(2, 3, 0), Rgb(3, 4, 0)), Rgb(2, 4, 0));  // halves to even
  EXPECT_EQ(AverageColors(Rgb(255, 0, 9), Rgb(255, 0, 9)), Rgb(255, 0, 9));
  struct ByteCase {
    std::uint8_t (*f)(std::uint8_t);
    int in, out;
  };
  const ByteCase bytes[] = {{LightenByte, 100, 114}, {LightenByte, 221, 253},
                            {LightenByte, 222, 255}, {LightenByte, 255, 255},
                            {DarkenByte, 255, 217},  {DarkenByte, 1, 0}};
  for (const ByteCase& b : bytes)
    EXPECT_EQ(b.f(static_cast<std::uint8_t>(b.in)), b.out) << b.in;
  EXPECT_EQ(LightTable()[221], 253);
  EXPECT_EQ(DarkTable()[255], 217);
}

TEST(ButtonColourRules, GreyLevelIsTheDoublePrecisionSum) {
  EXPECT_EQ(GreyLevel(0, 44, 14), 27);  // 27.5 exactly; wider sums gave 28
  EXPECT_EQ(GreyLevel(255, 255, 255), 255);
  // The exact grey is (30R + 59G + 11B) / 100. Off a half it lies at least 0.01 from one, where
  // every precision rounds alike: it must round to nearest (checked on one colour in 16). On a
  // half (one colour in a hundred) the double steps decide: every such colour must match the
  // model of those steps.
  const RoundingModel& d = kDouble;
  long halves = 0, wrong = 0;
  for (int r = 0; r < 256; ++r) {
    for (int g = 0; g < 256; ++g) {
      for (int b = 0; b < 256; ++b) {
        const int hundredths = 30 * r + 59 * g + 11 * b;
        int expected = (hundredths + 50) / 100;
        if (hundredths % 100 == 50) {
          ++halves;
          expected = static_cast<int>(std::lrint(d.Add(d.Add(d.Mul(r, 0.3), d.Mul(g, 0.59)), d.Mul(b, 0.11))));
        } else if ((r + g + b) % 16 != 0) {
          continue;
        }
        if (GreyLevel(r, g, b) != expected && ++wrong <= 5)
          ADD_FAILURE() << "RGB(" << r << "," << g << "," << b << ") gives " << int(GreyLevel(r, g, b))
                        << ", not " << expected;
      }
    }
  }
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(halves, 167836);
}

}  // namespace
}  // namespace delmo::controls::testing
