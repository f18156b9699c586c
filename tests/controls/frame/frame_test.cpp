// The drawn frame: its numbers as tables, then the real window's pixels (outline, shadow rings,
// tab), children, persistence and GDI cycles.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "controls/frame/frame_geometry.h"
#include "controls/frame/gfx_frame_x.h"
#include "controls/label/uni_label.h"
#include "controls/shared/gdi_owned.h"
#include "controls/shared/ole_color.h"
#include "forms/format.h"
#include "forms/property_bag.h"
#include "forms/window_text.h"
#include "tests/controls/shared/shown_form.h"
#include "tests/support/pixels.h"
#include "tests/support/pixels.h"
#include "tests/support/pump.h"

namespace delmo::controls {
namespace {

using testing::CaptureClient;
using testing::Pixels;
using testing::PumpUntilIdle;

// Drives the frame at two levels: tables for the free functions that give clamps, colours and
// positions, then a live window whose pixels are compared with those same numbers. The FrameWindow
// tests start from a frame that has read an empty property bag, change it through setters, and let
// Shot pump the messages before it captures the client area. Frames made in code skip that
// fixture, because creation, InitProperties and ReadProperties lead to different starting values.
// The last test counts live GDI objects around many create and repaint cycles.
TEST(FrameNumbers, AssignmentClamps) {
  const struct {
    // A function pointer in each row lets one loop drive all four clamps.
    int (*clamp)(int);
    int in, out;
  } cases[] = {
      {ClampShadowDepth, 1, 2},     {ClampShadowDepth, 2, 2},    {ClampShadowDepth, 40, 40},
      {ClampShadowDepth, 41, 50},   {ClampShadowDepth, 45, 50},  {ClampShadowOpacity, -5, 0},
      {ClampShadowOpacity, 101, 100}, {ClampCornerDepth, 60, 50}, {ClampCornerDepth, -1, 0},
      {ClampTabWidthOff, 0, 2},     {ClampTabWidthOff, 7, 7},
  };
  // The depth rows show a jump instead of a plain ceiling: 40 is kept, while 41 and 45 both become
  // 50.
  for (const auto& c : cases) EXPECT_EQ(c.clamp(c.in), c.out) << c.in;
}

// The expected figures fit an integer division by 100 made before the multiplication: 240 gives 2,
// and 2 times (100 - 50) is 100. In the same way 255 gives 2, so full brightness at opacity 0
// comes out as 200.
TEST(FrameNumbers, ShadowColourAndRings) {
  EXPECT_EQ(ShadowColour(RGB(240, 240, 240), 50), RGB(100, 100, 100));  // not 120
  EXPECT_EQ(ShadowColour(RGB(255, 255, 255), 0), RGB(200, 200, 200));  // last two digits cut
  EXPECT_EQ(ShadowColour(RGB(255, 128, 7), 100), RGB(0, 0, 0));
  const COLORREF s = RGB(100, 100, 100), bg = RGB(240, 240, 240);
  const int rings[] = {100, 128, 156, 184, 212, 240};
  // Each step adds (240 - 100) / 5 = 28 to the shadow colour, so step 0 is the shadow itself and
  // step 5 has reached the background.
  for (int i = 0; i <= 5; ++i) EXPECT_EQ(BlendColour(s, bg, 5, i), RGB(rings[i], rings[i], rings[i])) << i;
  // -10 / 3 truncates to -3 and -20 / 3 to -6, which gives 7 and 14; rounding down would give 6
  // and 13.
  EXPECT_EQ(BlendColour(RGB(10, 20, 30), RGB(0, 0, 0), 3, 1), RGB(7, 14, 20));  // divides first, truncating
  EXPECT_EQ(BlendColour(RGB(9, 9, 9), RGB(200, 200, 200), 0, 4), RGB(9, 9, 9));  // no steps: no division
}

// The results fit half the height taken in twips, rounded half to even, then rounded to pixels at
// 15 twips each. 13 pixels are 195 twips, half is 97.5, rounded to 98, and 98 / 15 = 6.53 gives 7.
// 15 pixels give 112.5, rounded to 112, and 7.47 also gives 7. Halving the pixels directly would
// not produce this sequence.
TEST(FrameNumbers, CaptionTopRoundTripsThroughTwips) {
  const struct {
    int height;
    bool caption;
    int top;
  } cases[] = {{11, true, 5}, {13, true, 7}, {15, true, 7}, {17, true, 9}, {15, false, 1}};
  for (const auto& c : cases) EXPECT_EQ(FrameTop(c.height, c.caption), c.top) << c.height;
}

// The margin is 12 pixels, or 180 twips. Right alignment (2) gives 3000 - 600 - 180 = 2220, or
// 2145 with the shadow. Centring (1) takes off the full 75 twips of shadow, not half of it: 1198
// becomes 1123. Left alignment ignores the shadow.
TEST(FrameNumbers, CaptionLeftByAlignment) {
  // Frame 3000 twips, caption 600 twips, corner 10, tab 2, shadow 5 (75 twips).
  const struct {
    int alignment;
    bool shadow;
    int left;
  } cases[] = {
      {0, false, 180}, {0, true, 180},                   // (10 \ 2 + 5 + 2) px
      {2, false, 3000 - 600 - 180}, {2, true, 3000 - 600 - 180 - 75},
      {1, false, 1500 - 300 - 2}, {1, true, 1500 - 300 - 2 - 75},  // the margin as twips
      {7, true, 1234},                                    // others stay where they were
  };
  // The last argument, 1234, is the present left position, which an unknown alignment such as 7
  // hands back unchanged.
  for (const auto& c : cases)
    EXPECT_EQ(CaptionLeftTwips({c.alignment, 3000, 600, 10, 2, c.shadow, 5, 1234}), c.left) << c.alignment;
}

// Gives each test its own form and a frame with the stored defaults. The default caption is the
// instance name, so a test that wants no tab has to clear the caption first.
class FrameWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    frame = std::make_unique<GFXFrameX>();
    frame->Name = L"xFrame";
    // A fatal failure here keeps the test body from running, so the tests can use the window
    // handle without checking it.
    ASSERT_TRUE(frame->Create(shown.form.hwnd, 10, 10, kW, kH));
    frame->ReadProperties(forms::PropertyBag{});
  }
  // Grey 240 background, white fill, the given border.
  void Paint(COLORREF border) {
    // The three colours differ from one another, so a single pixel tells background, fill and
    // border apart. Caption, style and shadow stay as they were.
    frame->BackColourIs(1);
    frame->BackColour(RGB(240, 240, 240));
    frame->FillColour(RGB(255, 255, 255));
    frame->BorderColour(border);
  }
  // Pumps first so that pending paints have reached the window before it is captured; pass a name
  // to keep the picture as an artifact.
  Pixels Shot(const wchar_t* artifact = nullptr) {
    PumpUntilIdle();
    Pixels p = CaptureClient(frame->hwnd);
    if (artifact) testing::SaveArtifact(p, artifact);
    return p;
  }
  // Pixel positions in the tests are derived from this size, so changing it moves the expected
  // rings and regions with it.
  static constexpr int kW = 200, kH = 120;
  // Declared before the frame so that it is destroyed after it: members go in reverse order, and
  // the frame's parent window belongs to this form.
  testing::ShownForm shown;
  std::unique_ptr<GFXFrameX> frame;
};

COLORREF Grey(int v) { return RGB(v, v, v); }

TEST_F(FrameWindow, SquareFrameWithShadowRings) {
  frame->Caption(L"");
  Paint(RGB(0, 0, 160));
  frame->FrameStyle(1);
  frame->ShadowOpacity(50);
  frame->ShadowDepth(5);
  const Pixels p = Shot(L"frame_square_shadow");
  // Halfway down, the row is clear of the corners and of the place where the shadow begins.
  const int y = kH / 2;
  // With depth 5 the outline's right edge is column 200 - 5 - 1 = 194, where ring 0 (grey 100)
  // would otherwise show.
  EXPECT_EQ(p.at(kW - 6, y), RGB(0, 0, 160)) << "the border lies over ring 0";
  const int rings[] = {128, 156, 184, 212, 240};
  // Columns 195 to 199 hold rings 1 to 5. The last one equals the background, so the shadow fades
  // out exactly at the window's edge.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(p.at(kW - 5 + i, y), Grey(rings[i])) << i;
  EXPECT_EQ(p.at(10, 0), Grey(240)) << "background above the outline";
  EXPECT_EQ(p.at(10, 1), RGB(0, 0, 160)) << "no caption: the outline starts at row 1";
  EXPECT_EQ(p.at(20, 20), RGB(255, 255, 255));
  EXPECT_EQ(p.at(kW - 1, 2), Grey(240)) << "the shadow starts lower down";
}

TEST_F(FrameWindow, CaptionTabAtItsPlace) {
  Paint(RGB(0, 0, 160));
  frame->FontColour(RGB(200, 0, 0));
  frame->ShowShadow(false);
  frame->Caption(L"Scan");
  const Pixels p = Shot(L"frame_caption_tab");
  const RECT cap = frame->CaptionTwips();
  // The caption rectangle is in twips and has to be converted before it can index pixels.
  const int l = forms::TwipsToPixelsX(cap.left), r = forms::TwipsToPixelsX(cap.right);
  EXPECT_EQ(l, 12) << "(CornerDepth \\ 2 + 5 + TabWidthOff) pixels";
  const int t = frame->TabWidthOff();
  // The tab reaches TabWidthOff pixels beyond the caption: with l = 12 and t = 2 its outline
  // starts in column 10, and column 9 is background again.
  EXPECT_EQ(p.at(l - t, 0), RGB(0, 0, 160)) << "tab outline, top left";
  // The right bound is exclusive, so the last outline column is r + t - 2 and the next one is
  // already background.
  EXPECT_EQ(p.at(r + t - 2, 0), RGB(0, 0, 160)) << "tab outline, top right";
  EXPECT_EQ(p.at(l - t - 1, 0), Grey(240));
  EXPECT_EQ(p.at(r + t - 1, 0), Grey(240));
  // Counts exact matches only; glyph edges blended with the fill add nothing, so one solid pixel
  // is enough.
  int red = 0;
  for (int y = 1; y < 20; ++y)
    for (int x = l; x < r; ++x) red += p.at(x, y) == RGB(200, 0, 0);
  EXPECT_GT(red, 0) << "the caption in FontColour inside the tab";
  // The outline runs below the caption's middle row, outside the tab.
  int top = 0;
  while (top < kH && p.at(kW - 10, top) != RGB(0, 0, 160)) ++top;
  // Row 1 is where the outline lies without a caption, so a caption must push it lower. If the
  // scan down column 190 found no border, top would be kH and the upper limit would fail.
  EXPECT_GT(top, 1);
  EXPECT_LT(top, 12);
  EXPECT_EQ(forms::WindowText(frame->hwnd), L"Scan");
}

TEST_F(FrameWindow, RoundedShadowSmoothingOnlyTouchesItsRegions) {
  frame->Caption(L"");
  Paint(RGB(0, 0, 0));
  frame->FrameStyle(0);
  frame->CornerDepth(16);
  const Pixels p = Shot(L"frame_rounded_shadow");
  // Outside the three smoothed regions only drawn colours occur: background, fill, border
  // and the six ring colours.
  std::set<COLORREF> drawn{Grey(240), Grey(255), Grey(0)};
  // The sixth ring colour, 240, is already in the set as the background.
  for (int v : {100, 128, 156, 184, 212}) drawn.insert(Grey(v));
  // These repeat the frame's corner depth, default shadow depth and outline row; they must change
  // together with the set-up above.
  const int c = 16, d = 5, top = 1;
  // With these numbers the regions are columns 168 to 197 by rows 88 to 117 (bottom right), the
  // same columns by rows 1 to 21 (top right), and columns 5 to 20 by rows 88 to 117 (bottom left).
  auto in_region = [&](int x, int y) {
    const bool right = x >= kW - 2 * c && x <= kW - 3;
    return (right && y >= kH - 2 * c && y <= kH - 3) || (right && y >= top && y <= top + 4 * d) ||
           (x >= d && x <= 4 * d && y >= kH - 2 * c && y <= kH - 3);
  };
  int foreign = 0, blended = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const bool known = drawn.count(p.at(x, y)) > 0;
      // An unknown colour outside the regions is an error, while inside at least one is required.
      // A mixed pixel that happens to equal a drawn colour counts as known, so blended is a lower
      // bound.
      if (!in_region(x, y)) foreign += !known;
      else blended += !known;
    }
  EXPECT_EQ(foreign, 0);
  EXPECT_GT(blended, 0) << "the smoothing mixes neighbours";
}

// The setters receive a system colour as an index, not as RGB, so the pixels match GetSysColor
// only if the index is resolved before drawing.
TEST_F(FrameWindow, SystemColoursAreTranslatedBeforeDrawing) {
  frame->Caption(L"");
  frame->FillColour(SystemOleColor(COLOR_BTNFACE));
  frame->BorderColour(SystemOleColor(COLOR_BTNSHADOW));
  frame->ShowShadow(false);
  const Pixels p = Shot();
  EXPECT_EQ(p.at(20, 20), GetSysColor(COLOR_BTNFACE));
  EXPECT_EQ(p.at(0, 20), GetSysColor(COLOR_BTNSHADOW));
}

TEST_F(FrameWindow, OtherStylesDrawNoOutline) {
  frame->Caption(L"");
  frame->FrameStyle(2);
  frame->BackColourIs(1);
  frame->BackColour(RGB(1, 2, 3));
  const Pixels p = Shot();
  // Style 2 is neither square (1) nor rounded (0), so every pixel must be background. The cast
  // keeps the comparison signed, as std::count returns a signed type.
  EXPECT_EQ(std::count(p.data.begin(), p.data.end(), RGB(1, 2, 3)), static_cast<long>(p.data.size()));
}

TEST_F(FrameWindow, ChildrenAreClippedAndFollowVisible) {
  UniLabel child;
  ASSERT_TRUE(child.Create(frame->hwnd, 30, 40, 100, 20));
  child.ReadProperties(forms::PropertyBag{});
  child.SetColor(RGB(0, 255, 0), RGB(0, 0, 0));
  child.Caption(L"");
  frame->FillColour(RGB(9, 9, 200));  // a re-render must not paint over the child
  const Pixels p = Shot();
  // The child covers x 30 to 129 and y 40 to 59 of the frame, so this point lies inside it, and
  // the empty caption leaves it bare.
  EXPECT_EQ(p.at(35, 45), RGB(0, 255, 0));
  frame->SetVisible(false);
  // IsWindowVisible also looks at the ancestors, so hiding the frame is enough to make it false
  // for the child.
  EXPECT_FALSE(IsWindowVisible(child.hwnd));
  frame->SetVisible(true);
  EXPECT_TRUE(IsWindowVisible(child.hwnd));
  EXPECT_EQ(Shot().at(35, 45), RGB(0, 255, 0));
}

// Checks that the setters store the clamped value, since the tables above call the clamp functions
// directly.
TEST_F(FrameWindow, ClampsOfTheAssignments) {
  frame->ShadowDepth(1);
  EXPECT_EQ(frame->ShadowDepth(), 2);
  frame->ShadowDepth(45);
  EXPECT_EQ(frame->ShadowDepth(), 50);
  frame->CornerDepth(60);
  EXPECT_EQ(frame->CornerDepth(), 50);
  frame->TabWidthOff(0);
  EXPECT_EQ(frame->TabWidthOff(), 2);
  frame->ShadowOpacity(150);
  EXPECT_EQ(frame->ShadowOpacity(), 100);
}

TEST_F(FrameWindow, PropertyBagDefaultsRoundTripAndDamagedValues) {
  EXPECT_EQ(frame->FrameStyle(), 1);
  EXPECT_EQ(frame->TabWidthOff(), 2);
  EXPECT_EQ(frame->ShadowDepth(), 5);
  EXPECT_EQ(frame->ShadowOpacity(), 50);
  EXPECT_EQ(frame->CornerDepth(), 10);
  EXPECT_TRUE(frame->ShowShadow());
  EXPECT_TRUE(frame->ShowTab());
  EXPECT_EQ(frame->Caption(), L"xFrame") << "the instance name";

  forms::PropertyBag defaults;
  frame->WriteProperties(defaults);
  // The caption is left out too, because it still equals its default, the instance name.
  EXPECT_EQ(defaults.size(), 0u) << "values equal to their defaults are not stored";

  frame->FrameStyle(0);
  frame->Caption(L"\u041f\u0430\u043d\u0435\u043b\u044c");
  frame->Alignment(2);
  frame->BorderColour(RGB(1, 2, 3));
  forms::PropertyBag bag;
  frame->WriteProperties(bag);
  // The copy has no name, so its caption can only have come from the bag.
  GFXFrameX copy;
  ASSERT_TRUE(copy.Create(shown.form.hwnd, 0, 150, 100, 60));
  copy.ReadProperties(bag);
  EXPECT_EQ(copy.FrameStyle(), 0);
  EXPECT_EQ(copy.Caption(), frame->Caption());
  EXPECT_EQ(copy.Alignment(), 2);
  EXPECT_EQ(copy.BorderColour(), RGB(1, 2, 3));

  forms::PropertyBag bad;
  bad.WriteProperty(L"ShadowDepth", std::int64_t{100000});  // beyond an Integer
  bad.WriteProperty(L"CornerDepth", std::wstring(L"ten"));
  bad.WriteProperty(L"FrameStyle", std::int64_t{1});
  copy.ReadProperties(bad);
  // A stored value that does not fit falls back to the default 5; it is not clamped to 50 as an
  // assignment would be.
  EXPECT_EQ(copy.ShadowDepth(), 5);
  EXPECT_EQ(copy.CornerDepth(), 10);
  forms::PropertyBag zero;
  zero.WriteProperty(L"ShadowDepth", std::int64_t{0});  // read without the clamp: no ring steps
  copy.ReadProperties(zero);
  // An assignment of 0 would have become 2, but a stored 0 is kept. Drawing then meets zero ring
  // steps, and the capture below checks that the window still yields pixels.
  EXPECT_EQ(copy.ShadowDepth(), 0);
  EXPECT_FALSE(CaptureClient(copy.hwnd).empty());
}

// An empty caption set on purpose must stay distinct from one never set, and properties assigned
// before the window exists must survive Create.
TEST(FrameMadeInCode, AnEmptyCaptionGivenBeforeCreateDrawsNoTab) {
  testing::ShownForm shown;
  GFXFrameX f;
  f.Name = L"fraMenu";
  f.Caption(L"");
  f.BackColourIs(1);
  f.BackColour(RGB(240, 240, 240));
  f.FillColour(RGB(255, 255, 255));
  f.BorderColour(RGB(0, 0, 160));
  f.ShowShadow(false);
  ASSERT_TRUE(f.Create(shown.form.hwnd, 10, 10, 200, 120));
  EXPECT_EQ(f.Caption(), L"") << "not replaced by the instance name";
  PumpUntilIdle();
  const Pixels p = CaptureClient(f.hwnd);
  testing::SaveArtifact(p, L"frame_empty_caption_made_in_code");
  // A fatal assertion stops at the first wrong pixel instead of reporting hundreds of them.
  for (int x = 2; x < 198; ++x) ASSERT_EQ(p.at(x, 0), RGB(240, 240, 240)) << "no tab above the outline, x " << x;
  EXPECT_EQ(p.at(10, 1), RGB(0, 0, 160)) << "the outline starts at row 1";
  for (int y = 2; y < 118; ++y)
    for (int x = 1; x < 199; ++x) ASSERT_EQ(p.at(x, y), RGB(255, 255, 255)) << "no caption text at " << x << "," << y;
}

// InitProperties and reading an empty bag both supply defaults, but the tab margin is 4 in the
// first case and 2 in the second.
TEST(FrameMadeInCode, NewInstanceDefaultsDifferFromStoredOnes) {
  testing::ShownForm shown;
  GFXFrameX made, stored;
  made.Name = L"Picture2";
  stored.Name = L"Picture3";
  ASSERT_TRUE(made.Create(shown.form.hwnd, 0, 0, 100, 60));
  ASSERT_TRUE(stored.Create(shown.form.hwnd, 0, 100, 100, 60));
  made.InitProperties();
  stored.ReadProperties(forms::PropertyBag{});
  const struct {
    const char* property;
    int made, stored;
    // The lambdas capture nothing, so they convert to this pointer type, and the int result lets
    // flags and numbers share one table.
    int (*read)(const GFXFrameX&);
  } rows[] = {
      {"TabWidthOff", 4, 2, [](const GFXFrameX& f) -> int { return f.TabWidthOff(); }},
      {"FrameStyle", 1, 1, [](const GFXFrameX& f) -> int { return f.FrameStyle(); }},
      {"CornerDepth", 10, 10, [](const GFXFrameX& f) -> int { return f.CornerDepth(); }},
      {"ShadowDepth", 5, 5, [](const GFXFrameX& f) -> int { return f.ShadowDepth(); }},
      {"ShadowOpacity", 50, 50, [](const GFXFrameX& f) -> int { return f.ShadowOpacity(); }},
      {"ShowShadow", 1, 1, [](const GFXFrameX& f) -> int { return f.ShowShadow(); }},
      {"ShowTab", 1, 1, [](const GFXFrameX& f) -> int { return f.ShowTab(); }},
      {"Alignment", 0, 0, [](const GFXFrameX& f) -> int { return f.Alignment(); }},
  };
  for (const auto& r : rows) {
    EXPECT_EQ(r.read(made), r.made) << r.property << " of a new instance";
    EXPECT_EQ(r.read(stored), r.stored) << r.property << " of a stored instance";
  }
  EXPECT_EQ(made.Caption(), L"Picture2");
  EXPECT_EQ(stored.Caption(), L"Picture3");
  forms::PropertyBag bag;
  made.WriteProperties(bag);
  // The margin 4 differs from the bag's default 2 and must be written, or the frame would come
  // back with 2 after loading.
  EXPECT_EQ(bag.Keys(), std::vector<std::wstring>{L"TabWidthOff"}) << "only the margin differs from the bag's defaults";
}

TEST(FrameResources, CyclesAndRepaintsLeakNoGdiObject) {
  testing::ShownForm shown;
  const long before = GdiLiveCount();
  // Each frame is destroyed at the end of its pass. The captions alternate and i % 3 runs through
  // styles 0, 1 and 2, so both tab states and all three styles are covered.
  for (int i = 0; i < 10000; ++i) {
    GFXFrameX f;
    f.Create(shown.form.hwnd, 0, 0, 60, 40);
    f.Caption(i % 2 ? L"" : L"Tab");
    f.FrameStyle(i % 3);
  }
  EXPECT_EQ(GdiLiveCount(), before);
  GFXFrameX f;
  f.Create(shown.form.hwnd, 0, 0, 120, 80);
  f.Caption(L"Panel");
  // One frame lives through all these switches. A single object lost per call would far exceed the
  // 10,000 GDI handles a process may hold by default.
  for (int i = 0; i < 70000; ++i) f.ShowTab(i % 2 == 0);
  f.Caption(L"");
  // The frame is still alive here, so its own three objects are expected; a leak in the loop would
  // raise the count further.
  EXPECT_EQ(GdiLiveCount(), before + 3) << "the frame's font, and its back buffer's bitmap and DC";
  EXPECT_TRUE(testing::CanCreateGdiObject());
}

}  // namespace
}  // namespace delmo::controls
