// Number rules of the colour primitives and the style colour tables.
#include <gtest/gtest.h>

#include "controls/button/button_colors.h"
#include "controls/button/button_primitives.h"
#include "tests/controls/button/render_target.h"

namespace delmo::controls::testing {
namespace {

// A plain RGB value passes through unchanged. With the high bit set the low byte is a system
// colour index: 0x80000012 holds 0x12 = 18, which is COLOR_BTNTEXT. Values that fit neither form
// give -1.
TEST(ButtonColourRules, TranslateOleColor) {
  EXPECT_EQ(TranslateOleColor(RGB(1, 2, 3)), static_cast<std::int32_t>(RGB(1, 2, 3)));
  EXPECT_EQ(TranslateOleColor(0x80000012u), static_cast<std::int32_t>(GetSysColor(COLOR_BTNTEXT)));
  EXPECT_EQ(TranslateOleColor(0x800000FFu), -1);  // no such system colour
  EXPECT_EQ(TranslateOleColor(0x7F000000u), -1);  // not an OLE colour
  // The failed translation is -1, or 0xFFFFFFFF, and keeping 24 bits of it leaves white.
  EXPECT_EQ(Rgb(0x7F000000u), 0xFFFFFFu);        // masked to 24 bits for GDI
}

TEST(ButtonColourRules, StyleBackColorTable) {
  struct Case {
    long style, scheme;
    COLORREF expected;
  };
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  // Marks the combinations that have no table colour: style 2 with scheme 3 and style 13 must hand
  // it back untouched.
  const COLORREF assigned = RGB(1, 2, 3);
  // The hex constants are COLORREFs with blue in the high byte, so 0xDBEEF3 is red 243, green 238,
  // blue 219.
  const Case cases[] = {
      {3, 2, RGB(227, 227, 227)}, {5, 2, RGB(198, 196, 224)}, {2, 1, 0xDBEEF3},
      {2, 0, 0xE7EBEC},           {2, 3, assigned},          {8, 2, 0xE3DFE0},
      {9, 2, 0xE1D6D5},           {10, 1, 0xBAD6D4},         {0, 2, face},
      {13, 0, assigned},          {2, 9, 0xE7EBEC},  // outside 0..3 as 0
  };
  for (const Case& c : cases) {
    ButtonModel m;
    m.BackColor = assigned;
    m.ButtonStyle = c.style;
    m.ColorScheme = c.scheme;
    ApplyStyleBackColor(m);
    EXPECT_EQ(m.BackColor, c.expected) << c.style << "/" << c.scheme;
    // ApplyStyleBackColor also resets ShowFocusRect and ForeColor, so a caller that wants other
    // values has to set them after the call.
    EXPECT_EQ(m.ShowFocusRect, c.style == 0 || c.style == 1 || c.style == 9);
    EXPECT_EQ(m.ForeColor, GetSysColor(COLOR_BTNTEXT));
  }
  ButtonModel four;
  four.ButtonStyle = 4;
  ApplyStyleBackColor(four);
  EXPECT_TRUE(four.PicturePushOnHover);
}

TEST(ButtonColourRules, StyleColorScheme) {
  // Indexed by style. Scheme 5 goes in as a value no style would pick, so a 5 that comes back
  // means the style leaves ColorScheme alone, as 11 to 13 do.
  const long expected[] = {0, 0, 0, 2, 0, 0, 0, 0, 0, 2, 0, 5, 5, 5};
  for (long style = 0; style <= 13; ++style) {
    ButtonModel m;
    m.ButtonStyle = style;
    m.ColorScheme = 5;
    ApplyStyleColorScheme(m);
    EXPECT_EQ(m.ColorScheme, expected[style]) << style;
  }
}

// Directions 0 to 3 run left to right, top to bottom, from the top left corner and from the bottom
// left corner; the first colour sits where the run begins.
TEST(ButtonPrimitives, Gradient) {
  struct Probe {
    int x, y;
    COLORREF expected;
  };
  struct Case {
    const char* name;
    int w, h;
    COLORREF c1, c2;
    long direction;
    std::vector<Probe> probes;
  };
  // A 1-pixel run has no step to divide by and adds half of each colour: 127 + 127 = 254, not 255.
  // Over three rows from 0 to 255 the middle one is 127.5, cut to 127. On the 2 x 2 diagonal the
  // off-corner pixel is half way, 100 of 200.
  const Case cases[] = {
      {"n = 0 halves each colour", 1, 4, 0xFFFFFF, 0xFFFFFF, 0, {{0, 0, RGB(254, 254, 254)}}},
      {"bottom-up rows, truncation", 1, 3, 0, 0xFFFFFF, 1,
       {{0, 0, 0}, {0, 1, RGB(127, 127, 127)}, {0, 2, 0xFFFFFF}}},
      {"R and B not swapped", 4, 4, RGB(255, 0, 0), RGB(255, 0, 0), 1, {{2, 2, RGB(255, 0, 0)}}},
      {"horizontal", 3, 2, 0, RGB(0, 0, 200), 0, {{0, 1, 0}, {1, 1, RGB(0, 0, 100)}, {2, 0, RGB(0, 0, 200)}}},
      {"diagonal down", 2, 2, 0, RGB(0, 200, 0), 2, {{0, 0, 0}, {1, 0, RGB(0, 100, 0)}, {1, 1, RGB(0, 200, 0)}}},
      {"diagonal up", 2, 2, 0, RGB(0, 200, 0), 3, {{0, 1, 0}, {0, 0, RGB(0, 100, 0)}, {1, 0, RGB(0, 200, 0)}}},
      {"unknown direction is black", 2, 2, 0xFFFFFF, 0xFFFFFF, 7, {{1, 1, 0}}},
  };
  for (const Case& c : cases) {
    RenderTarget t(c.w, c.h);
    // A grey that no row expects, so a pixel the gradient fails to write is noticed.
    PaintFill(t.dc(), RGB(9, 9, 9), RECT{0, 0, c.w, c.h});
    PaintGradient(t.dc(), 0, 0, c.w, c.h, c.c1, c.c2, c.direction);
    for (const Probe& p : c.probes) EXPECT_EQ(t.at(p.x, p.y), p.expected) << c.name;
  }
  RenderTarget t(2, 2);
  PaintFill(t.dc(), RGB(9, 9, 9), RECT{0, 0, 2, 2});
  PaintGradient(t.dc(), 0, 0, 0, 2, 0, 0, 1);  // empty: nothing drawn
  EXPECT_EQ(t.at(0, 0), RGB(9, 9, 9));
}

TEST(ButtonPrimitives, LinesFramesCornersAndFocus) {
  RenderTarget t(10, 8);
  const long gdi = GdiLiveCount();
  PaintFill(t.dc(), 0, RECT{0, 0, 10, 8});
  PaintLine(t.dc(), 1, 1, 5, 1, RGB(255, 0, 0));
  EXPECT_EQ(t.at(4, 1), RGB(255, 0, 0));
  EXPECT_EQ(t.at(5, 1), 0u);  // end point excluded
  // Takes x, y, width and height, not a second corner: from row 3 with height 5 the last row is 3
  // + 5 - 1 = 7, and (5, 5) inside stays black.
  PaintFrame(t.dc(), 0, 3, 10, 5, RGB(0, 255, 0));
  EXPECT_EQ(t.at(9, 7), RGB(0, 255, 0));
  EXPECT_EQ(t.at(5, 5), 0u);
  // The pixels lie one in from both edges, so for 10 x 8 the far ones are at x = 8 and y = 6. (1,
  // 1) was red from the line above and must be overwritten.
  PaintCornerPixels(t.dc(), 10, 8, RGB(0, 0, 255));
  for (POINT p : {POINT{1, 1}, POINT{1, 6}, POINT{8, 1}, POINT{8, 6}}) EXPECT_EQ(t.at(p.x, p.y), RGB(0, 0, 255));
  PaintFill(t.dc(), 0, RECT{0, 0, 10, 8});
  // On black an inverted pixel reads as white. The second call inverts the same pixels again and
  // brings the black back.
  PaintFocusRect(t.dc(), 0, 0, 10, 8);  // XOR of every second outline pixel
  EXPECT_EQ(t.at(0, 0), 0u);
  EXPECT_EQ(t.at(1, 0), 0xFFFFFFu);
  PaintFocusRect(t.dc(), 0, 0, 10, 8);
  EXPECT_EQ(t.at(1, 0), 0u);
  EXPECT_EQ(GdiLiveCount(), gdi);
}

}  // namespace
}  // namespace delmo::controls::testing
