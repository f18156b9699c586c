// Pictures, the drop-down glyph, region, theme state and the GDI balance of repeated paints.
#include <gtest/gtest.h>

#include <vector>

#include "controls/button/button_paint.h"
#include "controls/button/button_painters.h"
#include "controls/button/button_picture.h"
#include "tests/controls/button/render_target.h"
#include "tests/support/gdi_headroom.h"

namespace delmo::controls::testing {
namespace {

constexpr COLORREF kB = RGB(200, 150, 100);

// A 4 x 4 bitmap: left half `colour`, right half `right` (the mask colour E0E0E0).
HBITMAP MakeHalfMasked(COLORREF colour, int bits, COLORREF right = RGB(224, 224, 224)) {
  const BITMAPINFO bi = DibInfo(4, -4, static_cast<WORD>(bits));
  void* p = nullptr;
  HBITMAP bmp = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &p, nullptr, 0);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, bmp);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) SetPixelV(dc, x, y, x < 2 ? colour : right);
  SelectObject(dc, old);
  DeleteDC(dc);
  return bmp;
}

// A 4 x 4 32-bit bitmap whose every pixel is blue at alpha 128.
HBITMAP MakeHalfAlphaBlue() {
  DWORD* px = nullptr;
  HBITMAP bmp = CreateDib32Section(4, 4, &px);
  for (int i = 0; i < 16; ++i) px[i] = 0x800000FF;
  return bmp;
}

// Style 4 paints a plain BackColor face in state 0 and ignores Enabled; the 4 x 4 picture
// sits centred at (35, 9) of a 75 x 23 button with no caption.
TEST(ButtonPicture, MaskOpacityEffectsAndGrey) {
  struct Case {
    const char* name;
    COLORREF picture;
    int state;
    bool enabled;
    long disabledMode;
    std::uint8_t opacity;
    COLORREF face;      // under the picture
    COLORREF expected;  // at the picture's left half
  };
  const COLORREF hotFace = RGB(201, 218, 246), downFace = RGB(173, 190, 218);
  const Case cases[] = {
      {"opaque", RGB(0, 0, 255), kStateNormal, true, 0, 255, kB, RGB(0, 0, 255)},
      {"half opacity: (p*a + b*(255-a)) / 256", RGB(0, 0, 255), kStateNormal, true, 0, 128, kB,
       RGB(99, 74, 177)},
      {"disabled: opacity 52", RGB(0, 0, 255), kStateNormal, false, 0, 255, kB, RGB(158, 118, 131)},
      {"disabled grey at 3/4 opacity", RGB(0, 0, 255), kStateNormal, false, 1, 255, kB, RGB(70, 58, 45)},
      {"hot effect lightens", RGB(100, 100, 100), kStateHot, true, 0, 255, hotFace, RGB(114, 114, 114)},
      {"pressed effect darkens", RGB(100, 100, 100), kStatePressed, true, 0, 255, downFace, RGB(85, 85, 85)},
  };
  for (const Case& c : cases) {
    HBITMAP bmp = MakeHalfMasked(c.picture, 24);
    ButtonModel m = FixtureButton(4);
    m.PictureNormal = {bmp, nullptr, 4, 4};
    m.mButtonState = c.state;
    m.Enabled = c.enabled;
    m.DisabledPictureMode = c.disabledMode;
    m.PictureOpacity = c.opacity;
    RenderTarget t(75, 23);
    PaintButton(m, t.dc(), 75, 23);
    EXPECT_EQ(t.at(35, 9), c.expected) << c.name;
    EXPECT_EQ(t.at(38, 12), c.face) << c.name << ": mask colour stays transparent";
    DeleteObject(bmp);
  }
}

TEST(ButtonPicture, AlphaBitmapAndDestroyedHandle) {
  HBITMAP bmp = MakeHalfAlphaBlue();
  ButtonModel m = FixtureButton(4);
  m.PictureNormal = {bmp, nullptr, 4, 4};
  RenderTarget t(75, 23);
  const long gdi = GdiLiveCount();
  PaintButton(m, t.dc(), 75, 23);
  // weight (128 * 255) / 255 = 128
  EXPECT_EQ(t.at(36, 10), RGB(99, 74, 177));
  DeleteObject(bmp);
  PaintButton(m, t.dc(), 75, 23);  // the handle is gone: nothing drawn, no fault
  EXPECT_EQ(t.at(36, 10), kB);
  EXPECT_EQ(GdiLiveCount(), gdi);
}

// Shadow colour s = Avg(808080, B) = (164, 139, 114): Off(s, 0.05) at (+2, +2), then
// Off(s, -0.1) at (+1, +1), both under the picture.
TEST(ButtonPicture, ShadowLiesUnderThePicture) {
  HBITMAP bmp = MakeHalfMasked(RGB(0, 0, 255), 24);
  ButtonModel m = FixtureButton(4);
  m.PictureNormal = {bmp, nullptr, 4, 4};
  m.PictureShadow = true;
  RenderTarget t(75, 23);
  PaintButton(m, t.dc(), 75, 23);
  EXPECT_EQ(t.at(36, 10), RGB(0, 0, 255));      // the picture itself stays whole
  EXPECT_EQ(t.at(37, 10), RGB(138, 114, 88));   // (+1, +1) silhouette
  EXPECT_EQ(t.at(38, 11), RGB(177, 152, 127));  // (+2, +2) silhouette
  EXPECT_EQ(t.at(39, 12), kB);                  // the mask colour casts no shadow
  DeleteObject(bmp);
}

// An icon is drawn over the fixed mask colour C0C0C0, so its transparent part shows the face.
TEST(ButtonPicture, IconKeepsItsTransparentPart) {
  HBITMAP colour = MakeHalfMasked(RGB(255, 0, 0), 24, 0);  // black where the mask is set
  const BYTE maskBits[8] = {0x3F, 0, 0x3F, 0, 0x3F, 0, 0x3F, 0};  // right half transparent
  HBITMAP mask = CreateBitmap(4, 4, 1, 1, maskBits);
  ICONINFO ii{TRUE, 0, 0, mask, colour};
  HICON icon = CreateIconIndirect(&ii);
  ASSERT_NE(icon, nullptr);
  ButtonModel m = FixtureButton(4);
  m.PictureNormal = {nullptr, icon, 4, 4};
  RenderTarget t(75, 23);
  PaintButton(m, t.dc(), 75, 23);
  EXPECT_EQ(t.at(35, 9), RGB(255, 0, 0));
  EXPECT_EQ(t.at(38, 12), kB);
  DestroyIcon(icon);
  DeleteObject(mask);
  DeleteObject(colour);
}

TEST(ButtonPicture, Is32BitBitmap) {
  HBITMAP b24 = MakeHalfMasked(0, 24);
  HBITMAP b32 = MakeHalfAlphaBlue();
  EXPECT_FALSE(Is32BitBitmap({b24, nullptr, 4, 4}));
  EXPECT_TRUE(Is32BitBitmap({b32, nullptr, 4, 4}));
  EXPECT_FALSE(Is32BitBitmap({}));
  DeleteObject(b24);
  DeleteObject(b32);
  EXPECT_FALSE(Is32BitBitmap({b32, nullptr, 4, 4}));  // destroyed
}

int CountColour(const RenderTarget& t, const RECT& r, COLORREF c) {
  int n = 0;
  for (int y = std::max<LONG>(r.top, 0); y < std::min<LONG>(r.bottom, t.height()); ++y)
    for (int x = std::max<LONG>(r.left, 0); x < std::min<LONG>(r.right, t.width()); ++x)
      n += t.at(x, y) == c;
  return n;
}

TEST(ButtonGlyph, TrianglesWhereTheSymbolFontIsMissing) {
  const COLORREF glyphColour = RGB(0, 0, 255);
  const RECT glyph{75 - 15, 4, 75, 20};
  struct Case {
    long symbol;
    bool drawn;
  };
  for (const Case c : {Case{3, true}, Case{4, true}, Case{5, true}, Case{6, true}, Case{65, true},
                       Case{7, false}, Case{1, false}, Case{-6, false}}) {
    ButtonModel m = FixtureButton(4);
    m.ForeColor = glyphColour;
    m.DropDownSymbol = c.symbol;
    m.SymbolFontFace = L"No Such Symbol Face";
    RenderTarget t(75, 23);
    PaintButton(m, t.dc(), 75, 23);
    EXPECT_EQ(CountColour(t, glyph, glyphColour) > 0, c.drawn) << c.symbol;
  }
  // The real symbol font draws something in the glyph colour too.
  ButtonModel m = FixtureButton(4);
  m.ForeColor = glyphColour;
  m.DropDownSymbol = 6;
  RenderTarget t(75, 23);
  PaintButton(m, t.dc(), 75, 23);
  EXPECT_GT(CountColour(t, glyph, glyphColour), 0);
  // Only the first digit counts: 65 draws what 6 draws.
  m.DropDownSymbol = 65;
  RenderTarget t65(75, 23);
  PaintButton(m, t65.dc(), 75, 23);
  for (int y = glyph.top; y < glyph.bottom; ++y)
    for (int x = glyph.left; x < glyph.right; ++x) ASSERT_EQ(t65.at(x, y), t.at(x, y)) << x << "," << y;
  // A disabled glyph is grey text.
  m.ButtonStyle = 2;
  m.Enabled = false;
  PaintButton(m, t.dc(), 75, 23);
  EXPECT_GT(CountColour(t, glyph, GetSysColor(COLOR_GRAYTEXT)), 0);
}

TEST(ButtonGlyph, SymbolFontAnswersByItsName) {
  HFONT f = CreateSymbolFont(14);
  ASSERT_NE(f, nullptr);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, f);
  wchar_t face[LF_FACESIZE] = {};
  GetTextFaceW(dc, LF_FACESIZE, face);
  EXPECT_STREQ(face, L"Marlett");  // the test prefix carries Wine's own fonts
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(f);
}

// Copies of the caption in black (effect 3) show as black pixels; without the effect the
// caption is only in its ForeColor over the face.
TEST(ButtonCaption, EffectCopiesAndDisabledGrey) {
  auto count = [](long effects, bool enabled, COLORREF colour) {
    ButtonModel m = FixtureButton(4);
    m.Caption = L"WWW";
    m.ForeColor = RGB(0, 0, 255);
    m.CaptionEffects = effects;
    m.Enabled = enabled;
    RenderTarget t(75, 23);
    PaintButton(m, t.dc(), 75, 23);
    return CountColour(t, RECT{0, 0, 75, 23}, colour);
  };
  EXPECT_EQ(count(0, true, RGB(0, 0, 0)), 0);
  EXPECT_GT(count(3, true, RGB(0, 0, 0)), 0);
  EXPECT_GT(count(0, true, RGB(0, 0, 255)), 0);
  EXPECT_EQ(count(0, false, RGB(0, 0, 255)), 0);
  EXPECT_GT(count(0, false, GetSysColor(COLOR_GRAYTEXT)), 0);
}

TEST(ButtonRegion, ShapePerStyleAndSize) {
  struct Case {
    long style;
    bool rounded;
  };
  const Case cases[] = {{0, false}, {1, false}, {2, true},  {3, true},  {4, false},
                        {5, false}, {6, true},  {7, true},  {8, false}, {9, true},
                        {10, true}, {11, false}, {12, false}, {14, false}};
  for (const Case& c : cases) {
    for (SIZE s : {SIZE{60, 20}, SIZE{120, 32}}) {
      ButtonModel m;
      m.ButtonStyle = c.style;
      HRGN rgn = MakeButtonRegion(m, s.cx, s.cy);
      ASSERT_NE(rgn, nullptr);
      RECT box{};
      GetRgnBox(rgn, &box);
      EXPECT_EQ(box.right - box.left, s.cx) << c.style;
      EXPECT_EQ(box.bottom - box.top, s.cy) << c.style;
      EXPECT_EQ(PtInRegion(rgn, 0, 0) == FALSE, c.rounded) << c.style;
      EXPECT_TRUE(PtInRegion(rgn, s.cx / 2, s.cy / 2)) << c.style;
      DeleteObject(rgn);
    }
  }
  // Style 13 takes the theme's shape of (-1, -1, W + 1, H + 2).
  ButtonModel m;
  m.ButtonStyle = 13;
  m.Theme = OpenThemeData(nullptr, L"BUTTON");
  ASSERT_NE(m.Theme, nullptr);
  HRGN rgn = MakeButtonRegion(m, 60, 20);
  RECT box{};
  GetRgnBox(rgn, &box);
  EXPECT_TRUE(PtInRegion(rgn, 30, 10));
  EXPECT_LE(box.left, 0);
  EXPECT_GE(box.bottom, 20);
  DeleteObject(rgn);
  CloseThemeData(m.Theme);
}

TEST(ButtonTheme, StateMapping) {
  struct Case {
    const char* name;
    bool enabled, focused, isDefault, parentActive, checked;
    int buttonState, expected;
  };
  const Case cases[] = {
      {"default button, active parent", true, false, true, true, false, kStateNormal, 5},
      {"default button, inactive parent", true, false, true, false, false, kStateNormal, 1},
      {"focused and hot", true, true, false, true, false, kStateHot, 2},
      {"disabled while pressed", false, false, false, true, false, kStatePressed, 4},
      {"checked toggle", true, false, false, true, true, kStateNormal, 3},
  };
  for (const Case& c : cases) {
    ButtonModel m;
    m.Enabled = c.enabled;
    m.mHasFocus = c.focused;
    m.mDisplayAsDefault = c.isDefault;
    m.mParentActive = c.parentActive;
    m.mButtonState = c.buttonState;
    if (c.checked) {
      m.Mode = 1;
      m.Value = true;
      m.mButtonState = kStatePressed;  // as Redraw forces it
    }
    EXPECT_EQ(ThemedButtonState(m, m.mButtonState), c.expected) << c.name;
  }
}

class FakeTheme : public ButtonThemeApi {
 public:
  bool themed = true;
  bool hasData = true;
  mutable int opened = 0, closed = 0;
  bool IsAppThemed() const override { return themed; }
  HTHEME Open(HWND) const override {
    if (!hasData) return nullptr;
    ++opened;
    return reinterpret_cast<HTHEME>(static_cast<INT_PTR>(0x1234));
  }
  void Close(HTHEME t) const override { closed += t != nullptr; }
};

TEST(ButtonTheme, FallsBackToStyleTwoForGood) {
  FakeTheme api;
  ButtonModel m;
  m.ButtonStyle = 13;
  m.ColorScheme = 2;
  EXPECT_TRUE(RefreshButtonTheme(m, nullptr, api)) << "a new theme brings a new outline";
  EXPECT_EQ(m.ButtonStyle, 13);
  EXPECT_NE(m.Theme, nullptr);

  api.themed = false;  // the theme goes away: WM_THEMECHANGED
  EXPECT_TRUE(RefreshButtonTheme(m, nullptr, api));
  EXPECT_EQ(api.closed, 1);
  EXPECT_EQ(m.Theme, nullptr);
  EXPECT_EQ(m.ButtonStyle, 2);
  EXPECT_EQ(m.ColorScheme, 0);
  EXPECT_EQ(m.BackColor, 0xE7EBECu);

  api.themed = true;  // and comes back: the button stays style 2
  EXPECT_FALSE(RefreshButtonTheme(m, nullptr, api));
  EXPECT_EQ(m.ButtonStyle, 2);

  ButtonModel noData;
  noData.ButtonStyle = 13;
  api.hasData = false;
  EXPECT_TRUE(RefreshButtonTheme(noData, nullptr, api));
  EXPECT_EQ(noData.ButtonStyle, 2);

  ButtonModel real;
  real.ButtonStyle = 13;
  EXPECT_TRUE(RefreshButtonTheme(real, nullptr));  // Wine has a theme
  EXPECT_NE(real.Theme, nullptr);
  RenderTarget t(75, 23);
  PaintButton(real, t.dc(), 75, 23);
  real.ButtonStyle = 1;
  RefreshButtonTheme(real, nullptr);  // other styles drop the theme
  EXPECT_EQ(real.Theme, nullptr);
}

TEST(ButtonGdiBalance, RepeatedPaintsLoseNoObjects) {
  // The process kept short of GDI objects: paints that lose more than one object in sixty
  // (any style or state) leave fewer than the 400 of the 500 free places taken at the end.
  constexpr int kPaints = 6000;
  constexpr int kMargin = 500;
  HBITMAP bmp = MakeHalfMasked(RGB(0, 0, 255), 24);
  RenderTarget t(120, 32);
  const long gdi = GdiLiveCount();
  const long styles[] = {0, 2, 3, 5, 9, 10};
  {
    delmo::testing::GdiHeadroom room(kMargin);
    ASSERT_TRUE(room.limited()) << "no GDI limit found";
    for (int i = 0; i < kPaints; ++i) {
      ButtonModel m = FixtureButton(styles[i % 6]);
      m.Caption = L"Stop S&can";
      m.DropDownSymbol = 6;
      m.DropDownSeparator = true;
      m.CaptionEffects = 4;
      m.PictureNormal = {bmp, nullptr, 4, 4};
      m.PictureShadow = true;
      m.mButtonState = i % 3;
      PaintButton(m, t.dc(), 120, 32);
    }
    EXPECT_EQ(room.Take(kMargin - 100), kMargin - 100) << "GDI objects were lost on the way";
  }
  EXPECT_EQ(GdiLiveCount(), gdi);
  DeleteObject(bmp);
}

}  // namespace
}  // namespace delmo::controls::testing
