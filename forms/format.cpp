/*
 * Turns numbers into grouped text and converts lengths between pixels, twips and container units.
 * The conversions share one rounding helper and the screen DPI, which is read on first use and
 * then kept. PixelsToScale goes through whole twips for modes other than pixels.
 */
#include "forms/format.h"

#include <windows.h>

#include <cmath>

namespace delmo::forms {

namespace {
std::wstring ThousandSeparator() {
  wchar_t buf[8] = {};
  // The returned count includes the terminator: 0 is a failure and 1 an empty separator, and both
  // fall back to a comma.
  if (GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_STHOUSAND, buf, 8) <= 1) return L",";
  return buf;
}

int ScreenDpi(int index) {
  HDC dc = GetDC(nullptr);
  int dpi = dc ? GetDeviceCaps(dc, index) : 96;
  if (dc) ReleaseDC(nullptr, dc);
  return dpi > 0 ? dpi : 96;
}

// The product is formed in double, so it cannot overflow int. At 96 DPI, 23 twips give 23 * 96 /
// 1440 = 1.53, so 2 pixels.
int Scale(int value, int num, int den) {
  return static_cast<int>(std::lrint(static_cast<double>(value) * num / den));
}
}  // namespace

int ScreenDpiX() {
  static const int dpi = ScreenDpi(LOGPIXELSX);
  return dpi;
}
int ScreenDpiY() {
  static const int dpi = ScreenDpi(LOGPIXELSY);
  return dpi;
}

std::wstring FormatGrouped(std::int64_t value, std::wstring_view separator) {
  if (value == 0) return {};
  // The magnitude in unsigned arithmetic, so the most negative value has one too.
  std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  std::wstring digits = std::to_wstring(magnitude);
  std::wstring out;
  if (value < 0) out += L'-';
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A separator goes in where the digits left are a multiple of three: for 1234567 at i = 1 (six
    // left) and i = 4 (three left), giving 1,234,567.
    if (i > 0 && (digits.size() - i) % 3 == 0) out += separator;
    out += digits[i];
  }
  return out;
}

std::wstring FormatGrouped(std::int64_t value) {
  static const std::wstring separator = ThousandSeparator();
  return FormatGrouped(value, separator);
}

int TwipsToPixelsX(int twips) { return Scale(twips, ScreenDpiX(), 1440); }
int TwipsToPixelsY(int twips) { return Scale(twips, ScreenDpiY(), 1440); }
int PixelsToTwipsX(int pixels) { return Scale(pixels, 1440, ScreenDpiX()); }
int PixelsToTwipsY(int pixels) { return Scale(pixels, 1440, ScreenDpiY()); }

float PixelsToScale(int pixels, int scale_mode, bool across) {
  if (scale_mode == 3) return static_cast<float>(pixels);
  // Twips per unit of modes 0..7, across and down (0 and 1 are twips).
  struct Unit {
    double across, down;
  };
  static constexpr Unit kUnits[] = {{1, 1},      {1, 1},       {20, 20},           {1, 1},
                                    {120, 240},  {1440, 1440}, {1440 / 25.4, 1440 / 25.4},
                                    {1440 / 2.54, 1440 / 2.54}};
  // At 96 DPI, 20 pixels are 300 twips: in mode 4 that is 300 / 120 = 2.5 across and 300 / 240 =
  // 1.25 down.
  const Unit& u = kUnits[scale_mode >= 0 && scale_mode <= 7 ? scale_mode : 1];
  const int twips = across ? PixelsToTwipsX(pixels) : PixelsToTwipsY(pixels);
  return static_cast<float>(twips / (across ? u.across : u.down));
}

}  // namespace delmo::forms
