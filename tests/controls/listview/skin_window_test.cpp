// The skins on real windows under Xvfb: header, scroll bars and check boxes read back as
// pixels after hovering, pressing and scrolling (input through SendInput), the selected and
// ghosted rows, in-place editing, dragging a row with the mouse, and a contact sheet of all
// six skins in artifacts/list-skins.bmp.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <ole2.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controls/listview/list_drag.h"
#include "controls/listview/skin/skin_header.h"
#include "controls/listview/skin/skin_names.h"
#include "controls/listview/skin/skin_scrollbars.h"
#include "controls/listview/skin/store_dc.h"
#include "controls/listview/skin/xp_header.h"
#include "controls/listview/uc_hyper_list_ng.h"
#include "forms/property_bag.h"
#include "tests/support/pixels.h"
#include "tests/support/input.h"
#include "tests/support/pump.h"

namespace delmo::controls {
namespace {

using testing::CaptureClient;
using testing::MouseButton;
using testing::MouseTo;
using testing::Pixels;
using testing::ReadBitmap;
using testing::PressKey;
using testing::PumpUntilIdle;

// Colours are packed as 0xBBGGRR, the COLORREF order, and not as 0xRRGGBB. So 0x753F17 is
// RGB(0x17, 0x3F, 0x75), the value the caption tests look for in captured pixels.
constexpr int32_t kHeaderFore = 0x753F17, kHeaderHot = 0x94511F, kHeaderPressed = 0xC46A28;

// Creates one host window on the first call and returns the same handle afterwards, so all tests
// share it and its thread. OLE is initialised here because drag and drop needs it on the thread
// that runs the drag. The window is a borderless popup at 0,0, which makes its client coordinates
// equal to screen coordinates.
HWND Form() {
  static HWND form = [] {
    OleInitialize(nullptr);
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"DelmoSkinTestForm";
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    RegisterClassW(&wc);
    return CreateWindowExW(0, wc.lpszClassName, L"skins", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 700,
                           520, nullptr, nullptr, wc.hInstance, nullptr);
  }();
  return form;
}

// The pixels of a skin bitmap, top row first.
Pixels Skin(const std::wstring& name) { return ReadBitmap(LoadResPicture(name.c_str()).get()); }

// The point arrives by value, so the caller's client coordinates stay as they were and the
// converted copy is returned.
POINT ScreenOf(HWND h, POINT p) {
  ClientToScreen(h, &p);
  return p;
}

// Moves the pointer onto the list and waits until the tracking timer has reported the
// header's WM_MOUSELEAVE (no window of this thread still waits for one) and it was handled;
// a late one would land in whatever the test does next.
class SkinnedList : public ::testing::Test {
 protected:
  // Builds the fixture every test starts from. Four columns of 120 make 480 pixels in a control
  // 420 wide, and 30 rows do not fit into 220 pixels of height, so both scroll bars are present;
  // the scroll bar tests depend on that. The error handler is set before the columns and rows are
  // added, so errors reported from then on end up in errors_.
  void SetUp() override {
    c_ = std::make_unique<ucHyperListNG>();
    ASSERT_TRUE(c_->Create(Form(), 20, 20, 420, 220));
    c_->ReadProperties(forms::PropertyBag{});
    ASSERT_NE(c_->ListHwnd(), nullptr);
    c_->eHErrCond = [this](const std::wstring& r, int32_t e) { errors_.emplace_back(r, e); };
    c_->ListMode(2);
    for (const wchar_t* name : {L"Name", L"Path", L"Size", L"Status"}) c_->ColumnAdd(c_->ColumnCount(), name, 120);
    AddRows(30);
    SetForegroundWindow(Form());
    PumpUntilIdle();
  }
  // The control goes first, then the pointer moves to the lower right corner of the form, outside
  // the 20..440 by 20..240 area the next test's control will cover. Otherwise that test could
  // start with something already hovered.
  void TearDown() override {
    c_.reset();
    MouseTo({690, 510});
    PumpUntilIdle();
  }
  // Appends n rows, numbering them on from the current count, so it can be called again after a
  // clear and starts at r0 once more. Row 2 gets the texts r2, r2.1, r2.2 and r2.3; many
  // expectations below spell out these strings. The item count is flushed once, after the whole
  // batch.
  void AddRows(int n) {
    for (int i = 0; i < n; ++i) {
      const auto row = static_cast<int32_t>(c_->count());
      const std::wstring r = L"r" + std::to_wstring(row);
      c_->ItemAdd(row, L"", r, 0, 0);
      for (int s = 1; s < 4; ++s) c_->SubItemsAdd(row, s, r + L"." + std::to_wstring(s));
    }
    c_->FlushItemCount();
  }
  ucHyperListNG& c() { return *c_; }
  HWND list() { return c_->ListHwnd(); }
  HWND header() { return c_->HeaderHwnd(); }
  RECT HeaderItem(int i) {
    RECT r{};
    SendMessageW(header(), HDM_GETITEMRECT, i, reinterpret_cast<LPARAM>(&r));
    return r;
  }
  // The rectangle is in the list's client coordinates: convert it with ScreenOf before moving the
  // mouse, or use it directly as an index into a capture of list().
  RECT Cell(int row, int column) {
    RECT r{};
    c_->GetCellRect(row, r, column);
    return r;
  }
  // Colour of a form pixel at a screen point (covers and list alike).
  COLORREF ScreenPixel(POINT screen) {
    // Pending paints must be handled before the capture, or the pixel would still show the
    // previous state.
    PumpUntilIdle();
    POINT p = screen;
    ScreenToClient(Form(), &p);
    const Pixels shot = CaptureClient(Form());
    return shot.at(p.x, p.y);
  }
  // Reads a point given in the client coordinates of h, but out of a capture of the whole form.
  // The result is therefore what shows at that place, including a cover window lying over the
  // list.
  COLORREF WindowPixel(HWND h, POINT client) { return ScreenPixel(ScreenOf(h, client)); }

  std::unique_ptr<ucHyperListNG> c_;
  // Routine name and error code of each error the control raised, in order. Tests with good input
  // expect this to stay empty at the end.
  std::vector<std::pair<std::wstring, int32_t>> errors_;
};

// ---------------------------------------------------------------- header

TEST_F(SkinnedList, HeaderFramesFollowHoverPressAndLeaveInEverySkin) {
  for (int style = 0; style < kSkinStyleCount; ++style) {
    SCOPED_TRACE(std::string("style ") + std::to_string(style));
    // The same control is reskinned on each turn without being rebuilt, so the loop also covers
    // the change from one skin to the next.
    c().SkinHeaders(style, kHeaderFore, kHeaderHot, kHeaderPressed, false);
    c().HeaderPressed(0);  // as the program sets it: black pressed captions
    ASSERT_TRUE(c().SkinHeader() && c().SkinHeader()->Active());
    const Pixels skin = Skin(SkinResource(style, L"HEADER"));
    // The header picture holds four frames of equal width side by side. The checks below use frame
    // 0 as normal, 1 as pressed and 2 as hot.
    const int fw = skin.width / 4;
    auto frame = [&](int f) { return skin.at(f * fw + fw / 2, 1); };  // the top band, uniform along x
    const RECT item1 = HeaderItem(1);
    // Both samples lie on y = 1, in the band that has one colour along x, so the x inside the item
    // need not correspond to the x inside the frame. With columns of 120 pixels item 1 spans 120
    // to 240: it is sampled at 180 and hovered at 210, clear of the dividers at its edges.
    const POINT inItem1{(item1.left + item1.right) / 2, 1}, inItem0{HeaderItem(0).left + 40, 1};
    MouseTo(ScreenOf(header(), {inItem1.x + 30, 8}));
    EXPECT_EQ(WindowPixel(header(), inItem1), frame(2)) << "hot";
    // Only the item under the pointer changes; its neighbour has to stay at the normal frame.
    EXPECT_EQ(WindowPixel(header(), inItem0), frame(0));
    MouseButton(true);
    EXPECT_EQ(WindowPixel(header(), inItem1), frame(1)) << "pressed";
    MouseTo(ScreenOf(header(), {inItem1.x + 34, 8}));  // a move with the button held changes nothing
    EXPECT_EQ(WindowPixel(header(), inItem1), frame(1));
    MouseButton(false);
    MouseTo(ScreenOf(list(), {200, 120}));  // waits for the header's leave notice too
    EXPECT_EQ(WindowPixel(header(), inItem1), frame(0)) << "left";
    // Right of the last column: frame 0 too.
    const RECT last = HeaderItem(3);
    RECT client{};
    GetClientRect(header(), &client);
    // Runs only if the header window reaches more than two pixels past the last column, since
    // otherwise there is no empty part to sample.
    if (last.right + 2 < client.right) EXPECT_EQ(WindowPixel(header(), {client.right - 2, 1}), frame(0));
    // PlainItems (a column drag) and PaintPlain both keep every item at frame 0.
    for (bool plainItems : {true, false}) {
      c().SkinHeader()->PlainItems = plainItems;
      c().SkinHeader()->PaintPlain = !plainItems;
      MouseTo(ScreenOf(header(), {inItem1.x + 20, 8}));
      EXPECT_EQ(WindowPixel(header(), inItem1), frame(0)) << (plainItems ? "PlainItems" : "PaintPlain");
      // Both flags are cleared before the pointer leaves, so the next turn and the next skin start
      // with normal hover painting.
      c().SkinHeader()->PlainItems = c().SkinHeader()->PaintPlain = false;
      MouseTo(ScreenOf(list(), {200, 120}));  // waits for the header's leave notice too
    }
  }
  EXPECT_TRUE(errors_.empty());
}

TEST_F(SkinnedList, SelectorBarAndThemeSettings) {
  // Pairs of the value set and the value read back. Values under 70 are raised to 70 (50 gives
  // 70), and 70 to 240 are kept at both ends. Anything above 240 falls back to 200 instead of
  // being cut to 240, so 241 gives 200.
  struct Case {
    int32_t set, stored;
  } transparency[] = {{50, 70}, {70, 70}, {240, 240}, {241, 200}, {250, 200}};
  for (const Case& t : transparency) {
    c().AlphaBarTransparency(t.set);
    EXPECT_EQ(c().AlphaBarTransparency(), t.stored) << t.set;
  }
  // The order of these entries matters: 5 leaves the factor alone, so it reads 0.7 only because 2
  // was set just before it.
  struct Lum {
    int32_t set;
    float factor;
  } luminance[] = {{0, 0.2f}, {2, 0.7f}, {5, 0.7f}, {1, 0.4f}};  // 5 keeps the previous factor
  for (const Lum& l : luminance) {
    c().ThemeLuminence(l.set);
    EXPECT_FLOAT_EQ(c().LuminanceFactor(), l.factor) << l.set;
  }
  EXPECT_FALSE(c().AlphaBarActive());
  c().AlphaBarActive(true);
  EXPECT_TRUE(c().AlphaBarActive());  // the bar picture loaded
  c().DestroySelectorBar();
  EXPECT_FALSE(c().AlphaBarActive());
}

// Six rows share two font objects, italic on the even rows and bold on the odd ones. A cache entry
// per row would give a count of 6, an entry per distinct font gives 2.
TEST_F(SkinnedList, CellFontsAreMadeOncePerDistinctFont) {
  c().ListMode(0);
  c().ClearList();
  for (int i = 0; i < 6; ++i) c().ItemAdd(i, L"", L"font row " + std::to_wstring(i), 0, 0);
  auto bold = std::make_shared<CellFont>(CellFont{L"Tahoma", 10, true});
  auto italic = std::make_shared<CellFont>(CellFont{L"Tahoma", 8.25f, false, true});
  for (int i = 0; i < 6; ++i) c().Model().RowObject(i)->Font = i % 2 ? bold : italic;
  c().UseCellFont(true);
  c().CustomDraw(true);
  c().FlushItemCount();
  size_t sizes[3];
  int darkBold = 0, darkItalic = 0;
  // Three full repaints, with the cache size noted after each. The first must already have made
  // both fonts, and the last must not have added more.
  for (size_t& size : sizes) {
    c().ListRefresh(true);
    PumpUntilIdle();
    size = c().CellFontCount();
  }
  EXPECT_EQ(sizes[0], 2u);
  EXPECT_EQ(sizes[2], 2u);  // the cache stays put over repaints
  // The bold rows carry more ink than the italic ones.
  const Pixels shot = CaptureClient(list());
  // Rows 0 and 1 are enough, one italic and one bold. A pixel counts as ink when its red part is
  // below 100, which leaves out the light background and the faint edges of the glyphs.
  for (int row = 0; row < 2; ++row) {
    const RECT r = Cell(row, 0);
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x)
        if (GetRValue(shot.at(x, y)) < 100) ++(row % 2 ? darkBold : darkItalic);
  }
  EXPECT_GT(darkBold, darkItalic);
}

TEST_F(SkinnedList, ProgramHeaderDrawsCaptionsInTheirColours) {
  c().SkinHeaders(5, kHeaderFore, kHeaderHot, kHeaderPressed, false);
  c().HeaderPressed(0);
  const RECT item = HeaderItem(0);
  // Counts the pixels whose channel differences from the wanted colour add up to less than 40, so
  // smoothed glyph edges count too. The limit still keeps the two caption colours apart: (23, 63,
  // 117) and (31, 81, 148) differ by 8 + 18 + 31 = 57.
  auto countNear = [&](COLORREF want) {
    PumpUntilIdle();
    const Pixels shot = CaptureClient(header());
    int n = 0;
    for (int y = item.top; y < item.bottom; ++y)
      for (int x = item.left; x < item.right; ++x) {
        const COLORREF p = shot.at(x, y);
        if (std::abs(GetRValue(p) - GetRValue(want)) + std::abs(GetGValue(p) - GetGValue(want)) +
                std::abs(GetBValue(p) - GetBValue(want)) < 40)
          ++n;
      }
    return n;
  };
  const COLORREF normal = RGB(0x17, 0x3F, 0x75), hot = RGB(0x1F, 0x51, 0x94);
  EXPECT_GT(countNear(normal), 5);
  MouseTo(ScreenOf(header(), {item.left + 60, 8}));
  EXPECT_GT(countNear(hot), 5);
  MouseButton(true);
  // Black and not kHeaderPressed is expected, because HeaderPressed(0) above replaced the colour
  // given to SkinHeaders.
  EXPECT_GT(countNear(RGB(0, 0, 0)), 5);
  // The button state belongs to the whole session, so it has to be released here or the next test
  // would begin with the button held.
  MouseButton(false);
}

TEST_F(SkinnedList, HeaderImagesOnlyOnColumnsThatHaveOne) {
  // A red image 0 in both lists; the columns were added without an image.
  c().InitImlHeader();
  // Both image lists must exist before the red picture is added to them further down.
  c().InitImlSmall();
  HDC screen = GetDC(nullptr);
  // Made compatible with the screen DC and not with a memory DC: a fresh memory DC holds a
  // monochrome bitmap, and a bitmap compatible with it could not hold red.
  HBITMAP red = CreateCompatibleBitmap(screen, 16, 16);
  HDC dc = CreateCompatibleDC(screen);
  ReleaseDC(nullptr, screen);
  HGDIOBJ old = SelectObject(dc, red);
  RECT all{0, 0, 16, 16};
  HBRUSH brush = CreateSolidBrush(RGB(255, 0, 0));
  FillRect(dc, &all, brush);
  DeleteObject(brush);
  // The bitmap is taken out of the DC before the image lists receive it, since GDI allows a bitmap
  // in only one DC at a time and does not delete one that is still selected.
  SelectObject(dc, old);
  DeleteDC(dc);
  c().ImlHeaderAddBmp(red, 0xFFFFFF);
  c().ImlSmallAddBmp(red, 0xFFFFFF);
  DeleteObject(red);
  c().SkinHeaders(5, kHeaderFore, kHeaderHot, kHeaderPressed, false);
  // Counts the pure red pixels in the first 24 pixels of a column's header, where the image shows.
  // Each comparison adds 0 or 1. A full 16 x 16 image gives 256, so the limit of 100 used below
  // tells a shown image from stray pixels.
  auto redPixels = [&](int column) {
    PumpUntilIdle();
    const Pixels shot = CaptureClient(header());
    const RECT item = HeaderItem(column);
    int n = 0;
    for (int y = item.top; y < item.bottom; ++y)
      for (int x = item.left; x < item.left + 24; ++x) n += shot.at(x, y) == RGB(255, 0, 0);
    return n;
  };
  // Image 0 exists in both lists by now, so a column without an image that was treated as having
  // index 0 would show red here.
  for (int column = 0; column < 4; ++column) EXPECT_EQ(redPixels(column), 0) << column;
  c().ColumnIcon(1, 0);
  EXPECT_GT(redPixels(1), 100) << "a column given image 0 shows it";
  EXPECT_EQ(redPixels(2), 0);
  c().ColumnIcon(1, -1);
  EXPECT_EQ(redPixels(1), 0) << "dropping the image hides it again";
}

// ---------------------------------------------------------------- scroll bars

TEST_F(SkinnedList, ScrollCoversSitOnTheBarsAndShowPressedArrows) {
  // Each turn ends with the control's size and the scroll position put back, so every style is
  // checked from the same starting state.
  for (int style = 0; style < kScrollSkinStyleCount; ++style) {
    SCOPED_TRACE(std::string("style ") + std::to_string(style));
    c().SkinScrollBars(style, false);
    clsSkinScrollbars* s = c().SkinScrollbars();
    ASSERT_TRUE(s && s->VertCover() && s->HorzCover() && s->SizeGrip());
    PumpUntilIdle();
    // Compares the cover's window rectangle with the rectangle the system reports for the list's
    // own bar. Both are in screen coordinates, so they must be equal to the pixel. A failing
    // ASSERT in here leaves only the lambda; the test itself goes on.
    auto expectOnBar = [&](HWND cover, LONG object) {
      SCROLLBARINFO info{sizeof(info)};
      ASSERT_TRUE(GetScrollBarInfo(list(), object, &info));
      RECT r{};
      GetWindowRect(cover, &r);
      EXPECT_TRUE(IsWindowVisible(cover));
      EXPECT_TRUE(EqualRect(&r, &info.rcScrollBar)) << r.left << "," << r.top << " vs " << info.rcScrollBar.left
                                                    << "," << info.rcScrollBar.top;
    };
    expectOnBar(s->VertCover(), OBJID_VSCROLL);
    expectOnBar(s->HorzCover(), OBJID_HSCROLL);
    // The covers follow a resize of the control.
    SetWindowPos(c().m_hControl(), nullptr, 30, 25, 380, 200, SWP_NOZORDER);
    PumpUntilIdle();
    expectOnBar(s->VertCover(), OBJID_VSCROLL);
    expectOnBar(s->HorzCover(), OBJID_HSCROLL);
    // Back to the fixture's position and size, for the pixel checks below and for the next style.
    SetWindowPos(c().m_hControl(), nullptr, 20, 20, 420, 220, SWP_NOZORDER);
    PumpUntilIdle();

    // Pixels: the up arrow's face, the down arrow's face pressed while scrolling, normal after.
    const Pixels down = Skin(SkinResource(style, L"VTSCDN"));
    RECT cover{};
    GetClientRect(s->VertCover(), &cover);
    // A spot on the face of the down arrow, 14 pixels above the cover's lower end. It is measured
    // from the bottom because that is where the arrow sits, whatever the height of the bar.
    const POINT downFace{3, cover.bottom - 14};
    // The arrow picture has two frames side by side, normal on the left and pressed on the right.
    // The same spot is read in both: in a picture 32 wide that would be x = 2 and x = 18.
    const COLORREF normal = down.at(2, 3), pressed = down.at(down.width / 2 + 2, 3);
    // If both frames had the same colour at this spot, the three checks below would pass without
    // showing anything.
    ASSERT_NE(normal, pressed);
    EXPECT_EQ(WindowPixel(s->VertCover(), downFace), normal);
    // The scroll message goes straight to the list, without the mouse. The arrow counts as pressed
    // from the line scroll until SB_ENDSCROLL arrives, which gives time to capture it in between.
    SendMessageW(list(), WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(WindowPixel(s->VertCover(), downFace), pressed);
    SendMessageW(list(), WM_VSCROLL, SB_ENDSCROLL, 0);
    EXPECT_EQ(WindowPixel(s->VertCover(), downFace), normal);
    // The thumb moves with a scroll: the skin follows the list's own bar.
    SCROLLBARINFO before{sizeof(before)}, after{sizeof(after)};
    GetScrollBarInfo(list(), OBJID_VSCROLL, &before);
    SendMessageW(list(), LVM_SCROLL, 0, 200);
    PumpUntilIdle();
    GetScrollBarInfo(list(), OBJID_VSCROLL, &after);
    EXPECT_GT(after.xyThumbTop, before.xyThumbTop);
    const Pixels thumb = Skin(SkinResource(style, L"VTBTTB"));
    // The system gives the thumb's ends relative to the top of the bar. The cover lies exactly on
    // the bar, as checked above, so the value can serve as a y in the cover's client area.
    const int mid = (after.xyThumbTop + after.xyThumbBottom) / 2;
    EXPECT_EQ(WindowPixel(s->VertCover(), {1, mid}), thumb.at(1, thumb.height / 2));
    // Scrolls up further than the 200 pixels and the one line scrolled before. The list stops at
    // its first row, which is where the next style has to start.
    SendMessageW(list(), LVM_SCROLL, 0, -400);
  }
  EXPECT_TRUE(errors_.empty());
}

// Holding the list's own down arrow (the cover lets the click through) shows the pressed
// frame while the list scrolls and the normal one after the release.
struct HeldArrow {
  // Static because a timer procedure gets no pointer of the caller's. The test has to set cover
  // and face before it starts the timer.
  static inline HWND cover = nullptr;
  static inline POINT face{};
  // Stays CLR_INVALID if the timer never fires, so the comparison in the test then fails.
  static inline COLORREF seen = CLR_INVALID;
  static void CALLBACK Sample(HWND, UINT, UINT_PTR id, DWORD) {
    // One shot only: a second tick would sample the released arrow and overwrite the colour.
    KillTimer(nullptr, id);
    POINT p = face;
    // Reads the pixel straight from the cover's DC. The capture helpers pump messages first, which
    // would not do here, inside the scroll bar's own tracking loop.
    HDC dc = GetDC(cover);
    seen = GetPixel(dc, p.x, p.y);
    ReleaseDC(cover, dc);
    // Releasing the button ends the tracking loop, and only then does the test body continue.
    INPUT up{};
    up.type = INPUT_MOUSE;
    up.mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInput(1, &up, sizeof(INPUT));
  }
};

TEST_F(SkinnedList, HoldingTheDownArrowThroughTheCover) {
  c().SkinScrollBars(4, false);
  clsSkinScrollbars* s = c().SkinScrollbars();
  ASSERT_TRUE(s && s->VertCover());
  PumpUntilIdle();
  const Pixels down = Skin(SkinResource(4, L"VTSCDN"));
  RECT cover{};
  GetClientRect(s->VertCover(), &cover);
  HeldArrow::cover = s->VertCover();
  HeldArrow::face = {3, cover.bottom - 14};
  const int top = c().ItemTopIndex();
  MouseTo(ScreenOf(s->VertCover(), {8, cover.bottom - 8}));
  // The timer has to be running before the button goes down. The press does not return until the
  // button is released, and the timer is what releases it. The 400 ms leave time for the list to
  // scroll and the arrow to be painted.
  SetTimer(nullptr, 0, 400, HeldArrow::Sample);
  MouseButton(true);  // the bar's own tracking loop runs until the timer releases it
  PumpUntilIdle();
  EXPECT_GT(c().ItemTopIndex(), top);
  EXPECT_EQ(HeldArrow::seen, down.at(down.width / 2 + 2, 3)) << "pressed while held";
  EXPECT_EQ(WindowPixel(s->VertCover(), HeldArrow::face), down.at(2, 3)) << "normal after";
}

TEST_F(SkinnedList, ScrollCoversHideWithTheControlAndComeBackFresh) {
  c().SkinScrollBars(0, false);
  clsSkinScrollbars* s = c().SkinScrollbars();
  ASSERT_TRUE(s);
  PumpUntilIdle();
  ShowWindow(c().m_hControl(), SW_HIDE);  // the control hidden with its panel
  PumpUntilIdle();
  EXPECT_FALSE(IsWindowVisible(s->VertCover()));
  EXPECT_FALSE(s->Visible());
  ShowWindow(c().m_hControl(), SW_SHOW);
  PumpUntilIdle();
  EXPECT_TRUE(IsWindowVisible(s->VertCover()));
  EXPECT_TRUE(s->Skinned);
  // Kept to show that reskinning really makes a new window: the old handle must be dead
  // afterwards, while the same object s reports a live one.
  const HWND old = s->VertCover();
  c().SkinScrollBars(1, false);  // Reset and Attach: fresh windows, the old ones gone
  EXPECT_FALSE(IsWindow(old));
  EXPECT_TRUE(IsWindow(s->VertCover()));
  // Only a vertical bar: no horizontal cover and no size box shown.
  c().ColumnWidth(3, 20);
  // Now the columns take 120 + 120 + 20 + 20 = 280 pixels and fit into the control, so the
  // horizontal bar goes away. The 30 rows still need the vertical one.
  c().ColumnWidth(2, 20);
  c().Resize();
  PumpUntilIdle();
  EXPECT_TRUE(IsWindowVisible(s->VertCover()));
  EXPECT_FALSE(IsWindowVisible(s->HorzCover()));
  EXPECT_FALSE(IsWindowVisible(s->SizeGrip()));
  c().UnSkinScrollBars();
  EXPECT_FALSE(c().SkinScrollbars());
}

// ---------------------------------------------------------------- check boxes

// Where the 16 x 16 picture shows inside a row (magenta pixels are transparent); false when
// nowhere.
bool ShowsCheckImage(const Pixels& shot, RECT row, const Pixels& image) {
  // Tries every offset in the row until the picture fits exactly, so the test need not know where
  // the list places its check boxes. The picture may reach two pixels below the row: in a row 18
  // high, offsets 0 to 4 are tried. The left edge is held at 0 because a list scrolled sideways
  // reports a negative one.
  for (int oy = row.top; oy + 16 <= row.bottom + 2 && oy + 16 <= shot.height; ++oy)
    for (int ox = std::max(0L, row.left); ox < row.left + 40; ++ox) {
      // Becomes false at the first differing pixel and thereby ends both inner loops, which keeps
      // the search over all offsets cheap.
      bool all = true;
      for (int y = 0; y < 16 && all; ++y)
        for (int x = 0; x < 16 && all; ++x) {
          const COLORREF want = image.at(x, y);
          if (want != RGB(255, 0, 255) && shot.at(ox + x, oy + y) != want) all = false;
        }
      if (all) return true;
    }
  return false;
}

TEST_F(SkinnedList, CheckBoxesShowTheSkinsPicturesAfterScrolling) {
  for (int style = 0; style < kSkinStyleCount; ++style) {
    SCOPED_TRACE(std::string("style ") + std::to_string(style));
    ASSERT_TRUE(c().SkinCheckBox(style, false));
    // Still 3 on every turn, so a new style replaces the pictures of the last one and does not add
    // to them.
    EXPECT_EQ(ImageList_GetImageCount(c().m_hImlState()), 3);
    // Moves the top row away from 0, so that a picture drawn for the wrong row after scrolling
    // would be noticed. Row top + 1 is then checked and top + 2 left unchecked for comparison.
    SendMessageW(list(), LVM_SCROLL, 0, 60);
    const int top = c().ItemTopIndex();
    c().Checked(top + 1, true);
    c().ListRefresh(false);
    PumpUntilIdle();
    const Pixels shot = CaptureClient(list());
    RECT checked{}, unchecked{};
    // LVM_GETITEMRECT reads from left which part of the item is wanted before it fills in the
    // rectangle, so this has to be set before each call.
    checked.left = unchecked.left = LVIR_BOUNDS;
    SendMessageW(list(), LVM_GETITEMRECT, top + 1, reinterpret_cast<LPARAM>(&checked));
    SendMessageW(list(), LVM_GETITEMRECT, top + 2, reinterpret_cast<LPARAM>(&unchecked));
    EXPECT_TRUE(ShowsCheckImage(shot, checked, Skin(SkinResource(style, L"CHECKED"))));
    EXPECT_TRUE(ShowsCheckImage(shot, unchecked, Skin(SkinResource(style, L"UNCHECKED"))));
    // The reverse check: without it, a search that finds any picture anywhere would pass too.
    EXPECT_FALSE(ShowsCheckImage(shot, unchecked, Skin(SkinResource(style, L"CHECKED"))));
    // Unchecks the row and scrolls back by more than the 60 pixels, so the next style begins at
    // the top with no row checked.
    c().Checked(top + 1, false);
    SendMessageW(list(), LVM_SCROLL, 0, -200);
  }
  EXPECT_TRUE(errors_.empty());
}

TEST_F(SkinnedList, ThemeColoursTintTheCheckBoxes) {
  c().ThemeColor(0x9C541F);
  // Colour and luminance are set before the check boxes are skinned with the theme flag, so that
  // the tinting can use them. Setting 1 stands for the factor 0.4.
  c().ThemeLuminence(1);
  ASSERT_TRUE(c().SkinCheckBox(0, true));
  EXPECT_EQ(ImageList_GetImageCount(c().m_hImlState()), 3);
  c().Checked(0, true);
  c().ListRefresh(false);
  PumpUntilIdle();
  const Pixels shot = CaptureClient(list());
  RECT row{};
  row.left = LVIR_BOUNDS;
  SendMessageW(list(), LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&row));
  EXPECT_FALSE(ShowsCheckImage(shot, row, Skin(L"CLASSIC-CHECKED")));  // tinted, not as stored
  // The tinted tick: blue dominates (the theme colour's hue).
  int blue = 0;
  for (int y = row.top; y < row.bottom; ++y)
    for (int x = 0; x < 30; ++x) {
      const COLORREF p = shot.at(x, y);
      // Grey and white have equal channels and do not count. The theme colour 0x9C541F has blue
      // 156 and red 31, a difference of 125, so even a weaker tint of it passes the limit of 30.
      if (GetBValue(p) > GetRValue(p) + 30) ++blue;
    }
  EXPECT_GT(blue, 3);
}

// ---------------------------------------------------------------- bad input

TEST_F(SkinnedList, BadSkinsAreRefusedAndTheListKeepsWorking) {
  // No skin has style 9. The skin object exists all the same, but it stays inactive.
  c().SkinHeaders(9, kHeaderFore, kHeaderHot, kHeaderPressed, false);
  ASSERT_TRUE(c().SkinHeader());
  EXPECT_FALSE(c().SkinHeader()->Active());  // the header paints itself
  c().SkinScrollBars(5, false);  // no XP scroll bars
  EXPECT_EQ(c().SkinScrollbars()->VertCover(), nullptr);
  EXPECT_FALSE(c().SkinCheckBox(7, false));
  EXPECT_EQ(ImageList_GetImageCount(c().m_hImlState()), 0);  // empty, not shifted
  c().CheckBoxSkinStyle(3);  // a good style afterwards works again
  EXPECT_EQ(ImageList_GetImageCount(c().m_hImlState()), 3);
  // Only the routine names are compared, not the error codes. Each of the three refused calls must
  // appear exactly once and in call order, so the good style set afterwards must not have added an
  // entry.
  const std::vector<std::wstring> routines = [&] {
    std::vector<std::wstring> r;
    for (const auto& e : errors_) r.push_back(e.first);
    return r;
  }();
  EXPECT_EQ(routines, (std::vector<std::wstring>{L"SkinHeaders", L"SkinScrollBars", L"SkinCheckBox"}));
  // The list still shows and scrolls its rows.
  SendMessageW(list(), LVM_SCROLL, 0, 60);
  PumpUntilIdle();
  EXPECT_GT(c().ItemTopIndex(), 0);
  wchar_t text[16]{};
  LVITEMW it{};
  it.pszText = text;
  it.cchTextMax = 16;
  // The row goes in wParam, and the zeroed structure asks for sub-item 0. The answer comes through
  // the list window itself and not through the control's own accessors.
  SendMessageW(list(), LVM_GETITEMTEXTW, 5, reinterpret_cast<LPARAM>(&it));
  EXPECT_STREQ(text, L"r5");
}

// ---------------------------------------------------------------- rows

TEST_F(SkinnedList, SelectedRowUnderTheBarAndGhostedRowColours) {
  c().ThemeColor(0x9C541F);
  c().AlphaThemeBackClr(true);
  c().AlphaBarActive(true);
  ASSERT_TRUE(c().AlphaBarActive());
  // Row 3 is ghosted and row 4 left normal, so one capture holds both text colours for the
  // comparison at the end.
  c().ItemGhosted(3, true);
  PumpUntilIdle();
  const RECT row1 = Cell(1, 0);
  MouseTo(ScreenOf(list(), {row1.left + 60, (row1.top + row1.bottom) / 2}));
  MouseButton(true);
  MouseButton(false);
  PumpUntilIdle();
  EXPECT_FALSE(c().ItemSelected(1));  // the bar is the only highlight
  const Pixels shot = CaptureClient(list());
  // Over column 0 the bar is blended at AlphaBarTransparency (130) over the white row.
  const clsStoreDc* bar = c().SelectorBarStore();
  ASSERT_TRUE(bar);
  // The centre pixel of the bar picture is the source colour for the blend, so the expected value
  // follows the picture and is not a fixed number.
  const COLORREF under = GetPixel(bar->hdc(), bar->Width() / 2, bar->Height() / 2);
  // Plain alpha blending with weight 130 of 255. Over white, a source value of 100 gives (100 *
  // 130 + 255 * 125) / 255 = 175. The checks below allow a difference of 3 for rounding.
  auto blend = [](int src, int dst) { return (src * 130 + dst * (255 - 130)) / 255; };
  const COLORREF got = shot.at(row1.left + 100, (row1.top + row1.bottom) / 2 + 1);
  EXPECT_LE(std::abs(GetRValue(got) - blend(GetRValue(under), 255)), 3) << std::hex << got << " " << under;
  EXPECT_LE(std::abs(GetBValue(got) - blend(GetBValue(under), 255)), 3);
  // The row's own background while it is drawn selected and focused: the theme tint.
  NMLVCUSTOMDRAW cd{};
  // The draw notification is built by hand and sent to the control. SendMessage returns after the
  // handler is done, so the colour it chose can be read from cd straight away.
  cd.nmcd.hdr.hwndFrom = list();
  cd.nmcd.hdr.code = NM_CUSTOMDRAW;
  cd.nmcd.dwDrawStage = CDDS_ITEMPREPAINT;
  cd.nmcd.dwItemSpec = 2;
  cd.nmcd.uItemState = CDIS_SELECTED | CDIS_FOCUS;
  // The row must really be selected before the message goes out, because the check after it shows
  // that the handler drops the selection.
  c().ItemSelected(2, true);
  SendMessageW(c().m_hControl(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&cd));
  EXPECT_EQ(cd.clrTextBk, static_cast<COLORREF>(ucHyperListNG::BlendColor(0x9C541F, 190)));
  EXPECT_FALSE(c().ItemSelected(2));
  // Counts exact matches in column 1, using the capture taken before row 2 was selected by hand.
  // Exact colours are enough here, as the inner pixels of the strokes carry the pure text colour.
  auto textPixels = [&](int row, COLORREF colour) {
    const RECT r = Cell(row, 1);
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) n += shot.at(x, y) == colour;
    return n;
  };
  const COLORREF grey = GetSysColor(COLOR_GRAYTEXT), black = RGB(0, 0, 0);
  EXPECT_GT(textPixels(3, grey), 5) << "ghosted";
  EXPECT_EQ(textPixels(3, black), 0);
  EXPECT_GT(textPixels(4, black), 5);
  EXPECT_EQ(textPixels(4, grey), 0);
}

TEST_F(SkinnedList, RowBandsAndHeaderColours) {
  c().RowDecoration(0, 0xE0E0E0, 0xC0FFC0, false, 0);
  c().ListMode(0);
  c().ClearList();
  for (int i = 0; i < 5; ++i) c().ItemAdd(i, L"", L"x" + std::to_wstring(i), 0, 0);
  c().FlushItemCount();
  c().ListRefresh(true);
  PumpUntilIdle();
  const Pixels shot = CaptureClient(list());
  // Even rows take the second colour passed to RowDecoration and odd rows the first, so row 0 is
  // 0xC0FFC0 and row 1 is 0xE0E0E0. Column 2 has no text in these rows, which leaves a plain
  // background near its right edge.
  for (int row = 0; row < 5; ++row) {
    const RECT r = Cell(row, 2);
    EXPECT_EQ(shot.at(r.right - 3, r.top + 2), row % 2 ? RGB(0xE0, 0xE0, 0xE0) : RGB(0xC0, 0xFF, 0xC0)) << row;
  }
}

// ---------------------------------------------------------------- editing

void DoubleClick(POINT screen) {
  MouseTo(screen);
  // Both clicks go out in a single SendInput call, so no other input can come between them and
  // they stay well within the double-click time.
  INPUT in[4] = {};
  for (auto& i : in) i.type = INPUT_MOUSE;
  in[0].mi.dwFlags = in[2].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
  in[1].mi.dwFlags = in[3].mi.dwFlags = MOUSEEVENTF_LEFTUP;
  SendInput(4, in, sizeof(INPUT));
  PumpUntilIdle();
}

TEST_F(SkinnedList, EditingACellStoresOnEnterAndEscape) {
  c().LabelEdit(true);
  c().SubItemsEdit(true);
  // In mode 2 the control stores the cell text itself and raises no event. In mode 1 the text
  // comes from eHIndirect and the result is handed to eHLabelChange. Escape in mode 1 still raises
  // that event, carrying the old text r2.2.
  struct Case {
    int32_t mode;
    const wchar_t* typed;
    WORD endKey;
    const wchar_t* stored;
  } cases[] = {{2, L"xyz", VK_RETURN, L"xyz"}, {2, L"", VK_ESCAPE, L"r2.2"}, {1, L"new", VK_RETURN, L"new"},
               {1, L"", VK_ESCAPE, L"r2.2"}};
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string("mode ") + std::to_string(k.mode) + (k.endKey == VK_RETURN ? " enter" : " escape"));
    std::vector<std::wstring> events;
    c().ListMode(k.mode);
    // Supplies the same texts AddRows stores: row 2, sub-item 2 gives r2.2 and sub-item 0 gives
    // r2. Both modes can therefore share the expected strings.
    c().eHIndirect = [](int32_t row, int32_t sub, uint32_t, std::wstring& text, int32_t&) {
      text = L"r" + std::to_wstring(row) + (sub ? L"." + std::to_wstring(sub) : L"");
    };
    c().eHLabelChange = [&](int32_t row, int32_t sub, const std::wstring& text) {
      events.push_back(std::to_wstring(row) + L"/" + std::to_wstring(sub) + L"=" + text);
    };
    // An earlier case stored xyz in this cell, so the original text is put back for the escape
    // case.
    if (k.mode == 2) c().SubItemText(2, 2, L"r2.2");
    c().ListRefresh(false);
    PumpUntilIdle();
    const RECT cell = Cell(2, 2);
    DoubleClick(ScreenOf(list(), {cell.left + 20, (cell.top + cell.bottom) / 2}));
    ASSERT_TRUE(IsWindowVisible(c().EditHwnd()));
    RECT edit{};
    GetWindowRect(c().EditHwnd(), &edit);
    // A RECT is passed as two points, which moves both corners from screen to list coordinates in
    // one call.
    MapWindowPoints(nullptr, list(), reinterpret_cast<POINT*>(&edit), 2);
    // The edit box sticks out of the cell by one pixel on the left and on the right: a cell from
    // 240 to 360 gets an edit box from 239 to 361, 122 wide. Top and height match the cell.
    EXPECT_EQ(edit.left, cell.left - 1);
    EXPECT_EQ(edit.top, cell.top);
    EXPECT_EQ(edit.right - edit.left, cell.right - cell.left + 2);
    EXPECT_EQ(edit.bottom - edit.top, cell.bottom - cell.top);
    testing::TypeText(k.typed);
    PressKey(k.endKey);
    EXPECT_FALSE(IsWindowVisible(c().EditHwnd()));
    if (k.mode == 2) {
      EXPECT_EQ(c().SubItemText(2, 2), k.stored);
      EXPECT_TRUE(events.empty());
    } else {
      EXPECT_EQ(events, (std::vector<std::wstring>{std::wstring(L"2/2=") + k.stored}));
    }
    // The handler refers to this turn's events vector, which is about to go out of scope, so it
    // must be detached first.
    c().eHLabelChange = nullptr;
  }
}

// Clearing the list while a cell is being edited has to close the edit box and drop the typed
// text. The rows added afterwards are numbered from 0 again, so text saved too late would show up
// in row 1.
TEST_F(SkinnedList, EditEndedByClearingTheListStoresNothing) {
  c().LabelEdit(true);
  c().SubItemsEdit(true);
  const RECT cell = Cell(1, 3);
  DoubleClick(ScreenOf(list(), {cell.left + 20, (cell.top + cell.bottom) / 2}));
  ASSERT_TRUE(IsWindowVisible(c().EditHwnd()));
  testing::TypeText(L"lost");
  c().ClearList();
  EXPECT_FALSE(IsWindowVisible(c().EditHwnd()));
  EXPECT_FALSE(c().EditActive());
  AddRows(3);
  EXPECT_EQ(c().SubItemText(1, 3), L"r1.3");
}

// ---------------------------------------------------------------- drag and drop

// The hand during a drag: each tick of a thread timer moves the mouse one step toward the
// target, then releases the button (the drag loop dispatches the ticks).
struct Hand {
  // Static because the timer callback has no argument for them. Each test fills path with screen
  // points and resets next to 0 before it starts the timer.
  static inline std::vector<POINT> path;
  static inline size_t next = 0;
  static void CALLBACK Step(HWND, UINT, UINT_PTR id, DWORD) {
    INPUT in{};
    in.type = INPUT_MOUSE;
    if (next < path.size()) {
      // Absolute mouse input runs from 0 to 65535 across the screen, hence the scaling. On a
      // screen 1024 wide, x = 1023 becomes 65535 and x = 0 stays 0.
      in.mi.dx = MulDiv(path[next].x, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
      in.mi.dy = MulDiv(path[next].y, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
      in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
      ++next;
    } else {
      // The path is used up: the timer ends itself and the button is released, which the drag loop
      // takes as the drop.
      KillTimer(nullptr, id);
      in.mi.dwFlags = MOUSEEVENTF_LEFTUP;
    }
    SendInput(1, &in, sizeof(INPUT));
  }
};

TEST_F(SkinnedList, DraggingRowTwoBelowRowFiveWithTheMouse) {
  c().SkinCheckBox(5, false);
  c().InitImlSmall();
  c().Checked(2, true);
  PumpUntilIdle();
  const RECT from = Cell(2, 1), to = Cell(5, 1);
  const POINT start = ScreenOf(list(), {from.left + 30, (from.top + from.bottom) / 2});
  // The button is really pressed before the notification is sent, because the drag lasts as long
  // as the button is held and ends when Hand releases it.
  MouseTo(start);
  MouseButton(true);
  Hand::path.clear();
  Hand::next = 0;
  for (int step = 1; step <= 6; ++step)
    Hand::path.push_back(ScreenOf(list(), {from.left + 30, from.top + (to.top - from.top) * step / 6 + 6}));
  // Started before the notification, since that call does not return until the drag is over and
  // the ticks are what bring it to an end. The path covers three rows in six half-row steps and
  // ends 6 pixels below the top of row 5.
  SetTimer(nullptr, 0, 60, Hand::Step);
  // The list reports the drag of the pressed row as it does once the mouse moves away.
  NMLISTVIEW nm{};
  nm.hdr.hwndFrom = list();
  nm.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(list()));
  nm.hdr.code = LVN_BEGINDRAG;
  nm.iItem = 2;
  SendMessageW(c().m_hControl(), WM_NOTIFY, nm.hdr.idFrom, reinterpret_cast<LPARAM>(&nm));
  PumpUntilIdle();
  std::vector<std::wstring> names;
  for (int i = 0; i < 7; ++i) names.push_back(c().ItemText(i));
  // r2 is taken out and put back at index 5. The rows r3 to r5 each move up by one, and r6 keeps
  // its place.
  EXPECT_EQ(names, (std::vector<std::wstring>{L"r0", L"r1", L"r3", L"r4", L"r5", L"r2", L"r6"}));
  EXPECT_EQ(c().SubItemText(5, 3), L"r2.3");
  EXPECT_TRUE(c().IsItemChecked(5));  // the check mark went with its row
  EXPECT_FALSE(c().IsItemChecked(2));
  for (int i = 0; i < 7; ++i) EXPECT_FALSE(c().ItemGhosted(i)) << "drop mark cleared at " << i;
  EXPECT_TRUE(c().ItemFocused(5));
  EXPECT_FALSE(c().Dragging());
}

// With a sort active, the row shown and the row stored are two different numbers. The list shows
// r9, r8, r7, r6, r5 first, so shown row 4 is data row 5.
TEST_F(SkinnedList, DraggingInASortedListMovesTheDataRow) {
  c().ItemsSorted(true);
  ASSERT_TRUE(c().Sort_Control(2, 0));  // descending by text: r9, r8, ... shown first
  PumpUntilIdle();
  const std::wstring dragged = c().ItemText(1);
  // Has to be read before the drag, because the drop puts the list back into store order and the
  // mapping is lost.
  const int32_t dataTarget = c().Model().DataRow(4);
  c().ToggleItemCheck(c().Model().DataRow(1));
  const RECT from = Cell(1, 1), to = Cell(4, 1);
  MouseTo(ScreenOf(list(), {from.left + 30, (from.top + from.bottom) / 2}));
  MouseButton(true);
  // A single point over the target row is enough; the tick after it releases the button.
  Hand::path = {ScreenOf(list(), {from.left + 30, (to.top + to.bottom) / 2})};
  Hand::next = 0;
  SetTimer(nullptr, 0, 60, Hand::Step);
  NMLISTVIEW nm{};
  nm.hdr.hwndFrom = list();
  nm.hdr.code = LVN_BEGINDRAG;
  nm.iItem = 1;
  SendMessageW(c().m_hControl(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&nm));
  PumpUntilIdle();
  // The dragged data row now sits at the target's data row, with its check mark; the list
  // shows store order.
  EXPECT_EQ(c().ItemText(dataTarget), dragged);
  EXPECT_TRUE(c().IsItemChecked(dataTarget));
  for (int32_t i = 0; i < c().count(); ++i) EXPECT_EQ(c().Model().DataRow(i), i);
}

TEST_F(SkinnedList, CancelledOrOutsideDragsMoveNothing) {
  struct Case {
    const char* name;
    bool outside;
    HRESULT decision;
  } cases[] = {{"escape over a row", false, DRAGDROP_S_CANCEL}, {"dropped outside the list", true, DRAGDROP_S_DROP}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    const RECT to = Cell(5, 0);
    // The outside point 650,480 lies on the form, but well beyond the control, which ends at
    // 440,240.
    const POINT at = k.outside ? ScreenOf(Form(), {650, 480}) : ScreenOf(list(), {to.left + 30, (to.top + to.bottom) / 2});
    int calls = 0;
    // Takes the place of the mouse button in deciding how the drag goes on. The first three calls
    // return S_OK and keep it running with the cursor on the chosen point, and the fourth returns
    // the case's decision. The button is never pressed in this test.
    c().RowDragPolicy([&](BOOL, DWORD) -> HRESULT {
      SetCursorPos(at.x, at.y);
      return ++calls < 4 ? S_OK : k.decision;
    });
    NMLISTVIEW nm{};
    nm.hdr.hwndFrom = list();
    nm.hdr.code = LVN_BEGINDRAG;
    nm.iItem = 2;
    SendMessageW(c().m_hControl(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&nm));
    PumpUntilIdle();
    // The policy refers to variables of this turn, so it must be removed before they go out of
    // scope.
    c().RowDragPolicy(nullptr);
    EXPECT_GE(calls, 4);
    for (int i = 0; i < 7; ++i) {
      EXPECT_EQ(c().ItemText(i), L"r" + std::to_wstring(i));
      EXPECT_FALSE(c().ItemGhosted(i));
    }
  }
}

TEST_F(SkinnedList, DropTargetTakesOnlyOurOwnRows) {
  // The drag text in both formats, exactly.
  c().ItemIcon(1, 3);
  // The icon index 3 set before becomes the first line of the drag text, followed by the texts of
  // the four columns. Lines are separated by CR LF, but the last one ends with a bare CR.
  c().ItemText(1, L"a");
  c().SubItemText(1, 1, L"b");
  c().SubItemText(1, 2, L"c");
  c().SubItemText(1, 3, L"d");
  PumpUntilIdle();
  const std::wstring text = DragTextOf(c(), 1);
  EXPECT_EQ(text, L"3\r\na\r\nb\r\nc\r\nd\r");
  std::unique_ptr<IDataObject, ComRelease> data(MakeTextDataObject(text));
  for (CLIPFORMAT format : {CLIPFORMAT(CF_UNICODETEXT), CLIPFORMAT(CF_TEXT)}) {
    FORMATETC f{format, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    STGMEDIUM m{};
    ASSERT_EQ(data->GetData(&f, &m), S_OK);
    // The block is read as a string up to its terminator, so the data object has to supply a
    // terminating zero in both formats.
    const void* p = GlobalLock(m.hGlobal);
    if (format == CF_UNICODETEXT) {
      EXPECT_EQ(std::wstring(static_cast<const wchar_t*>(p)), text);
    } else {
      EXPECT_EQ(std::string(static_cast<const char*>(p)), "3\r\na\r\nb\r\nc\r\nd\r");
    }
    // Unlocked first, because ReleaseStgMedium then frees the memory block.
    GlobalUnlock(m.hGlobal);
    ReleaseStgMedium(&m);
  }
  // A foreign data object with CR LF text is refused and moves nothing; leaving clears the mark.
  RowDropTarget* target = new RowDropTarget(c());
  // The target is reference counted, so the holder gives up its reference through Release and does
  // not delete the object.
  std::unique_ptr<RowDropTarget, ComRelease> hold(target);
  const RECT row4 = Cell(4, 0);  // over the label: the list's hit test finds rows there
  const POINT over = ScreenOf(list(), {row4.left + 30, (row4.top + row4.bottom) / 2});
  SetCursorPos(over.x, over.y);
  // effect carries the allowed operations in and the chosen one out, so it has to be filled again
  // before each call.
  DWORD effect = DROPEFFECT_MOVE | DROPEFFECT_COPY;
  target->DragEnter(data.get(), MK_LBUTTON, {over.x, over.y}, &effect);
  EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_NONE));
  effect = DROPEFFECT_MOVE;
  target->Drop(data.get(), 0, {over.x, over.y}, &effect);
  EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_NONE));
  EXPECT_EQ(c().ItemText(1), L"a");
  // Our own drag: the mark follows the cursor and is cleared on leave.
  target->ownData = data.get();
  // The same data object was refused a moment ago. What makes the drag the list's own is ownData
  // pointing to it, together with the source row and the text, and not the contents alone.
  target->sourceRow = 1;
  target->dragText = text;
  c().SetCurrentRow(1);
  effect = DROPEFFECT_MOVE | DROPEFFECT_COPY;
  target->DragEnter(data.get(), MK_LBUTTON, {over.x, over.y}, &effect);
  EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_MOVE));
  EXPECT_TRUE(c().ItemGhosted(4));
  target->DragLeave();
  EXPECT_FALSE(c().ItemGhosted(4));
  // Rows removed mid-drag: the dragged row is no longer there, nothing moves.
  c().ItemRemove(1);
  effect = DROPEFFECT_MOVE;
  // The text noted when the drag began no longer matches what is stored at row 1, so the drop must
  // be refused even though the data object is still our own.
  target->DragEnter(data.get(), MK_LBUTTON, {over.x, over.y}, &effect);
  target->Drop(data.get(), 0, {over.x, over.y}, &effect);
  EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_NONE));
  EXPECT_EQ(c().ItemText(1), L"r29");  // the store put its last row in the removed one's place
  EXPECT_EQ(c().ItemText(3), L"r3");
  EXPECT_EQ(c().count(), 29);
}

// ---------------------------------------------------------------- themed header

TEST_F(SkinnedList, ThemedHeaderCoverFollowsTheHeaderAndItsStates) {
  // This test replaces no drawing of known colour, so it compares the cover's paint state numbers
  // (0 normal, 2 hot, 1 pressed) and checks that the pixels differ between states.
  ASSERT_TRUE(c().SkinXPHeader());
  clsXPHeader* xp = c().XPHeader();
  ASSERT_TRUE(xp && xp->Active());
  RECT cover{}, head{};
  GetWindowRect(xp->Cover(), &cover);
  GetWindowRect(header(), &head);
  EXPECT_EQ(cover.left, head.left);
  EXPECT_EQ(cover.top, head.top);
  EXPECT_EQ(cover.right, head.right - GetSystemMetrics(SM_CXVSCROLL));  // the list has a vertical bar
  const RECT item = HeaderItem(1);
  // Takes every seventh pixel along one line, 17 samples for an item 120 wide. The exact colours
  // depend on the theme, so only whole samples are compared with each other.
  auto itemPixels = [&] {
    PumpUntilIdle();
    const Pixels shot = CaptureClient(xp->Cover());
    std::vector<COLORREF> v;
    for (int x = item.left + 2; x < item.right - 2; x += 7) v.push_back(shot.at(x, 3));
    return v;
  };
  const auto normal = itemPixels();
  MouseTo(ScreenOf(header(), {item.left + 50, 8}));
  EXPECT_EQ(xp->PaintState(), 2);
  const auto hot = itemPixels();
  EXPECT_NE(hot, normal);
  MouseButton(true);
  EXPECT_EQ(xp->PaintState(), 1);
  EXPECT_NE(itemPixels(), hot);
  MouseButton(false);
  MouseTo(ScreenOf(list(), {200, 120}));  // waits for the header's leave notice too
  EXPECT_EQ(xp->PaintState(), 0);
  c().UnSkinXPHeader();
  EXPECT_FALSE(c().XPHeader());

  // Without a theme the header keeps painting itself: no cover, nothing subclassed.
  OpenThemeFn saved = ThemeOpener();
  // ThemeOpener hands out a reference to the function in use, so assigning to it swaps the
  // function for the whole process. Only EXPECT is used until it is restored: a failing ASSERT
  // would return early and leave the replacement in place.
  ThemeOpener() = [](HWND, const wchar_t*) -> HTHEME { return nullptr; };
  EXPECT_TRUE(c().SkinXPHeader());
  EXPECT_FALSE(c().XPHeader());
  ThemeOpener() = saved;
}

// How many pixels of an item are exactly colour, and the leftmost of them (-1 none).
struct Ink {
  int count = 0;
  int left = -1;
};
Ink InkOf(const Pixels& shot, RECT item, COLORREF colour) {
  Ink ink;
  for (int y = item.top; y < item.bottom; ++y)
    for (int x = item.left; x < item.right; ++x)
      if (shot.at(x, y) == colour) {
        ++ink.count;
        // The scan goes line by line, so a later line can hold a pixel further left; the smallest
        // x of all lines is kept.
        if (ink.left < 0 || x < ink.left) ink.left = x;
      }
  return ink;
}

TEST_F(SkinnedList, HeaderTextEffectsShadowAndRaiseTheCaption) {
  c().SkinHeaders(5, kHeaderFore, kHeaderHot, kHeaderPressed, false);
  clsSkinHeader* h = c().SkinHeader();
  ASSERT_TRUE(h && h->Active());
  const RECT item = HeaderItem(0);
  const COLORREF text = RGB(0x17, 0x3F, 0x75), grey = RGB(0x80, 0x80, 0x80), white = RGB(0xFF, 0xFF, 0xFF);
  // Sets the effect, refreshes the header and captures it. The refresh is asked for explicitly, so
  // that each capture shows the effect just set.
  auto shoot = [&](int32_t effect) {
    h->TextEffect = effect;
    h->Refresh();
    PumpUntilIdle();
    return CaptureClient(header());
  };
  const Pixels plain = shoot(0), shadowed = shoot(1), raised = shoot(2);
  const Ink plainText = InkOf(plain, item, text);
  ASSERT_GT(plainText.count, 10);
  // Only differences from the plain capture are tested, because the skin's own background may
  // already contain some grey pixels.
  for (const Pixels* shot : {&shadowed, &raised}) {
    SCOPED_TRACE(shot == &shadowed ? "shadowed" : "raised");
    // A grey copy a pixel right and down shows under the text, which keeps its shape.
    EXPECT_GT(InkOf(*shot, item, grey).count, InkOf(plain, item, grey).count + 5);
    EXPECT_EQ(InkOf(*shot, item, text).count, plainText.count);
  }
  // Raised: the text stays where it was. Shadowed: one pixel further right, so its white copy
  // shows on the left of each stroke.
  EXPECT_EQ(InkOf(raised, item, text).left, plainText.left);
  EXPECT_EQ(InkOf(shadowed, item, text).left, plainText.left + 1);
  EXPECT_GT(InkOf(shadowed, item, white).count, InkOf(plain, item, white).count + 5);
  EXPECT_EQ(InkOf(shoot(7), item, grey).count, InkOf(plain, item, grey).count) << "an unknown effect is plain";

  // Artifact: the first item's caption plain, shadowed and raised, one above the other.
  Pixels strip;
  strip.width = item.right - item.left;
  strip.height = 3 * (item.bottom - item.top);
  // Pixels are stored line by line, so appending the three captures one after another stacks them
  // in the strip. The number of pixels pushed has to equal width times height.
  for (const Pixels* shot : {&plain, &shadowed, &raised})
    for (int y = item.top; y < item.bottom; ++y)
      for (int x = item.left; x < item.right; ++x) strip.data.push_back(shot->at(x, y));
  EXPECT_TRUE(testing::SaveArtifact(strip, L"header-text-effects"));
}

TEST_F(SkinnedList, HeaderColourPropertiesReachTheSkinnedHeader) {
  c().HeaderForeColor(0x00FFFF);  // before any skin: only the control keeps it
  EXPECT_EQ(c().HeaderForeColor(), 0x00FFFF);
  c().SkinHeaders(5, kHeaderFore, kHeaderHot, kHeaderPressed, false);
  clsSkinHeader* h = c().SkinHeader();
  ASSERT_TRUE(h && h->Active());
  const RECT item = HeaderItem(0);
  auto shot = [&] {
    PumpUntilIdle();
    return CaptureClient(header());
  };
  // 0x0000FF is red here, as the low byte is the red part; the pixel check below therefore looks
  // for RGB(0xFF, 0, 0).
  c().HeaderForeColor(0x0000FF);
  c().HeaderHighLite(0x00A000);
  EXPECT_EQ(h->ForeColor, 0x0000FF);
  EXPECT_EQ(h->HighliteColor, 0x00A000);
  EXPECT_GT(InkOf(shot(), item, RGB(0xFF, 0, 0)).count, 10) << "the caption shows its new colour at once";
  MouseTo(ScreenOf(header(), {item.left + 60, 8}));
  EXPECT_GT(InkOf(shot(), item, RGB(0, 0xA0, 0)).count, 10) << "the hot caption";
  c().HeaderForeColor(static_cast<int32_t>(0x80000000 | COLOR_HIGHLIGHT));  // a system colour
  // The system colour is passed on as it was given, with its high bit, and not turned into an RGB
  // value first.
  EXPECT_EQ(h->ForeColor, static_cast<int32_t>(0x80000000 | COLOR_HIGHLIGHT));
  // The skin object is gone after this, so h must not be used any more. Setting the colour must
  // still work and change only the control's own value.
  c().UnSkinHeaders();
  c().HeaderForeColor(0x00FF00);
  EXPECT_EQ(c().SkinHeader(), nullptr);
  EXPECT_EQ(c().HeaderForeColor(), 0x00FF00);
}

TEST_F(SkinnedList, CellFontKeepsItsCharacterSet) {
  c().ListMode(0);
  c().ClearList();
  c().ItemAdd(0, L"", L"\x0416\x0438\x0440", 0, 0);
  auto cyrillic = std::make_shared<CellFont>(CellFont{L"Tahoma", 10});
  // The character set is what is being tested: it has to travel from the cell's font object into
  // the font the control creates.
  cyrillic->charset = RUSSIAN_CHARSET;
  c().Model().RowObject(0)->Font = cyrillic;
  c().UseCellFont(true);
  c().CustomDraw(true);
  c().FlushItemCount();
  // The cell's custom draw as the list sends it, into a DC of our own.
  HDC dc = CreateCompatibleDC(nullptr);
  NMLVCUSTOMDRAW cd{};
  cd.nmcd.hdr.hwndFrom = list();
  cd.nmcd.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(list()));
  cd.nmcd.hdr.code = NM_CUSTOMDRAW;
  // The stage for a single cell, here sub-item 0 of row 0. The handler is expected to select the
  // cell's font into the given DC and leave it there, which is why the DC can be examined after
  // the call.
  cd.nmcd.dwDrawStage = CDDS_ITEMPREPAINT | CDDS_SUBITEM;
  cd.nmcd.hdc = dc;
  cd.nmcd.dwItemSpec = 0;
  SendMessageW(c().m_hControl(), WM_NOTIFY, cd.nmcd.hdr.idFrom, reinterpret_cast<LPARAM>(&cd));
  LOGFONTW lf{};
  ASSERT_TRUE(GetObjectW(GetCurrentObject(dc, OBJ_FONT), sizeof(lf), &lf));
  EXPECT_EQ(lf.lfCharSet, RUSSIAN_CHARSET);
  wchar_t face[LF_FACESIZE]{};
  // The LOGFONT above shows only what was asked for. The font mapper may choose something else, so
  // the face and character set really in use are asked from the DC as well.
  GetTextFaceW(dc, LF_FACESIZE, face);
  EXPECT_STREQ(face, L"Tahoma");
  EXPECT_EQ(GetTextCharset(dc), RUSSIAN_CHARSET);  // the font the DC really uses covers it
  DeleteDC(dc);
}

TEST_F(SkinnedList, ScrollBarSkinTakesTheThemeColourChoiceItIsGiven) {
  // The member's own argument decides whether the bars are tinted; the control's
  // UseThemeColors property stays as it was.
  c().ThemeColor(0x9C541F);
  // In both cases the property and the argument disagree, so a mix-up of the two would fail either
  // way.
  struct Case {
    bool property, argument;
  } cases[] = {{true, false}, {false, true}};
  std::vector<Pixels> covers;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.argument ? "tinted" : "as stored");
    c().UseThemeColors(k.property);
    c().SkinScrollBars(0, k.argument);
    clsSkinScrollbars* s = c().SkinScrollbars();
    ASSERT_TRUE(s && s->VertCover());
    EXPECT_EQ(s->UseThemeColors, k.argument);
    EXPECT_EQ(c().UseThemeColors(), k.property);
    PumpUntilIdle();
    covers.push_back(CaptureClient(s->VertCover()));
  }
  const Pixels down = Skin(SkinResource(0, L"VTSCDN"));
  const Pixels& plain = covers[0];
  const Pixels& tinted = covers[1];
  // The loop below uses one index for both captures, so their sizes have to agree first.
  ASSERT_EQ(plain.data.size(), tinted.data.size());
  EXPECT_EQ(plain.at(3, plain.height - 14), down.at(2, 3)) << "untinted: the skin as stored";
  int changed = 0;
  for (size_t i = 0; i < plain.data.size(); ++i) changed += plain.data[i] != tinted.data[i];
  EXPECT_GT(changed, 20) << "tinted: the theme colour changes the bars";
  EXPECT_TRUE(errors_.empty());
}

// ---------------------------------------------------------------- contact sheet

TEST_F(SkinnedList, ContactSheetOfAllSixSkins) {
  // Puts one capture of the control per skin into a sheet of three by two tiles and saves it for
  // viewing. The only check is that saving works; the pixels are not judged here.
  c().ThemeColor(0x9C541F);
  c().AlphaThemeBackClr(true);
  c().AlphaBarActive(true);
  c().ItemGhosted(3, true);
  c().Checked(0, true);
  c().Checked(2, true);
  RECT rc{};
  GetWindowRect(c().m_hControl(), &rc);
  // The rectangle is turned into form coordinates because the captures below are taken from the
  // form, which also includes the scroll bar covers.
  MapWindowPoints(nullptr, Form(), reinterpret_cast<POINT*>(&rc), 2);
  const int tw = rc.right - rc.left, th = rc.bottom - rc.top;
  Pixels sheet;
  // At 420 x 220 per control the sheet is 1260 x 440. Its six tiles match the six skins; a further
  // style would need another row, or the copy below would write past the end of the data.
  sheet.width = tw * 3;
  sheet.height = th * 2;
  sheet.data.assign(static_cast<size_t>(sheet.width) * sheet.height, RGB(255, 255, 255));
  for (int style = 0; style < kSkinStyleCount; ++style) {
    c().SkinHeaders(style, kHeaderFore, kHeaderHot, kHeaderPressed, false);
    c().SkinCheckBox(style, false);
    // There are fewer scroll bar skins than header skins. For a style without one the bars are
    // unskinned, or the tile would still show those of the style before.
    if (style < kScrollSkinStyleCount) {
      c().SkinScrollBars(style, false);
    } else {
      c().UnSkinScrollBars();
    }
    const RECT cell = Cell(1, 1);
    MouseTo(ScreenOf(list(), {cell.left + 30, (cell.top + cell.bottom) / 2}));
    MouseButton(true);
    MouseButton(false);
    c().ListRefresh(false);
    PumpUntilIdle();
    const Pixels shot = CaptureClient(Form());
    // Tiles fill from left to right, then down. Style 4 goes to column 1 of row 1, so its upper
    // left corner is at 420,220.
    const int ox = (style % 3) * tw, oy = (style / 3) * th;
    for (int y = 0; y < th; ++y)
      for (int x = 0; x < tw; ++x) sheet.data[static_cast<size_t>(oy + y) * sheet.width + ox + x] = shot.at(rc.left + x, rc.top + y);
  }
  EXPECT_TRUE(testing::SaveArtifact(sheet, L"list-skins"));
}

}  // namespace
}  // namespace delmo::controls
