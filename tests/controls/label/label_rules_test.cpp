// The label's pure rules: access keys, draw flags, font height.
#include <gtest/gtest.h>

#include "controls/label/label_rules.h"

namespace delmo::controls {
namespace {

// Feeds plain values to the label's free functions and compares the results, with no window or
// message loop involved. The tables cover which character becomes the access key, which DrawText
// flags a set of properties gives, how points become a font height, and which number stands for a
// container's unit.
TEST(LabelRules, AccessKeyTable) {
  const struct {
    const wchar_t* caption;
    bool mnemonic;
    wchar_t key;
  } cases[] = {
      {L"Start S&can", true, L'C'},
      {L"&x", true, L'X'},           // upper case
      {L"a&&b", true, 0},            // the only ampersand is doubled
      {L"&", true, 0},               // too short
      {L"x&", true, 0},              // last character
      {L"a&&b&c", true, L'C'},
      {L"a&&b&&c&d", true, L'D'},    // every pair is skipped
      {L"&&&", true, 0},
      {L"", true, 0},
      {L"S&can", false, 0},          // without UseMnemonic
  };
  for (const auto& c : cases) EXPECT_EQ(LabelAccessKey(c.caption, c.mnemonic), c.key) << c.caption;
}

// Alignments other than 0 and 2 in the table, -7 included, draw to the right. DT_NOCLIP needs
// auto-size without wrapping.
TEST(LabelRules, DrawFlagTable) {
  const struct {
    int alignment;
    bool mnemonic, wrap, auto_size;
    UINT flags;
  } cases[] = {
      {0, true, false, false, DT_LEFT | DT_SINGLELINE},
      {2, true, false, false, DT_CENTER | DT_SINGLELINE},
      {3, true, false, false, DT_RIGHT | DT_SINGLELINE},  // the read default draws right-aligned
      {1, true, false, false, DT_RIGHT | DT_SINGLELINE},
      {-7, true, false, false, DT_RIGHT | DT_SINGLELINE},
      {0, false, false, false, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX},
      {0, true, true, false, DT_LEFT | DT_WORDBREAK},
      {0, true, true, true, DT_LEFT | DT_WORDBREAK},      // wrapping clips even when sized
      {2, true, false, true, DT_CENTER | DT_SINGLELINE | DT_NOCLIP},
  };
  for (const auto& c : cases)
    EXPECT_EQ(LabelDrawFlags(c.alignment, c.mnemonic, c.wrap, c.auto_size), c.flags) << c.alignment;
}

TEST(LabelRules, FontHeightRoundsPointsHalfToEven) {
  EXPECT_EQ(LabelFontHeight(8.25f, 96), -11);  // 8 pt
  EXPECT_EQ(LabelFontHeight(8.5f, 96), -11);   // 8.5 -> 8
  EXPECT_EQ(LabelFontHeight(9.5f, 96), -13);   // 9.5 -> 10
  EXPECT_EQ(LabelFontHeight(12.0f, 120), -20);
}

// Names match by exact case, so "twip" gives 0 like an unknown unit, while "User" shares 1 with
// "Twip".
TEST(LabelRules, ScaleModeOfTheContainersUnits) {
  const struct {
    const wchar_t* units;
    int mode;
  } cases[] = {{L"Twip", 1},       {L"Point", 2},      {L"Pixel", 3},        {L"Character", 4},
               {L"Inch", 5},       {L"Millimeter", 6}, {L"Centimeter", 7},   {L"User", 1},
               {L"", 0},           {L"twip", 0},       {L"Furlong", 0}};
  for (const auto& c : cases) EXPECT_EQ(LabelScaleMode(c.units), c.mode) << c.units;
}

}  // namespace
}  // namespace delmo::controls
