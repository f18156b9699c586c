#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace delmo::forms {

// A number formatted "#,#": digits grouped by three with the user's thousands separator
// (LOCALE_STHOUSAND); 0 gives "" and negatives keep their sign ("-1,234").
std::wstring FormatGrouped(std::int64_t value);
// The same with a given separator (the locale-free part, for callers that know theirs).
std::wstring FormatGrouped(std::int64_t value, std::wstring_view separator);

// The screen's logical DPI, read once: a window's DC answers the same, and each read is a
// round trip to the display.
int ScreenDpiX();
int ScreenDpiY();

// Twips <-> pixels at the screen's logical DPI (96 DPI: 15 twips a pixel), halves to even.
int TwipsToPixelsX(int twips);
int TwipsToPixelsY(int twips);
int PixelsToTwipsX(int pixels);
int PixelsToTwipsY(int pixels);

// Pixels as a number of a container's scale mode: 1 twips, 2 points, 3 pixels, 4 characters
// (120 twips across, 240 down), 5 inches, 6 millimetres, 7 centimetres; other modes count as
// twips. Across converts with the horizontal DPI, down with the vertical one.
float PixelsToScale(int pixels, int scale_mode, bool across);

}  // namespace delmo::forms
