// Content layout as a pure function: fake caption sizes in, rectangles out.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "controls/button/button_paint.h"

namespace delmo::controls::testing {
namespace {

// Checks the button's layout rules with plain numbers. A table of models, sizes and states goes
// through LayoutContent, and the resulting rectangles are compared edge by edge, with the actual
// one printed on a mismatch. Two smaller tests cover the width allowed for measuring a caption,
// when a separator is laid out, and which picture a state shows. Nothing is painted and the
// caption sizes are given, so the expected values can be worked out by hand.
bool Same(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

std::string Show(const RECT& r) {
  return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " +
         std::to_string(r.right) + ", " + std::to_string(r.bottom) + ")";
}

// The non-null handle makes the picture count as present. The value 1 is no real bitmap, so such a
// picture must not be painted or deleted.
forms::PictureRef FakePicture(int w, int h) {
  forms::PictureRef p;
  p.bitmap = reinterpret_cast<HBITMAP>(static_cast<INT_PTR>(1));  // never drawn here
  p.width = w;
  p.height = h;
  return p;
}

TEST(ButtonLayout, CaptionPictureAndGlyphRectangles) {
  struct Case {
    const char* name;
    std::function<void(ButtonModel&)> set;
    int W, H, state;
    SIZE text;
    RECT caption;
    // An empty optional means the rectangle is not compared, not that it must be absent.
    std::optional<RECT> picture;
    std::optional<RECT> glyph;
  };
  // A centred caption starts at (100 - 40) / 2 = 30 and (30 - 13) / 2 = 8. A drop-down moves it 8
  // left, to 22, but a right-aligned one 16, from 56 to 40. A 16-pixel picture beside it pushes it
  // 8 right, to 38, and ends 4 before it, at 34. A press in style 0 or 5 moves the caption by 1;
  // the glyph goes from (85, 8) to (87, 10) in style 0 and to (86, 9) in style 5.
  const Case cases[] = {
      {"centred", [](ButtonModel&) {}, 100, 30, 0, {40, 13}, {30, 8, 70, 21}, {}, {}},
      {"left", [](ButtonModel& m) { m.CaptionAlign = 0; }, 100, 30, 0, {40, 13}, {2, 8, 42, 21}, {}, {}},
      {"right", [](ButtonModel& m) { m.CaptionAlign = 2; }, 100, 30, 0, {40, 13}, {56, 8, 96, 21}, {}, {}},
      {"other align stays at 0", [](ButtonModel& m) { m.CaptionAlign = 7; }, 100, 30, 0, {40, 13}, {0, 0, 40, 13}, {}, {}},
      {"right with drop-down", [](ButtonModel& m) { m.CaptionAlign = 2; m.DropDownSymbol = 6; },
       100, 30, 0, {40, 13}, {40, 8, 80, 21}, {}, RECT{85, 8, 100, 23}},
      {"centred with drop-down, odd height", [](ButtonModel& m) { m.DropDownSymbol = 6; },
       100, 23, 0, {40, 13}, {22, 5, 62, 18}, {}, RECT{85, 4, 100, 20}},
      {"picture left of caption", [](ButtonModel& m) { m.PictureNormal = FakePicture(16, 16); },
       100, 30, 0, {40, 13}, {38, 8, 78, 21}, RECT{18, 7, 34, 23}, {}},
      {"picture at left edge, caption pushed", [](ButtonModel& m) { m.PictureNormal = FakePicture(16, 16); m.PictureAlign = 0; m.CaptionAlign = 0; },
       100, 30, 0, {40, 13}, {20, 8, 60, 21}, RECT{3, 7, 19, 23}, {}},
      {"picture on top", [](ButtonModel& m) { m.PictureNormal = FakePicture(16, 16); m.PictureAlign = 5; },
       100, 30, 0, {40, 13}, {30, 16, 70, 29}, RECT{42, 4, 58, 20}, {}},
      {"picture right edge", [](ButtonModel& m) { m.PictureNormal = FakePicture(16, 16); m.PictureAlign = 2; },
       100, 30, 0, {40, 13}, {26, 8, 66, 21}, RECT{81, 7, 97, 23}, {}},
      {"picture only, centred", [](ButtonModel& m) { m.PictureNormal = FakePicture(16, 16); m.Caption.clear(); },
       100, 30, 0, {0, 0}, {58, 15, 58, 15}, RECT{42, 7, 58, 23}, {}},
      {"pressed style 0 moves all, glyph twice", [](ButtonModel& m) { m.ButtonStyle = 0; m.DropDownSymbol = 6; },
       100, 30, 2, {40, 13}, {23, 9, 63, 22}, {}, RECT{87, 10, 102, 25}},
      {"pressed style 5 moves glyph once", [](ButtonModel& m) { m.ButtonStyle = 5; m.DropDownSymbol = 6; },
       100, 30, 2, {40, 13}, {23, 9, 63, 22}, {}, RECT{86, 9, 101, 24}},
      {"pressed style 2 does not move", [](ButtonModel& m) { m.ButtonStyle = 2; },
       100, 30, 2, {40, 13}, {30, 8, 70, 21}, {}, {}},
      {"style 13 keeps 4 pixels inside", [](ButtonModel& m) { m.ButtonStyle = 13; m.CaptionAlign = 0; },
       100, 30, 0, {100, 30}, {4, 4, 96, 26}, {}, {}},
  };
  for (const Case& c : cases) {
    ButtonModel m;
    m.Caption = L"x";
    // Runs after the caption is filled in, so the picture-only case can clear it again.
    c.set(m);
    const ContentLayout l = LayoutContent(m, c.W, c.H, c.state, c.text);
    EXPECT_TRUE(Same(l.Caption, c.caption)) << c.name << ": caption " << Show(l.Caption);
    if (c.picture) {
      EXPECT_TRUE(Same(l.Picture, *c.picture)) << c.name << ": picture " << Show(l.Picture);
    }
    if (c.glyph) {
      EXPECT_TRUE(Same(l.Glyph, *c.glyph)) << c.name << ": glyph " << Show(l.Glyph);
    }
  }
}

TEST(ButtonLayout, MeasureWidthAndSeparator) {
  ButtonModel m;
  EXPECT_EQ(CaptionMeasureWidth(m, 100), 92);
  m.DropDownSeparator = true;
  EXPECT_EQ(CaptionMeasureWidth(m, 100), 84);
  // Takes another 8 pixels off, 84 to 76, although the model holds no picture.
  m.PictureAlign = 3;
  EXPECT_EQ(CaptionMeasureWidth(m, 100), 76);

  ButtonModel s;
  s.DropDownSeparator = true;
  EXPECT_TRUE(LayoutContent(s, 100, 30, 0, SIZE{40, 13}).Separator);
  s.CaptionAlign = 7;  // box stays at x = 0 .. 95: right beyond W - 8
  EXPECT_FALSE(LayoutContent(s, 100, 30, 0, SIZE{95, 13}).Separator);
}

// The widths 1, 2 and 3 tell the pictures apart, since their handles are equal. A checked button
// shows the down picture even in the normal state; with that one empty the hot picture stands in,
// and after it the normal one.
TEST(ButtonLayout, ChoosePicture) {
  ButtonModel m;
  m.PictureNormal = FakePicture(1, 1);
  m.PictureHot = FakePicture(2, 2);
  m.PictureDown = FakePicture(3, 3);
  EXPECT_EQ(ChoosePicture(m, kStateNormal).width, 1);
  EXPECT_EQ(ChoosePicture(m, kStateHot).width, 2);
  EXPECT_EQ(ChoosePicture(m, kStatePressed).width, 3);
  m.Mode = 1;
  m.Value = true;
  EXPECT_EQ(ChoosePicture(m, kStateNormal).width, 3);  // checked shows the down picture
  m.PictureDown = {};
  EXPECT_EQ(ChoosePicture(m, kStatePressed).width, 2);  // then the hot one
  m.PictureHot = {};
  EXPECT_EQ(ChoosePicture(m, kStatePressed).width, 1);
}

}  // namespace
}  // namespace delmo::controls::testing
