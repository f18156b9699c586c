// The skins' drawing pieces on memory DCs: every skin bitmap of the program against the
// geometry the drawing code needs, the surfaces and blits, the scroll-bar composition, the
// header caption layout and the drag image's call sequence.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "controls/listview/skin/header_text_layout.h"
#include "controls/listview/skin/image_drag.h"
#include "controls/listview/skin/render.h"
#include "controls/listview/skin/skin_names.h"
#include "controls/listview/skin/skin_scrollbars.h"
#include "controls/listview/skin/store_dc.h"
#include "tests/support/pixels.h"

namespace delmo::controls {
namespace {

using Picture = delmo::testing::Pixels;

COLORREF PixelOf(HDC dc, int x, int y) { return GetPixel(dc, x, y); }

// A synthetic skin part: colour(x, y) over w x h.
OwnedBitmap MakeBitmap(int w, int h, const std::function<COLORREF(int, int)>& colour) {
  DWORD* p = nullptr;
  HBITMAP bmp = CreateDib32Section(w, h, &p);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const COLORREF c = colour(x, y);
      // A 32-bit DIB pixel holds red in bits 16 to 23 and blue in the low byte, the reverse of a
      // COLORREF, so the channels are swapped here. Rows of 32-bit pixels need no padding, hence y
      // * w + x.
      p[y * w + x] = (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
    }
  return OwnedBitmap(bmp);
}

TEST(SkinBitmaps, EveryBitmapLoadsWithTheGeometryTheDrawingNeeds) {
  struct Scroll {
    SIZE arrow, hThumb, hTrack, grip, vThumb, vTrack;
  };
  // One row per scroll style, indexed by style below, so another style needs another row. Arrows
  // and thumbs hold two frames side by side: a 32 x 16 arrow is two of 16 x 16.
  const Scroll sizes[] = {{{32, 16}, {50, 16}, {24, 16}, {16, 16}, {32, 25}, {16, 24}},
                          {{32, 16}, {80, 16}, {24, 16}, {16, 16}, {32, 40}, {16, 24}},
                          {{32, 16}, {60, 16}, {24, 16}, {16, 16}, {32, 24}, {16, 24}},
                          {{34, 17}, {68, 17}, {20, 17}, {17, 17}, {34, 34}, {17, 20}},
                          {{36, 18}, {80, 16}, {16, 15}, {16, 16}, {32, 40}, {15, 16}}};
  int loaded = 0;
  auto load = [&](const std::wstring& name) {
    // The bitmaps come from the running executable's own resources, so the test program has to
    // link the skin resources.
    OwnedBitmap b(static_cast<HBITMAP>(LoadImageW(GetModuleHandleW(nullptr), name.c_str(), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
    EXPECT_TRUE(b) << std::string(name.begin(), name.end());
    if (b) ++loaded;
    return delmo::testing::ReadBitmap(b.get());
  };
  auto expectSize = [](const Picture& p, SIZE s, const std::wstring& name) {
    EXPECT_EQ(p.width, s.cx) << std::string(name.begin(), name.end());
    EXPECT_EQ(p.height, s.cy) << std::string(name.begin(), name.end());
  };
  for (int style = 0; style < kSkinStyleCount; ++style) {
    const std::wstring header = SkinResource(style, L"HEADER");
    const Picture h = load(header);
    // A failed load leaves the width at 0 and was already reported by load.
    if (h.width) {
      EXPECT_EQ(h.width % 4, 0);
      const int fw = h.width / 4;
      // A frame needs 3 fixed pixels on each side and at least one column between them to stretch,
      // which makes 7; the same holds for the height.
      EXPECT_GE(fw, 7);
      EXPECT_GE(h.height, 7);
      EXPECT_LE(h.height, 17);  // a 17-px header never squashes it
      // Stretched bands are uniform along x within each frame.
      for (int f = 0; f < 4; ++f)
        for (int y = 0; y < h.height; ++y) {
          const bool band = y < 3 || y >= h.height - 3;
          // The top three rows are checked from x = 3 to the frame's end, the middle ones between
          // the 3-px sides and the bottom three over the full width. With 10-px frames, frame 1
          // covers 13 to 19, 13 to 16 and 10 to 19.
          const int from = f * fw + (y >= h.height - 3 ? 0 : 3), to = f * fw + (band ? fw : fw - 3);
          for (int x = from; x < to; ++x)
            ASSERT_EQ(h.at(x, y), h.at(from, y)) << "frame " << f << " at " << x << "," << y;
        }
    }
    for (const wchar_t* part : {L"CHECKED", L"UNCHECKED", L"CHKDISABLED"}) {
      const std::wstring name = SkinResource(style, part);
      const Picture c = load(name);
      if (!c.width) continue;
      expectSize(c, {16, 16}, name);
      EXPECT_EQ(c.at(0, 0), RGB(255, 0, 255));
      for (COLORREF p : c.data) {
        if (p == RGB(255, 0, 255)) continue;
        // Colourising keeps lightness, which is (max + min) / 510. The key magenta has max 255 and
        // min 0, a sum of 255, so a pixel near that sum could turn into the key and vanish. A grey
        // of 128 sums to 256, only 1 away, and would fail.
        const int mx = std::max({GetRValue(p), GetGValue(p), GetBValue(p)});
        const int mn = std::min({GetRValue(p), GetGValue(p), GetBValue(p)});
        ASSERT_GE(std::abs(mx + mn - 255), 3) << "colourises to the key";
      }
    }
  }
  for (int style = 0; style < kScrollSkinStyleCount; ++style) {
    const Scroll& s = sizes[style];
    for (const wchar_t* arrow : {L"HZSCLFT", L"HZSCRT", L"VTBTUP", L"VTSCDN"})
      expectSize(load(SkinResource(style, arrow)), s.arrow, SkinResource(style, arrow));
    expectSize(load(SkinResource(style, L"HZSCTB")), s.hThumb, L"HZSCTB");
    expectSize(load(SkinResource(style, L"HZSCSZ")), s.grip, L"HZSCSZ");
    expectSize(load(SkinResource(style, L"VTBTTB")), s.vThumb, L"VTBTTB");
    const Picture ht = load(SkinResource(style, L"HZSCTY"));
    expectSize(ht, s.hTrack, L"HZSCTY");
    // Each row of the horizontal track has one colour along its length, so it can be stretched or
    // repeated without a seam. The vertical track is held to the same rule by column.
    for (int y = 0; y < ht.height; ++y)
      for (int x = 0; x < ht.width; ++x) ASSERT_EQ(ht.at(x, y), ht.at(0, y));
    const Picture vt = load(SkinResource(style, L"VTSCTY"));
    expectSize(vt, s.vTrack, L"VTSCTY");
    for (int y = 0; y < vt.height; ++y)
      for (int x = 0; x < vt.width; ++x) ASSERT_EQ(vt.at(x, y), vt.at(x, 0));
  }
  expectSize(load(L"DIVIDER"), {3, 16}, L"DIVIDER");
  EXPECT_GE(load(L"SELECTORBAR").width, 7);
  // Six skin styles with 4 bitmaps each make 24, five scroll styles with 9 each make 45, and the
  // divider and selector bar bring it to 71. Adding a style or a part changes this number.
  EXPECT_EQ(loaded, 71);
  EXPECT_FALSE(LoadResPicture(SkinResource(6, L"HEADER").c_str()));  // out of range: no name
}

TEST(StoreDc, OwnsPicturesGrowsOnlyAndHandsBitmapsOver) {
  OwnedBitmap red = MakeBitmap(8, 4, [](int x, int) { return x < 4 ? RGB(255, 255, 255) : RGB(0, 0, 0); });
  clsStoreDc store;
  EXPECT_FALSE(store.CreateFromPicture(nullptr));
  ASSERT_TRUE(store.CreateFromPicture(red.get()));
  EXPECT_EQ(store.Width(), 8);
  // Callers may ask for a smaller size without losing what is drawn; only a larger one rebuilds
  // the surface.
  store.Width(4);  // smaller: ignored, picture kept
  EXPECT_EQ(store.Width(), 8);
  EXPECT_EQ(PixelOf(store.hdc(), 1, 1), RGB(255, 255, 255));
  // Lightness 1 and 0 come out as white and black whatever the hue and saturation, so both halves
  // must stay exactly as they were.
  store.ColorizeImage(RGB(0x1F, 0x54, 0x9C), 0.3f);  // white and black keep their lightness
  EXPECT_EQ(PixelOf(store.hdc(), 1, 1), RGB(255, 255, 255));
  EXPECT_EQ(PixelOf(store.hdc(), 6, 1), RGB(0, 0, 0));
  // Ownership of the bitmap moves to the caller and the store is left without DC or bitmap. The
  // read after DestroyDc proves that the store no longer frees it.
  OwnedBitmap out = store.ExtractBitmap();
  EXPECT_EQ(store.hdc(), nullptr);
  EXPECT_EQ(store.Handle(), nullptr);
  store.DestroyDc();  // deletes nothing twice
  EXPECT_EQ(delmo::testing::ReadBitmap(out.get()).at(1, 1), RGB(255, 255, 255));  // outlives the store
  store.Width(16);  // larger: rebuilt at the new size
  store.Height(4);
  EXPECT_EQ(store.Width(), 16);
  EXPECT_NE(store.hdc(), nullptr);
}

TEST(Render, BlendsAndStretchesAsMeasured) {
  clsStoreDc dst, src;
  OwnedBitmap white = MakeBitmap(4, 1, [](int, int) { return RGB(255, 255, 255); });
  OwnedBitmap blue = MakeBitmap(1, 1, [](int, int) { return RGB(0, 0, 200); });
  OwnedBitmap pair = MakeBitmap(2, 1, [](int x, int) { return x ? RGB(0xF0, 0x80, 0xF0) : RGB(0x0F, 0x80, 0x0F); });
  ASSERT_TRUE(dst.CreateFromPicture(white.get()));
  ASSERT_TRUE(src.CreateFromPicture(blue.get()));
  clsRender r;
  // With alpha 200, red and green go from 255 to 255 * 55 / 255 = 55, and blue becomes (200 * 200
  // + 255 * 55) / 255 = 211.9, rounded to 212.
  r.AlphaBlit(dst.hdc(), 0, 0, 1, 1, src.hdc(), 0, 0, 1, 1, 0);  // 0 means 200
  EXPECT_EQ(PixelOf(dst.hdc(), 0, 0), RGB(55, 55, 212));
  clsStoreDc two;
  ASSERT_TRUE(two.CreateFromPicture(pair.get()));
  r.Stretch(dst.hdc(), 1, 0, 1, 1, two.hdc(), 0, 0, 2, 1);
  const COLORREF squashed = PixelOf(dst.hdc(), 1, 0);
  // Two pixels squeezed into one must yield one of them unchanged. An average would give about
  // 0x7F in red and blue, and combining them with AND would give 0 there, so both of those stretch
  // modes fail.
  EXPECT_TRUE(squashed == RGB(0x0F, 0x80, 0x0F) || squashed == RGB(0xF0, 0x80, 0xF0)) << std::hex << squashed;
  EXPECT_EQ(clsRender::XPShift(0, 176), 0xB0B0B0);
  // The high bit marks a system colour index in the low byte; 5 is COLOR_WINDOW, so the result
  // follows the user's current colours.
  EXPECT_EQ(clsRender::TranslateColor(static_cast<int32_t>(0x80000005)), static_cast<int32_t>(GetSysColor(COLOR_WINDOW)));
  // Transparent and TransMask leave the key colour's pixels alone.
  OwnedBitmap keyed = MakeBitmap(2, 1, [](int x, int) { return x ? RGB(255, 0, 255) : RGB(10, 20, 30); });
  clsStoreDc k;
  ASSERT_TRUE(k.CreateFromPicture(keyed.get()));
  for (bool masks : {false, true}) {
    clsStoreDc canvas;
    // Starts each pass on a white canvas. The picture already served dst, which was drawn on
    // since, so this relies on CreateFromPicture copying the pixels.
    ASSERT_TRUE(canvas.CreateFromPicture(white.get()));
    if (masks) {
      EXPECT_TRUE(r.TransMask(canvas.hdc(), 0, 0, 2, 1, k.hdc(), 0, 0, 2, 1, RGB(255, 0, 255)));
    } else {
      r.Transparent(canvas.hdc(), 0, 0, 2, 1, k.hdc(), 0, 0, 2, 1, RGB(255, 0, 255));
    }
    EXPECT_EQ(PixelOf(canvas.hdc(), 0, 0), RGB(10, 20, 30)) << masks;
    EXPECT_EQ(PixelOf(canvas.hdc(), 1, 0), RGB(255, 255, 255)) << masks;
  }
}

// Synthetic scroll skin: each part and frame its own colour; thumbs with darker 4-px caps.
struct SyntheticScrollSkin {
  // Red tells the part (20, 60, 100 or 140) and green the frame, so one sampled pixel identifies
  // both.
  static COLORREF Arrow(int part, int frame) { return RGB(40 * part + 20, frame ? 200 : 100, 0); }
  // Green tells cap from body and blue tells the frame.
  static COLORREF Thumb(int frame, bool cap) { return RGB(0, cap ? 60 : 160, frame ? 250 : 120); }
  static constexpr COLORREF kTrack = RGB(230, 230, 50);
  ScrollSkinParts parts;
  SyntheticScrollSkin() {
    auto fill = [](clsStoreDc& s, int w, int h, const std::function<COLORREF(int, int)>& f) {
      // The bitmap is freed when the lambda returns, so the store must hold its own copy by then.
      OwnedBitmap b = MakeBitmap(w, h, f);
      s.CreateFromPicture(b.get());
    };
    // This order gives the part numbers passed to Arrow: 0 and 1 are the vertical bar's ends, 2
    // and 3 the horizontal bar's.
    clsStoreDc* arrows[] = {&parts.upArrow, &parts.downArrow, &parts.rightArrow, &parts.leftArrow};
    for (int i = 0; i < 4; ++i) fill(*arrows[i], 32, 16, [i](int x, int) { return Arrow(i, x >= 16); });
    fill(parts.vertThumb, 32, 24, [](int x, int y) { return Thumb(x >= 16, y < 4 || y >= 20); });
    // Frames are 25 px wide, so x % 25 is the column within a frame; columns 0 to 3 and 21 to 24
    // are the caps.
    fill(parts.horzThumb, 50, 16, [](int x, int) { return Thumb(x >= 25, x % 25 < 4 || x % 25 >= 21); });
    fill(parts.vertTrack, 16, 24, [](int, int) { return kTrack; });
    fill(parts.horzTrack, 24, 16, [](int, int) { return kTrack; });
    fill(parts.sizeGrip, 16, 16, [](int, int) { return kTrack; });
  }
};

TEST(ScrollBarComposition, ArrowsThumbAndTrackByCode) {
  SyntheticScrollSkin skin;
  const ScrollMetrics m;
  struct Case {
    int32_t code;
    bool longThumb;
  } cases[] = {{-1, true}, {SB_LINEUP, true}, {SB_LINEDOWN, false}, {SB_THUMBTRACK, true},
               {SB_THUMBTRACK, false}, {SB_ENDSCROLL, true}, {SB_PAGEDOWN, false}};
  for (bool vertical : {true, false}) {
    for (const Case& c : cases) {
      // Code -1 is no scroll code and must stay distinct from SB_LINEUP, which is 0. The flags
      // returned serve as frame numbers in the checks below, where a pressed part shows its second
      // frame.
      const PressedParts p = PressedFor(c.code);
      // The long thumb spans 70 px and the short one 12, of which two 4-px caps leave little body.
      // The middle, at 75 or 46, must show the body colour in both cases.
      const int length = 200, top = 40, bottom = c.longThumb ? 110 : 52;
      const int w = vertical ? 17 : length, h = vertical ? length : 17;
      clsStoreDc bar;
      bar.Width(w);
      bar.Height(h);
      // Samples along the middle of the 17-px bar, clear of its long edges.
      auto at = [&](int along) { return vertical ? PixelOf(bar.hdc(), 8, along) : PixelOf(bar.hdc(), along, 8); };
      if (vertical) {
        ComposeVertBar(bar.hdc(), skin.parts, w, h, top, bottom, p, m);
      } else {
        ComposeHorzBar(bar.hdc(), skin.parts, w, h, top, bottom, p, m);
      }
      const std::string where = (vertical ? "vertical code " : "horizontal code ") + std::to_string(c.code) +
                                (c.longThumb ? " long" : " short");
      // Vertical: up arrow first, down arrow second. Horizontal: HZSCRT first, HZSCLFT second.
      EXPECT_EQ(at(6), SyntheticScrollSkin::Arrow(vertical ? 0 : 2, p.first)) << where;
      EXPECT_EQ(at(length - 8), SyntheticScrollSkin::Arrow(vertical ? 1 : 3, p.second)) << where;
      EXPECT_EQ(at((top + bottom) / 2), SyntheticScrollSkin::Thumb(p.thumb, false)) << where;
      if (c.longThumb) EXPECT_EQ(at(top + 1), SyntheticScrollSkin::Thumb(p.thumb, true)) << where;
      // Pixel 150 lies past the end of either thumb and before the second arrow, so it shows track
      // whichever part is pressed, paging included.
      EXPECT_EQ(at(150), SyntheticScrollSkin::kTrack) << where;
    }
  }
}

TEST(HeaderCaption, LayoutByAlignmentRoomAndFit) {
  // The item is 200 px wide from 100 to 300. Right alignment of a 40-px text gives 300 - 40 - 4 =
  // 256, and centring gives 100 + (200 - 40) / 2 = 180. In the last case 190 + 18 exceeds 200, so
  // the text starts at 100 + 18 + 8 = 126.
  const RECT item{100, 0, 300, 17};
  struct Case {
    int32_t align, textWidth, iconRoom;
    LONG left, right;
    bool ellipsis;
  } cases[] = {
      {0, 40, 0, 104, 300, false},    // left: 4 in
      {0, 40, 18, 122, 300, false},   // after the icon's room
      {3, 40, 0, 104, 300, false},    // 3 acts as left
      {1, 40, 0, 256, 300, false},    // right: 4 short of the edge
      {2, 40, 0, 180, 300, false},    // centre
      {2, 43, 0, 178, 300, false},    // (200 - 43) / 2 = 78.5 rounds half to even: 78
      {2, 120, 0, 108, 300, false},   // 140 lies left of 100 + 120: left + room + 8
      {1, 190, 18, 126, 296, true},   // too wide: ellipsis and the right edge 4 in
  };
  for (const Case& c : cases) {
    const HeaderTextLayout l = LayoutHeaderText({item, c.align, c.textWidth, c.iconRoom});
    EXPECT_EQ(l.rect.left, c.left) << c.align << "/" << c.textWidth;
    EXPECT_EQ(l.rect.right, c.right) << c.align << "/" << c.textWidth;
    EXPECT_EQ((l.flags & DT_END_ELLIPSIS) != 0, c.ellipsis);
    // DT_VCENTER takes effect only together with DT_SINGLELINE, so both bits are required.
    EXPECT_EQ(l.flags & (DT_SINGLELINE | DT_VCENTER), static_cast<UINT>(DT_SINGLELINE | DT_VCENTER));
  }
}

// Stands in for the system's drag calls and logs them as text. Cursor and WindowRect give fixed
// answers and are not logged; they put the cursor at 150 - 100 = 50 and 90 - 50 = 40 within the
// parent.
struct RecordingCalls : DragImageCalls {
  std::vector<std::string> log;
  bool BeginDrag(HIMAGELIST, int index, int dx, int dy) override {
    log.push_back("begin " + std::to_string(index) + " " + std::to_string(dx) + " " + std::to_string(dy));
    return true;
  }
  void EndDrag() override { log.push_back("end"); }
  void DragEnter(HWND h, int x, int y) override {
    log.push_back(std::string("enter ") + (h ? "parent " : "screen ") + std::to_string(x) + " " + std::to_string(y));
  }
  void DragMove(int x, int y) override { log.push_back("move " + std::to_string(x) + " " + std::to_string(y)); }
  void DragLeave(HWND) override { log.push_back("leave"); }
  POINT Cursor() override { return {150, 90}; }
  RECT WindowRect(HWND) override { return {100, 50, 400, 300}; }
};

TEST(DragImage, CallSequences) {
  using Steps = std::function<void(clsImageDrag&)>;
  // Only has to be non-null: RecordingCalls never uses the handle beyond telling parent from
  // screen.
  const HWND parent = reinterpret_cast<HWND>(static_cast<intptr_t>(0x1234));
  struct Case {
    const char* name;
    HWND parent;
    Steps steps;
    std::vector<std::string> expected;
  } cases[] = {
      {"idle does nothing", parent, [](clsImageDrag& d) { d.DragDrop(); d.HideDragImage(true); d.CompleteDrag(); }, {}},
      {"enter at cursor minus window rect", parent,
       [](clsImageDrag& d) { d.StartDrag(0, -8, -8); d.DragDrop(); d.DragDrop(); d.CompleteDrag(); },
       {"begin 0 -8 -8", "enter parent 50 40", "move 50 40", "move 50 40", "leave", "end"}},
      {"second start ends the first", parent,
       [](clsImageDrag& d) { d.StartDrag(0); d.DragDrop(); d.StartDrag(1); },
       {"begin 0 0 0", "enter parent 50 40", "move 50 40", "leave", "end", "begin 1 0 0"}},
      {"hide then show enters again", parent,
       [](clsImageDrag& d) { d.StartDrag(0); d.DragDrop(); d.HideDragImage(true); d.HideDragImage(false); },
       {"begin 0 0 0", "enter parent 50 40", "move 50 40", "leave", "enter parent 50 40", "move 50 40"}},
      {"no parent: screen positions", nullptr, [](clsImageDrag& d) { d.StartDrag(2); d.DragDrop(); },
       {"begin 2 0 0", "enter screen 150 90", "move 150 90"}},
  };
  for (const Case& c : cases) {
    // Declared outside the inner block so that it outlives the drag object, whose destructor still
    // logs into it.
    RecordingCalls calls;
    {
      clsImageDrag drag(&calls);
      drag.Parent(c.parent);
      c.steps(drag);
      calls.log.push_back("--");  // the end of the object ends a running drag
    }
    std::vector<std::string> expected = c.expected;
    expected.push_back("--");
    // A drag is still running if the expected steps do not finish with end, and destroying the
    // object must then add leave and end. After the second start this holds although that drag
    // never entered a window. The idle case has no steps and adds nothing.
    if (!c.expected.empty() && c.expected.back().rfind("end", 0) != 0) {
      expected.push_back("leave");
      expected.push_back("end");
    }
    EXPECT_EQ(calls.log, expected) << c.name;
  }
}

}  // namespace
}  // namespace delmo::controls
