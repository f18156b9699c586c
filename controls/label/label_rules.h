#pragma once

#include <windows.h>

#include <string_view>

namespace delmo::controls {

// The label's access key: the character after the first "&" that is not part of an "&&" pair,
// in upper case ("a&&b&&c&d" -> 'D'); 0 without UseMnemonic, for captions shorter than two
// characters, or when the "&" is the last character.
wchar_t LabelAccessKey(std::wstring_view caption, bool use_mnemonic);

// DrawText flags: Alignment 0 left, 2 centred, anything else right; DT_NOPREFIX without
// UseMnemonic; DT_WORDBREAK with WordWrap, else DT_SINGLELINE (plus DT_NOCLIP with AutoSize).
UINT LabelDrawFlags(int alignment, bool use_mnemonic, bool word_wrap, bool auto_size);

// Font height for a point size: -MulDiv(lrint(size), dpi, 72).
int LabelFontHeight(float points, int dpi);

// The container's scale mode from its ScaleUnits name: "Twip" 1, "Point" 2, "Pixel" 3,
// "Character" 4, "Inch" 5, "Millimeter" 6, "Centimeter" 7, "User" 1 (a user scale counts as
// twips), any other name 0.
int LabelScaleMode(std::wstring_view scale_units);

}  // namespace delmo::controls
