#include "controls/button/core/colour_arithmetic.h"

#include <array>
#include <cmath>

#include "controls/shared/stored_precision.h"

namespace delmo::controls {

namespace {

int Red(std::uint32_t c) { return c & 0xFF; }
int Green(std::uint32_t c) { return (c >> 8) & 0xFF; }
int Blue(std::uint32_t c) { return (c >> 16) & 0xFF; }

// The channel may leave 0..255 on the unclamped side; the sum keeps the old packing.
std::uint32_t Pack(long r, long g, long b) { return static_cast<std::uint32_t>(r + 256 * g + 65536 * b); }

template <std::uint8_t (*F)(std::uint8_t)>
std::array<std::uint8_t, 256> MakeTable() {
  std::array<std::uint8_t, 256> t{};
  for (int i = 0; i < 256; ++i) t[i] = F(static_cast<std::uint8_t>(i));
  return t;
}

}  // namespace

std::uint8_t LightenByte(std::uint8_t b) {
  const int v = b * 293 / 255;
  return static_cast<std::uint8_t>(v >= 256 ? 255 : v);
}

std::uint8_t DarkenByte(std::uint8_t b) { return static_cast<std::uint8_t>(b * 217 / 255); }

const std::uint8_t* LightTable() {
  static const auto t = MakeTable<LightenByte>();
  return t.data();
}

const std::uint8_t* DarkTable() {
  static const auto t = MakeTable<DarkenByte>();
  return t.data();
}

std::uint32_t OffsetColor(std::uint32_t c, float k) {
  // Single precision, as the original's Single: kept wider, k * 255 for k = 0.3 rounds to the
  // next level.
  const float k255 = AsSingle(k * 255.0f);
  auto shift = [&](int ch) {
    long v = std::lrint(double(ch) + k255);
    if (k > 0) {
      if (v > 255) v = 255;
    } else if (v < 0) {
      v = 0;
    }
    return v;
  };
  return Pack(shift(Red(c)), shift(Green(c)), shift(Blue(c)));
}

std::uint32_t BlendColors(std::uint32_t a, std::uint32_t b, long percent) {
  const long p = percent < 1 ? 0 : percent > 100 ? 100 : percent;
  auto blend = [p](long x, long y) { return x + (x - y) * p / 100; };  // C++ division truncates
  return Pack(blend(Red(a), Red(b)), blend(Green(a), Green(b)), blend(Blue(a), Blue(b)));
}

std::uint32_t AverageColors(std::uint32_t a, std::uint32_t b) {
  auto avg = [](int x, int y) { return std::lrint((x + y) / 2.0); };
  return Pack(avg(Red(a), Red(b)), avg(Green(a), Green(b)), avg(Blue(a), Blue(b)));
}

std::uint8_t GreyLevel(int r, int g, int b) {
  // Each step's exact value fits the x87 unit's 64 bits (a byte times a double; a sum below 256
  // whose smallest bit is B x 0.11's), so storing it rounds it as the x86-64 program does.
  const double sum = AsDouble(AsDouble(r * 0.3) + AsDouble(g * 0.59));
  return static_cast<std::uint8_t>(std::lrint(AsDouble(sum + AsDouble(b * 0.11))));
}

}  // namespace delmo::controls
