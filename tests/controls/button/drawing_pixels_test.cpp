// Pixels of every style read back from the rendered buffer at the places the drawing rules
// fix. Expectations are hand-computed from the colour tables and number rules.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/button/button_colors.h"
#include "controls/button/button_paint.h"
#include "tests/controls/button/render_target.h"

namespace delmo::controls::testing {
namespace {

// A place in the painted buffer and the colour it must hold. With the default 75 x 23 target the
// last column is 74 and the last row is 22, so {73, 22} lies on the bottom row, one column in from
// the right edge.
struct Probe {
  int x, y;
  COLORREF expected;
};

// The tables fill this by position, so {kStateNormal, false, true} means unchecked and focused;
// moving or inserting a member would silently change what the rows test. Members a row leaves out
// keep these defaults, which describe an enabled button with an active parent and no focus, as
// FixtureButton does.
struct Look {
  int state = kStateNormal;
  bool checked = false;
  bool focused = false;
  bool isDefault = false;
  bool parentActive = true;
  bool showFocusRect = false;
  bool enabled = true;
  bool mouseOver = false;
};

struct Case {
  const char* name;
  long style;
  Look look;
  std::vector<Probe> probes;
};

// Lays the look over FixtureButton's model. Whatever a test needs beyond the fields of Look, such
// as another colour scheme, it has to set on the model itself.
ButtonModel ModelFor(long style, const Look& l) {
  ButtonModel m = FixtureButton(style);
  m.mButtonState = l.state;
  // Checked takes both fields: Mode 1 together with Value true. An unchecked look leaves both as
  // the fixture has them.
  if (l.checked) {
    m.Mode = 1;
    m.Value = true;
  }
  m.mHasFocus = l.focused;
  m.mDisplayAsDefault = l.isDefault;
  m.mParentActive = l.parentActive;
  m.ShowFocusRect = l.showFocusRect;
  m.Enabled = l.enabled;
  m.mMouseOver = l.mouseOver;
  return m;
}

// Paints the model once on a fresh target, so no pixels carry over from the case before, then
// compares each probe. A wrong pixel does not stop the loop: it is reported with the case name and
// position, and the remaining probes still run.
void ExpectProbes(const ButtonModel& m, const std::vector<Probe>& probes, const std::string& name,
                  int W = 75, int H = 23) {
  RenderTarget t(W, H);
  // Taken after the target exists, so whatever the target itself holds is in both counts and a
  // difference at the end comes from the painting.
  const long gdi = GdiLiveCount();
  PaintButton(m, t.dc(), W, H);
  for (const Probe& p : probes)
    EXPECT_EQ(t.at(p.x, p.y), p.expected) << name << " at (" << p.x << ", " << p.y << ")";
  EXPECT_EQ(GdiLiveCount(), gdi) << name;
}

// Many of the expected colours are the fixture's (200, 150, 100) with one step applied to all
// three channels. Unchecked style 2 adds 10 and gives (210, 160, 110); checked style 2 subtracts
// 13 and gives (187, 137, 87).
TEST(ButtonStylePixels, HandComputedTable) {
  // Read at run time, because these frames follow the system's colours and a fixed number would
  // tie the test to one desktop theme.
  const COLORREF workspace = GetSysColor(COLOR_APPWORKSPACE);
  const COLORREF grayText = GetSysColor(COLOR_GRAYTEXT);
  const COLORREF outline = RGB(0, 60, 116), outlineCorner = RGB(76, 136, 192);
  // Rows that repeat the same numbers under another state show that the state makes no difference
  // at that place: checked style 0 keeps (205, 155, 105) in all three. On the bottom row of style
  // 9, pixel (5, 22) is 64 below the fixture colour (200 - 64 = 136) and pixel (73, 22) is 51
  // below it (200 - 51 = 149).
  const std::vector<Case> cases = {
      {"style 2 normal", 2, {kStateNormal}, {{0, 5, outline}, {1, 1, outlineCorner}}},
      {"style 2 hot", 2, {kStateHot}, {{0, 5, outline}, {1, 1, outlineCorner}}},
      {"style 2 pressed", 2, {kStatePressed}, {{0, 5, outline}, {1, 1, outlineCorner}}},
      {"style 2 focused", 2, {kStateNormal, false, true}, {{5, 2, RGB(188, 212, 246)}}},
      {"style 2 checked, mouse away", 2, {kStateNormal, true}, {{10, 10, RGB(187, 137, 87)}}},
      {"style 2 unchecked", 2, {kStateNormal}, {{10, 10, RGB(210, 160, 110)}}},
      {"style 0 checked normal", 0, {kStateNormal, true}, {{10, 10, RGB(205, 155, 105)}}},
      {"style 0 checked hot", 0, {kStateHot, true}, {{10, 10, RGB(205, 155, 105)}}},
      {"style 0 checked pressed", 0, {kStatePressed, true}, {{10, 10, RGB(205, 155, 105)}}},
      {"style 0 pressed", 0, {kStatePressed}, {{0, 5, RGB(0, 0, 0)}, {1, 5, RGB(172, 168, 153)}}},
      {"style 0 default", 0, {kStateNormal, false, false, true}, {{74, 5, 0}, {73, 5, workspace}}},
      {"style 0 focused", 0, {kStateNormal, false, true}, {{74, 5, 0}, {73, 5, workspace}}},
      {"style 1 pressed", 1, {kStatePressed}, {{0, 5, grayText}, {74, 5, RGB(255, 255, 255)}}},
      {"style 3 normal", 3, {kStateNormal},
       {{1, 1, RGB(95, 150, 190)}, {37, 0, RGB(112, 112, 112)}, {37, 1, RGB(255, 255, 255)}}},
      {"style 4 hot", 4, {kStateHot}, {{37, 11, RGB(201, 218, 246)}, {0, 5, RGB(49, 106, 197)}}},
      {"style 5 hot", 5, {kStateHot}, {{5, 0, RGB(0, 0, 128)}}},
      {"style 5 normal", 5, {kStateNormal}, {{5, 0, RGB(238, 212, 188)}}},
      {"style 7 hot", 7, {kStateHot}, {{5, 18, RGB(208, 236, 248)}, {5, 13, RGB(222, 242, 250)}}},
      {"style 8 normal", 8, {kStateNormal}, {{5, 9, RGB(200, 150, 100)}}},
      {"style 9 normal", 9, {kStateNormal}, {{5, 22, RGB(136, 86, 36)}, {73, 22, RGB(149, 99, 49)}}},
      {"style 9 hot", 9, {kStateHot}, {{5, 22, RGB(136, 86, 36)}, {73, 22, RGB(149, 99, 49)}}},
      {"style 10 normal", 10, {kStateNormal}, {{5, 5, RGB(192, 142, 92)}}},
      {"style 10 hot", 10, {kStateHot}, {{5, 5, RGB(192, 142, 92)}}},
      {"style 10 pressed", 10, {kStatePressed}, {{5, 5, RGB(192, 142, 92)}}},
  };
  for (const Case& c : cases) ExpectProbes(ModelFor(c.style, c.look), c.probes, c.name);
}

// Style 9's dotted focus rectangle (3, 3, W - 3, H - 3) is drawn once, as XOR, over the
// gradient row 3 (240, 227, 213): of two neighbouring outline pixels exactly one is inverted.
// Which one follows the platform's dot phase (under Wine it follows the rectangle's width).
TEST(ButtonStylePixels, StyleNineFocusRectangleDrawnOnce) {
  // By position this is focused, not default, parent active and focus rectangle on. The last one
  // is needed because the fixture turns ShowFocusRect off.
  ButtonModel m = ModelFor(9, {kStateNormal, false, true, false, true, true});
  RenderTarget t(75, 23);
  PaintButton(m, t.dc(), 75, 23);
  // XOR with white turns each channel into 255 minus itself: 255 - 240 = 15, 255 - 227 = 28, 255 -
  // 213 = 42.
  const COLORREF plain = RGB(240, 227, 213), inverted = RGB(15, 28, 42);
  const COLORREF a = t.at(3, 3), b = t.at(4, 3);
  // Either phase passes, but one of the two pixels must be inverted. Drawing the rectangle a
  // second time would undo the XOR, leave both pixels plain and fail here.
  EXPECT_TRUE((a == plain && b == inverted) || (a == inverted && b == plain)) << a << " " << b;
  // The same target is painted again, so this also checks that a repaint covers the dots left by
  // the first one and does not XOR over them.
  m.mParentActive = false;
  PaintButton(m, t.dc(), 75, 23);
  EXPECT_EQ(t.at(3, 3), plain);
  EXPECT_EQ(t.at(4, 3), plain);
}

// The same look as "style 2 focused" in the table above except for the parent. The check rules out
// the glow colour at (5, 2) and does not fix what is painted there instead.
TEST(ButtonStylePixels, FocusGlowNeedsAnActiveParent) {
  Look l{kStateNormal, false, true};
  l.parentActive = false;
  RenderTarget t(75, 23);
  PaintButton(ModelFor(2, l), t.dc(), 75, 23);
  EXPECT_NE(t.at(5, 2), RGB(188, 212, 246));
}

// Colours that depend on the scheme, for the default BackColor each scheme gives the style.
TEST(ButtonStylePixels, SchemeTable) {
  // Has no Look: each row sets the scheme, state and focus directly, and the face colour is worked
  // out from style and scheme.
  struct SchemeCase {
    const char* name;
    long style, scheme;
    int state;
    bool focused;
    std::vector<Probe> probes;
  };
  // The pressed body of style 2 lies 13 below the scheme's BackColor in each channel. Scheme 0
  // gives 0xE7EBEC, which as a COLORREF is red 236, green 235, blue 231, so the probe expects
  // (223, 222, 218). Scheme 1 gives 0xDBEEF3, that is (243, 238, 219), and expects (230, 225,
  // 206).
  const std::vector<SchemeCase> cases = {
      // Style 2: outline and its corners, focus glow, hover glow, pressed body.
      {"2/0 normal", 2, 0, kStateNormal, false, {{0, 5, RGB(0, 60, 116)}, {1, 1, RGB(76, 136, 192)}}},
      {"2/1 normal", 2, 1, kStateNormal, false, {{0, 5, RGB(55, 98, 6)}, {1, 1, RGB(132, 174, 82)}}},
      {"2/2 normal", 2, 2, kStateNormal, false, {{0, 5, RGB(0, 60, 116)}, {10, 10, RGB(242, 243, 253)}}},
      {"2/0 focused", 2, 0, kStateNormal, true, {{5, 2, RGB(188, 212, 246)}}},
      {"2/1 focused", 2, 1, kStateNormal, true, {{5, 2, RGB(194, 209, 143)}}},
      {"2/2 focused", 2, 2, kStateNormal, true, {{5, 2, RGB(188, 212, 246)}, {2, 10, RGB(255, 255, 255)}}},
      {"2/0 hot", 2, 0, kStateHot, false, {{5, 1, RGB(255, 240, 207)}, {5, 2, RGB(253, 216, 137)}}},
      {"2/1 hot", 2, 1, kStateHot, false, {{5, 1, RGB(255, 240, 207)}, {5, 2, RGB(253, 216, 137)}}},
      {"2/2 hot", 2, 2, kStateHot, false, {{5, 1, RGB(255, 240, 207)}, {5, 2, RGB(253, 216, 137)}}},
      {"2/0 pressed", 2, 0, kStatePressed, false, {{10, 10, RGB(223, 222, 218)}}},
      {"2/1 pressed", 2, 1, kStatePressed, false, {{10, 10, RGB(230, 225, 206)}}},
      {"2/2 pressed", 2, 2, kStatePressed, false, {{10, 10, RGB(229, 230, 234)}, {5, 1, RGB(255, 255, 255)}}},
      // A scheme outside 0..3 paints as 0.
      {"2/7 normal", 2, 7, kStateNormal, false, {{0, 5, RGB(0, 60, 116)}, {1, 1, RGB(76, 136, 192)}}},
      // Style 4: scheme face (Off(F, 0.03) hot, Off(F, -0.08) pressed) and edge.
      {"4/0 pressed", 4, 0, kStatePressed, false, {{37, 11, RGB(173, 190, 218)}, {0, 5, RGB(49, 106, 197)}}},
      {"4/1 hot", 4, 1, kStateHot, false, {{37, 11, RGB(220, 222, 194)}, {0, 5, RGB(147, 160, 112)}}},
      {"4/2 hot", 4, 2, kStateHot, false, {{37, 11, RGB(232, 231, 235)}, {0, 5, RGB(178, 180, 191)}}},
      {"4/7 hot", 4, 7, kStateHot, false, {{37, 11, RGB(201, 218, 246)}, {0, 5, RGB(49, 106, 197)}}},
      // The other styles' scheme colours reach their faces and outlines.
      {"3/2 normal", 3, 2, kStateNormal, false, {{10, 3, RGB(239, 239, 239)}, {37, 0, RGB(112, 112, 112)}}},
      {"5/1 normal", 5, 1, kStateNormal, false, {{5, 0, RGB(244, 244, 230)}}},
      {"8/0 normal", 8, 0, kStateNormal, false, {{0, 5, RGB(86, 122, 168)}}},
      {"9/2 normal", 9, 2, kStateNormal, false, {{73, 22, RGB(162, 163, 174)}}},
      {"10/2 pressed", 10, 2, kStatePressed, false, {{5, 5, RGB(216, 215, 219)}}},
  };
  for (const SchemeCase& c : cases) {
    // Built by hand and not with FixtureButton, whose assigned colour and scheme would hide the
    // one under test. Style and scheme have to be set before ApplyStyleBackColor, which picks the
    // colour from them.
    ButtonModel m;
    m.Caption.clear();
    m.ButtonStyle = c.style;
    m.ColorScheme = c.scheme;
    ApplyStyleBackColor(m);
    // Must follow ApplyStyleBackColor, which sets ShowFocusRect itself and turns it on for style
    // 9, one of the styles in the table.
    m.ShowFocusRect = false;
    m.mButtonState = c.state;
    m.mHasFocus = c.focused;
    ExpectProbes(m, c.probes, c.name);
  }
  // Style 4 with scheme 3 takes face and edge from BackColor.
  ButtonModel m = FixtureButton(4);
  // FixtureButton gives style 4 scheme 0, so scheme 3 has to be asked for here.
  m.ColorScheme = 3;
  m.mButtonState = kStateHot;
  // The hot step of 0.03 is 255 * 0.03 = 7.65, rounded to 8, and turns (200, 150, 100) into (208,
  // 158, 108). The edge is 31 darker than BackColor: 200 - 31 = 169.
  ExpectProbes(m, {{37, 11, RGB(208, 158, 108)}, {0, 5, RGB(169, 119, 69)}}, "4/3 hot");
}

TEST(ButtonStylePixels, DisabledLooks) {
  // The style 2 row averages with the button face, so its numbers hold for this one face colour.
  // ASSERT ends the test here on a system with another face, before the table can fail with
  // misleading pixels.
  ASSERT_EQ(GetSysColor(COLOR_BTNFACE), RGB(245, 245, 245));  // as measured under Wine
  const COLORREF B = RGB(200, 150, 100);
  Look off;
  off.enabled = false;
  // In style 2 the step for 0.1 is 25.5, taken as 26, so B becomes (226, 176, 126). Averaged with
  // 245 that is 235.5, 210.5 and 185.5, and the expected (236, 210, 186) shows halves going to the
  // even number. In style 3 the pixel at (37, 1) is B plus 64, where red stops at 255 since 200 +
  // 64 is 264.
  const std::vector<Case> cases = {
      // Avg(button face, Off(B, 0.1)) inside a frame of Off(B, -0.1).
      {"style 2", 2, off, {{10, 10, RGB(236, 210, 186)}, {0, 5, RGB(174, 124, 74)}, {1, 1, RGB(174, 124, 74)}}},
      {"style 3", 3, off, {{10, 10, RGB(208, 158, 108)}, {37, 0, RGB(136, 86, 36)}, {37, 1, RGB(255, 214, 164)}}},
      {"style 7", 7, off, {{10, 10, B}, {1, 1, B}, {0, 5, B}}},
      {"style 11 has no border", 11, off, {{0, 0, B}, {74, 22, B}}},
      // Style 9 disabled paints as normal.
      {"style 9", 9, off, {{5, 22, RGB(136, 86, 36)}, {73, 22, RGB(149, 99, 49)}}},
      // Style 10 disabled: fill B, edge Off(B, -0.2).
      {"style 10", 10, off, {{5, 5, B}, {37, 0, RGB(149, 99, 49)}}},
  };
  for (const Case& c : cases) ExpectProbes(ModelFor(c.style, c.look), c.probes, c.name);
}

// Styles 4, 5, 6 and 8 do not consult Enabled: a disabled button paints its state's look.
TEST(ButtonStylePixels, StylesThatIgnoreEnabled) {
  // Hot and disabled at once. The style 4 and style 5 rows expect the same numbers as their
  // enabled hot rows in the first table, so a painter that began to look at Enabled would fail
  // here.
  Look hotOff{kStateHot};
  hotOff.enabled = false;
  const std::vector<Case> cases = {
      {"style 4", 4, hotOff, {{37, 11, RGB(201, 218, 246)}, {0, 5, RGB(49, 106, 197)}}},
      {"style 5", 5, hotOff, {{5, 0, RGB(0, 0, 128)}}},
      {"style 6", 6, hotOff, {{0, 5, RGB(206, 206, 195)}}},
      {"style 8", 8, hotOff, {{5, 1, RGB(255, 253, 219)}}},
  };
  for (const Case& c : cases) ExpectProbes(ModelFor(c.style, c.look), c.probes, c.name);
}

TEST(ButtonStylePixels, FocusAndDefaultFrames) {
  Look focused{kStateNormal, false, true};
  // Copies the focused look and changes one member, so a different pixel can be put down to the
  // parent alone.
  Look inactive = focused;
  inactive.parentActive = false;
  // In style 3 column 0 has the same blue whether the focused button is hot or normal, so column 1
  // is what tells the two apart: yellow when normal, white when hot.
  Look hotFocused = focused;
  hotFocused.state = kStateHot;
  const std::vector<Case> cases = {
      // Style 3: blue and yellow default frame only in state 0 with an active parent.
      {"style 3 focused", 3, focused, {{0, 5, RGB(50, 117, 167)}, {1, 5, RGB(251, 216, 72)}, {1, 1, RGB(95, 150, 190)}}},
      {"style 3 inactive", 3, inactive, {{0, 5, RGB(112, 112, 112)}, {1, 1, RGB(95, 150, 190)}}},
      {"style 3 hot focused", 3, hotFocused, {{0, 5, RGB(50, 117, 167)}, {1, 5, RGB(255, 255, 255)}}},
      // Style 0 pressed and focused: pressed frames, not the default frame.
      {"style 0 pressed focused", 0, {kStatePressed, false, true}, {{0, 5, 0}, {1, 5, RGB(172, 168, 153)}}},
  };
  for (const Case& c : cases) ExpectProbes(ModelFor(c.style, c.look), c.probes, c.name);
}

TEST(ButtonStylePixels, CheckedLooks) {
  Look away{kStateNormal, true};
  // The state stays kStateNormal and just mouseOver changes, so the hover looks of checked buttons
  // below are driven by that flag and not by kStateHot.
  Look over = away;
  over.mouseOver = true;
  // Style 4 in scheme 0 has the face F = (193, 210, 238). Checked subtracts 13 (255 * 0.05 =
  // 12.75) and gives (180, 197, 225); under the cursor it subtracts 3 (255 * 0.01 = 2.55) and
  // gives (190, 207, 235).
  const std::vector<Case> cases = {
      // Style 5 checked: yellow-orange gradient, hover the pressed one; navy outline.
      {"style 5 checked", 5, away, {{5, 1, RGB(255, 212, 138)}, {5, 21, RGB(255, 175, 88)}, {0, 5, RGB(0, 0, 128)}}},
      {"style 5 checked hover", 5, over, {{5, 1, RGB(254, 148, 80)}, {5, 0, RGB(0, 0, 128)}}},
      // Style 8 checked: own bands; hover shows the pressed bands (T = 9).
      {"style 8 checked", 8, away, {{5, 1, RGB(255, 214, 162)}, {5, 9, RGB(255, 171, 63)}}},
      {"style 8 checked hover", 8, over, {{5, 1, RGB(255, 191, 88)}, {5, 9, RGB(255, 143, 70)}}},
      // Style 4 checked: Off(F, -0.05) face, lighter Off(F, -0.01) under the cursor.
      {"style 4 checked", 4, away, {{37, 11, RGB(180, 197, 225)}, {0, 5, RGB(49, 106, 197)}}},
      {"style 4 checked hover", 4, over, {{37, 11, RGB(190, 207, 235)}}},
      // Style 6 checked: near-white face and its frame.
      {"style 6 checked", 6, away, {{37, 11, RGB(254, 254, 254)}, {37, 0, RGB(122, 152, 175)}}},
      // Style 12 checked: lighter face, no border.
      {"style 12 checked", 12, away, {{0, 5, RGB(205, 155, 105)}}},
  };
  for (const Case& c : cases) ExpectProbes(ModelFor(c.style, c.look), c.probes, c.name);
}

TEST(ButtonStylePixels, StyleSixOverwritesForeColor) {
  ButtonModel m = FixtureButton(6);
  // A colour the style would not choose itself, so that a ForeColor left alone would show up in
  // the comparison.
  m.ForeColor = RGB(10, 20, 30);
  RenderTarget t(75, 23);
  // The colour in effect is read from what PaintButton returns, not from m.
  EXPECT_EQ(PaintButton(m, t.dc(), 75, 23).ForeColor, GetSysColor(COLOR_BTNTEXT));
  m.mButtonState = kStatePressed;
  EXPECT_EQ(PaintButton(m, t.dc(), 75, 23).ForeColor, RGB(255, 255, 255));
}

// Nothing here sets mButtonState. The pressed state reported for the other styles therefore comes
// from the checked toggle, while styles 0 and 6 still report the normal state they were given.
TEST(ButtonStylePixels, CheckedToggleIsForcedPressedOutsideStylesZeroAndSix) {
  for (long style = 0; style <= 13; ++style) {
    ButtonModel m = FixtureButton(style);
    m.Mode = 1;
    m.Value = true;
    RenderTarget t(10, 10);
    const int expected = style == 0 || style == 6 ? kStateNormal : kStatePressed;
    EXPECT_EQ(PaintButton(m, t.dc(), 10, 10).ButtonState, expected) << style;
  }
}

TEST(ButtonStylePixels, BadInputPaintsWithoutFault) {
  const COLORREF B = RGB(200, 150, 100);
  // The known styles run from 0 to 13, so these are the first number past the end, one far away
  // and a negative one. Each must leave plain BackColor, without even the caption.
  for (long style : {14L, 99L, -1L}) {
    ButtonModel m = FixtureButton(style);
    m.Caption = L"Blank";
    RenderTarget t(75, 23);
    PaintButton(m, t.dc(), 75, 23);
    // Every second pixel each way, 38 x 12 = 456 samples, is dense enough to meet text or a
    // border. ASSERT stops at the first wrong one and avoids hundreds of messages.
    for (int y = 0; y < 23; y += 2)
      for (int x = 0; x < 75; x += 2) ASSERT_EQ(t.at(x, y), B) << style << " at " << x << "," << y;
  }
  struct Size {
    int w, h;
  };
  // Nothing to paint, a single pixel, a very wide strip and a button smaller than its own borders:
  // sizes where insets such as W - 3 reach zero or go negative.
  for (const Size s : {Size{0, 0}, Size{1, 1}, Size{4000, 30}, Size{3, 2}}) {
    // The buffer is kept at 1 x 1 or more, while PaintButton still receives the real 0 x 0 below.
    RenderTarget t(std::max(s.w, 1), std::max(s.h, 1));
    const long gdi = GdiLiveCount();
    // 15 styles in 4 states make 60 paints per size, each with caption, drop-down symbol,
    // separator and focus turned on together so that the optional parts run too. No pixels are
    // compared; the paints have to return and leave the GDI count unchanged.
    for (long style = 0; style <= 14; ++style) {
      for (int state = 0; state <= 3; ++state) {
        ButtonModel m = FixtureButton(style);
        m.Caption = L"Start S&can";
        m.DropDownSymbol = 6;
        m.DropDownSeparator = true;
        m.mButtonState = state;
        m.mHasFocus = true;
        m.ShowFocusRect = true;
        PaintButton(m, t.dc(), s.w, s.h);
      }
    }
    EXPECT_EQ(GdiLiveCount(), gdi) << s.w << "x" << s.h;
  }
  RenderTarget t(10, 10);
  PaintButton(FixtureButton(2), nullptr, 10, 10);  // no DC: nothing, no fault
}

}  // namespace
}  // namespace delmo::controls::testing
