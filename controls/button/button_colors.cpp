#include "controls/button/button_colors.h"

#include <ole2.h>
#include <olectl.h>

#include <array>
#include <cmath>

namespace delmo::controls {

namespace {

int Red(COLORREF c) { return c & 0xFF; }
int Green(COLORREF c) { return (c >> 8) & 0xFF; }
int Blue(COLORREF c) { return (c >> 16) & 0xFF; }

// The channel may leave 0..255 on the unclamped side; the sum keeps the old packing.
COLORREF Pack(long r, long g, long b) {
  return static_cast<COLORREF>(r + 256 * g + 65536 * b);
}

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

COLORREF OffsetColor(COLORREF c, float k) {
  const float k255 = k * 255.0f;  // single precision, as the original's Single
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

COLORREF BlendColors(COLORREF a, COLORREF b, long percent) {
  const long p = percent < 1 ? 0 : percent > 100 ? 100 : percent;
  auto blend = [p](long x, long y) { return x + (x - y) * p / 100; };  // C++ division truncates
  return Pack(blend(Red(a), Red(b)), blend(Green(a), Green(b)), blend(Blue(a), Blue(b)));
}

COLORREF AverageColors(COLORREF a, COLORREF b) {
  auto avg = [](int x, int y) { return std::lrint((x + y) / 2.0); };
  return RGB(avg(Red(a), Red(b)), avg(Green(a), Green(b)), avg(Blue(a), Blue(b)));
}

std::int32_t TranslateOleColor(OleColor c) {
  COLORREF out = 0;
  if (OleTranslateColor(static_cast<OLE_COLOR>(c), nullptr, &out) != S_OK) return -1;
  return static_cast<std::int32_t>(out);
}

void ApplyStyleColorScheme(ButtonModel& m) {
  if (m.ButtonStyle == 3 || m.ButtonStyle == 9) {
    m.ColorScheme = 2;
  } else if (m.ButtonStyle >= 0 && m.ButtonStyle <= 10) {
    m.ColorScheme = 0;
  }
}

void ApplyStyleBackColor(ButtonModel& m) {
  const long scheme = PaintedScheme(m.ColorScheme);
  // Columns: schemes 0, 1, 2; scheme 3 keeps the assigned colour.
  auto pick = [&](COLORREF s0, COLORREF s1, COLORREF s2) {
    if (scheme == 3) return;
    const COLORREF table[3] = {s0, s1, s2};
    m.BackColor = static_cast<OleColor>(ToGdi(TranslateOleColor(table[scheme])));
  };
  switch (m.ButtonStyle) {
    case 0: case 1: case 4: case 6: case 7: case 11: case 12:
      m.BackColor = static_cast<OleColor>(GetSysColor(COLOR_BTNFACE));
      break;
    case 2:
      pick(0xE7EBEC, 0xDBEEF3, 0xFCF1F0);
      break;
    case 3:
      pick(0xFDECE0, 0xDEEDE8, OffsetColor(0xD4D4D4, 0.06f));
      break;
    case 5:
      pick(0xFCE1CA, 0xBAD6D4, OffsetColor(0xBA9EA0, 0.15f));
      break;
    case 8: case 10:
      pick(0xFFD1AD, 0xBAD6D4, 0xE3DFE0);
      break;
    case 9:
      pick(0xFFD1AD, 0xBAD6D4, 0xE1D6D5);
      break;
    default:
      break;
  }
  m.ForeColor = static_cast<OleColor>(ToGdi(TranslateOleColor(kOleButtonText)));
  m.ShowFocusRect = m.ButtonStyle == 0 || m.ButtonStyle == 1 || m.ButtonStyle == 9;
  if (m.ButtonStyle == 4) m.PicturePushOnHover = true;
}

}  // namespace delmo::controls
