/*
 * Hides a list's real scroll bars under skinned cover windows. Attach loads nine pictures into
 * parts_, hooks the list and creates three covers: vertical, horizontal and the corner where both
 * meet. The real bars go on doing the scrolling; WndProc watches the list's messages, DrawBar
 * reads the thumb position with GetScrollBarInfo and a Compose function draws the matching picture
 * onto the cover. PositionPartWindows has to place the covers before DrawBar paints them. Skinned
 * gates the painting and visible_ gates showing the covers.
 */
#include "controls/listview/skin/skin_scrollbars.h"

#include <cmath>

#include "controls/listview/skin/skin_names.h"

namespace delmo::controls {
namespace {

constexpr UINT kListMessages[] = {WM_ERASEBKGND, WM_PAINT, WM_STYLECHANGED, WM_WINDOWPOSCHANGED,
                                  WM_VSCROLL, WM_HSCROLL, WM_SIZE};
// Load order of the nine parts.
constexpr const wchar_t* kPartNames[] = {L"HZSCLFT", L"HZSCRT", L"HZSCTB", L"HZSCTY", L"VTSCDN",
                                         L"VTBTUP", L"VTBTTB", L"VTSCTY", L"HZSCSZ"};
constexpr int kCap = 4;

// Arrows and thumbs hold two frames side by side, normal then pressed, so a source x of one frame
// width selects the pressed look.
int Frame(const clsStoreDc& s) { return static_cast<int>(std::lrint(s.Width() / 2.0)); }

// Created hidden and with no size; PositionPartWindows places it. SS_OWNERDRAW keeps the control
// from painting itself, and a Static without SS_NOTIFY is transparent to hit tests, so clicks
// reach the real bar below.
HWND MakeCover(HWND container) {
  const DWORD ex = container == GetDesktopWindow() ? WS_EX_TOOLWINDOW : 0;
  return CreateWindowExW(ex, L"Static", L"", WS_CHILD | SS_OWNERDRAW, 0, 0, 0, 0, container, nullptr,
                         GetModuleHandleW(nullptr), nullptr);
}

void Show(HWND h, bool show) {
  if (h) ShowWindow(h, show ? SW_SHOWNORMAL : SW_HIDE);
}

// The bar composed off-screen, then one blit to the cover.
template <class Compose>
void PaintCover(HWND cover, int w, int h, Compose&& compose) {
  BitmapDc mem(w, h);
  if (!cover || !mem) return;
  compose(mem.dc());
  HDC dc = GetDC(cover);
  BitBlt(dc, 0, 0, w, h, mem.dc(), 0, 0, SRCCOPY);
  ReleaseDC(cover, dc);
}

}  // namespace

// Serves both directions, since SB_LINELEFT and SB_LINERIGHT have the same values as SB_LINEUP and
// SB_LINEDOWN. Paging, end of scroll and -1 give nothing pressed.
PressedParts PressedFor(int32_t code) {
  switch (code) {
    case SB_LINEUP:
      return {1, 0, 0};
    case SB_LINEDOWN:
      return {0, 1, 0};
    case SB_THUMBTRACK:
      return {0, 0, 1};
    default:
      return {};
  }
}

void ComposeVertBar(HDC dc, const ScrollSkinParts& p, int, int barH, int thumbTop,
                    int thumbBottom, PressedParts pressed, const ScrollMetrics& m) {
  const clsRender r;
  const int vertFrame = Frame(p.downArrow);
  r.Stretch(dc, 0, 0, m.cxVScroll, barH, p.vertTrack.hdc(), 0, 0, p.vertTrack.Width(), p.vertTrack.Height());
  const int upFrame = Frame(p.upArrow), upH = p.upArrow.Height();
  r.Stretch(dc, 0, 0, m.cxVScroll, m.cyVScroll, p.upArrow.hdc(), vertFrame * pressed.first, 0, upFrame, upH);
  // The down arrow is cut with the up arrow's frame size.
  r.Stretch(dc, 0, barH - m.cyVScroll, m.cxVScroll, m.cyVScroll, p.downArrow.hdc(),
            vertFrame * pressed.second, 0, upFrame, upH);
  const int f = Frame(p.vertThumb), h = p.vertThumb.Height(), sx = f * pressed.thumb;
  const int len = thumbBottom - thumbTop;
  // A thumb longer than its picture is drawn in three slices so the 4-pixel ends keep their shape:
  // length 50 from a picture 20 high stretches source rows 4 to 15 over the middle 42. A shorter
  // one is squeezed whole, and length 0 draws none.
  if (len > h) {
    r.Stretch(dc, 0, thumbTop, m.cxVScroll + 1, kCap, p.vertThumb.hdc(), sx, 0, f, kCap);
    r.Stretch(dc, 0, thumbTop + kCap, m.cxVScroll + 1, len - 2 * kCap, p.vertThumb.hdc(), sx, kCap, f, h - 2 * kCap);
    r.Stretch(dc, 0, thumbBottom - kCap, m.cxVScroll + 1, kCap, p.vertThumb.hdc(), sx, h - kCap, f, kCap);
  } else if (len > 0) {
    r.Stretch(dc, 0, thumbTop, m.cxVScroll, len, p.vertThumb.hdc(), sx, 0, f, h);
  }
}

void ComposeHorzBar(HDC dc, const ScrollSkinParts& p, int barW, int, int thumbTop, int thumbBottom,
                    PressedParts pressed, const ScrollMetrics& m) {
  const clsRender r;
  const int horzFrame = Frame(p.leftArrow);
  r.Stretch(dc, 0, 0, barW, m.cxHScroll, p.horzTrack.hdc(), 0, 0, p.horzTrack.Width(), p.horzTrack.Height());
  // First arrow at the left end is HZSCRT, the second at the right end HZSCLFT.
  r.Stretch(dc, 0, 0, m.cxHScroll, m.cyHScroll, p.rightArrow.hdc(), horzFrame * pressed.first, 0,
            Frame(p.rightArrow), p.rightArrow.Height());
  r.Stretch(dc, barW - m.cyHScroll - 1, 0, m.cxHScroll, m.cyHScroll, p.leftArrow.hdc(),
            horzFrame * pressed.second, 0, Frame(p.leftArrow), p.leftArrow.Height());
  // w spans both frames, so slicing starts only above the full picture width. With w 40 and f 20 a
  // thumb of 30 is stretched whole, and one of 50 is cut into 4, 42 and 4.
  const int w = p.horzThumb.Width(), f = w / 2, h = p.horzThumb.Height(), sx = f * pressed.thumb;
  const int len = thumbBottom - thumbTop;
  if (len > w) {
    r.Stretch(dc, thumbTop, 0, kCap, m.cyHScroll + 1, p.horzThumb.hdc(), sx, 0, kCap, h);
    r.Stretch(dc, thumbTop + kCap, 0, len - 2 * kCap, m.cyHScroll + 1, p.horzThumb.hdc(), sx + kCap, 0, f - 2 * kCap, h);
    // The right end is taken from the chosen frame's last 4 columns: with f 20 that is x 16
    // normally and x 36 when pressed.
    r.Stretch(dc, thumbBottom - kCap, 0, kCap, m.cyHScroll + 1, p.horzThumb.hdc(), f * (pressed.thumb + 1) - kCap, 0, kCap, h);
  } else if (len > 0) {
    r.Stretch(dc, thumbTop, 0, len, m.cyHScroll, p.horzThumb.hdc(), sx, 0, f, h);
  }
}

clsSkinScrollbars::~clsSkinScrollbars() {
  if (hList_ && Active) Cleanup();
  hList_ = nullptr;
}

// hList_ stays set, but the hook, covers and pictures are gone, so Attach has to run again before
// anything is skinned.
void clsSkinScrollbars::Reset() {
  Skinned = false;
  Cleanup();
}

// All or nothing: pictures collect in a local set that moves into parts_ only after all nine have
// loaded. After a failure parts_ is empty, and DrawBar then does nothing.
bool clsSkinScrollbars::LoadSkin() {
  parts_.reset();
  if (SkinStyle < 0 || SkinStyle >= kScrollSkinStyleCount) return false;
  auto parts = std::make_unique<ScrollSkinParts>();
  // Matched with kPartNames by index, so both lists must keep the same order.
  clsStoreDc* targets[] = {&parts->leftArrow, &parts->rightArrow, &parts->horzThumb, &parts->horzTrack,
                           &parts->downArrow, &parts->upArrow,    &parts->vertThumb, &parts->vertTrack,
                           &parts->sizeGrip};
  if (UseThemeColors) {
    static constexpr float kSaturation[] = {0.2f, 0.5f, 1.0f};
    if (luminence_ >= 0 && luminence_ <= 2) saturation_ = kSaturation[luminence_];
  }
  const int32_t colour = clsRender::TranslateColor(ThemeColor);
  for (size_t i = 0; i < std::size(kPartNames); ++i) {
    OwnedBitmap picture = LoadResPicture(SkinResource(SkinStyle, kPartNames[i]).c_str());
    if (!picture || !targets[i]->CreateFromPicture(picture.get())) return false;
    if (UseThemeColors) targets[i]->ColorizeImage(colour, saturation_);
  }
  parts_ = std::move(parts);
  return true;
}

bool clsSkinScrollbars::Attach(HWND hList, HWND hControl) {
  hList_ = hList;
  hControl_ = hControl;
  // Active must be set beforehand. The window handles are stored even when this returns false.
  if (!Active || !hList || !LoadSkin()) return false;
  StartSubclass();
  ScrollbarAttach();
  return true;
}

// Covers become children of the container that holds the control, or the list itself when no
// control was given, so they can lie above the list. Existing covers are reused.
void clsSkinScrollbars::ScrollbarAttach() {
  if (!hList_) return;
  hContainer_ = GetParent(hControl_ ? hControl_ : hList_);
  metrics_ = {GetSystemMetrics(SM_CXVSCROLL), GetSystemMetrics(SM_CYVSCROLL),
              GetSystemMetrics(SM_CXHSCROLL), GetSystemMetrics(SM_CYHSCROLL)};
  for (HWND* cover : {&hVertCover_, &hHorzCover_, &hSizeGrip_})
    if (!*cover) *cover = MakeCover(hContainer_);
  Skinned = true;
  visible_ = true;
  ReadScrollStyles();
}

// Windows sets and clears these style bits as the bars come and go, so reading them again tells
// which covers are needed now.
void clsSkinScrollbars::ReadScrollStyles() {
  const LONG_PTR style = hList_ ? GetWindowLongPtrW(hList_, GWL_STYLE) : 0;
  vScroll_ = (style & WS_VSCROLL) != 0;
  hScroll_ = (style & WS_HSCROLL) != 0;
  ShowPartWindows();
}

void clsSkinScrollbars::ShowPartWindows() {
  const bool shown = hList_ && IsWindowVisible(hList_) && visible_;
  Show(hVertCover_, shown && vScroll_);
  Show(hHorzCover_, shown && hScroll_);
  Show(hSizeGrip_, shown && vScroll_ && hScroll_);
}

bool clsSkinScrollbars::BarInfo(LONG object, SCROLLBARINFO& info, RECT& inParent) const {
  info = SCROLLBARINFO{};
  info.cbSize = sizeof(info);
  if (!GetScrollBarInfo(hList_, object, &info)) return false;
  inParent = info.rcScrollBar;
  // GetScrollBarInfo reports screen coordinates, while SetWindowPos wants a child's position in
  // its parent. The thumb values in info stay relative to the bar.
  MapWindowPoints(nullptr, hContainer_, reinterpret_cast<POINT*>(&inParent), 2);
  return true;
}

void clsSkinScrollbars::PositionPartWindows() {
  if (!hList_) return;
  ReadScrollStyles();
  SCROLLBARINFO vi, hi;
  RECT vr{}, hr{};
  const bool v = vScroll_ && BarInfo(OBJID_VSCROLL, vi, vr);
  const bool h = hScroll_ && BarInfo(OBJID_HSCROLL, hi, hr);
  const UINT flags = visible_ ? SWP_SHOWWINDOW | SWP_NOACTIVATE : SWP_NOACTIVATE;
  if (v && hVertCover_)
    SetWindowPos(hVertCover_, HWND_TOP, vr.left, vr.top, vr.right - vr.left, vr.bottom - vr.top, flags);
  if (h && hHorzCover_)
    SetWindowPos(hHorzCover_, HWND_TOP, hr.left, hr.top, hr.right - hr.left, hr.bottom - hr.top, flags);
  // The corner takes its column from the vertical bar and its row from the horizontal one: bars at
  // x 283 and y 183 put it at (283, 183).
  if (v && h && hSizeGrip_)
    SetWindowPos(hSizeGrip_, HWND_TOP, vr.left, hr.top, vr.right - vr.left, hr.bottom - hr.top, flags);
}

void clsSkinScrollbars::DrawVertScrollbar(int32_t code) { DrawBar(true, code); }

void clsSkinScrollbars::DrawHorzScrollbar(int32_t code) {
  DrawBar(false, code);
  // The corner is painted along with the horizontal bar, as it shows only when both bars do.
  if (parts_ && vScroll_ && hSizeGrip_ && IsWindowVisible(hSizeGrip_)) {
    HDC dc = GetDC(hSizeGrip_);
    clsRender().Stretch(dc, 0, 0, metrics_.cyHScroll, metrics_.cxVScroll, parts_->sizeGrip.hdc(), 0, 0,
                        parts_->sizeGrip.Width(), parts_->sizeGrip.Height());
    ReleaseDC(hSizeGrip_, dc);
  }
}

void clsSkinScrollbars::DrawBar(bool vertical, int32_t code) {
  int32_t& last = vertical ? lastVertCode_ : lastHorzCode_;
  // -1 means repaint as last drawn. Because -1 is then stored itself, a pressed look is repeated
  // once: after SB_LINEDOWN the first -1 still draws the arrow pressed, the second draws it
  // released.
  const PressedParts pressed = PressedFor(code == -1 ? last : code);
  last = code;
  const HWND coverWindow = vertical ? hVertCover_ : hHorzCover_;
  if (!parts_ || !coverWindow) return;
  RECT cover{}, list{};
  GetWindowRect(coverWindow, &cover);
  GetWindowRect(hList_, &list);
  if (vertical ? cover.left < list.left : cover.top < list.top) return;  // not placed yet
  SCROLLBARINFO info;
  RECT bar{};
  if (!BarInfo(vertical ? OBJID_VSCROLL : OBJID_HSCROLL, info, bar)) return;
  const int w = bar.right - bar.left, h = bar.bottom - bar.top;
  PaintCover(coverWindow, w, h, [&](HDC dc) {
    (vertical ? ComposeVertBar : ComposeHorzBar)(dc, *parts_, w, h, info.xyThumbTop, info.xyThumbBottom, pressed,
                                                 metrics_);
  });
}

// Hiding clears visible_ as well, or the next ReadScrollStyles would bring the covers back.
void clsSkinScrollbars::Visible(bool v) {
  if (!v) {
    Show(hVertCover_, false);
    Show(hHorzCover_, false);
    Show(hSizeGrip_, false);
    Skinned = false;
    visible_ = false;
    return;
  }
  if (!visible_) {
    visible_ = true;
    ShowPartWindows();
    // Set before the WM_PAINT below, since WndProc draws no bars while Skinned is false.
    Skinned = parts_ != nullptr;
    if (hList_) SendMessageW(hList_, WM_PAINT, 0, 0);
  }
}

void clsSkinScrollbars::Repaint() {
  // Otherwise a paint right after a scroll would skip the bars.
  justScrolled_ = false;
  if (hList_) SendMessageW(hList_, WM_PAINT, 0, 0);
}

// Sent as a normal scroll message, so it passes through WndProc and the arrow is drawn pressed.
void clsSkinScrollbars::ScrollVert(bool bDown) {
  if (hList_) SendMessageW(hList_, WM_VSCROLL, bDown ? SB_LINEDOWN : SB_LINEUP, 0);
}

void clsSkinScrollbars::ScrollHorz(bool bRight) {
  if (hList_) SendMessageW(hList_, WM_HSCROLL, bRight ? SB_LINERIGHT : SB_LINELEFT, 0);
}

void clsSkinScrollbars::StartSubclass() {
  if (subclass_) return;
  subclass_ = std::make_unique<GXMSubclass>();
  if (!subclass_->Subclass(hList_, this, 0, true)) {
    // Cleared so that a later Attach tries again instead of returning at the first test.
    subclass_.reset();
    return;
  }
  for (UINT m : kListMessages) subclass_->AddMessage(hList_, m, GXMSubclass::kBefore);
}

void clsSkinScrollbars::StopSubclass() {
  if (!subclass_) return;
  for (UINT m : kListMessages) subclass_->DeleteMessage(hList_, m, GXMSubclass::kBefore);
  subclass_->UnSubclass(hList_);
  subclass_.reset();
}

void clsSkinScrollbars::Cleanup() {
  if (!hList_) return;
  // Unhooked first, so destroying the covers and pictures cannot run into WndProc drawing with
  // them.
  StopSubclass();
  for (HWND* cover : {&hVertCover_, &hHorzCover_, &hSizeGrip_}) {
    if (*cover) DestroyWindow(*cover);
    *cover = nullptr;
  }
  parts_.reset();
}

void clsSkinScrollbars::WndProc(bool bBefore, bool& bHandled, LRESULT& lReturn, HWND lHwnd,
                                UINT uMsg, WPARAM wParam, LPARAM lParam, LONG_PTR&) {
  if (!bBefore || lHwnd != hList_) return;
  // With the list hidden, this call hides the covers too; they are separate windows and would
  // otherwise stay on screen.
  if (!IsWindowVisible(hList_)) {
    ReadScrollStyles();
    return;
  }
  if (uMsg != WM_PAINT && uMsg != WM_ERASEBKGND) ReadScrollStyles();
  if (!Skinned) return;
  auto paintBoth = [&] {
    if (hScroll_) DrawHorzScrollbar(-1);
    if (vScroll_) DrawVertScrollbar(-1);
  };
  switch (uMsg) {
    case WM_HSCROLL:
    case WM_VSCROLL:
      lReturn = subclass_->CallOldWndProc(lHwnd, uMsg, wParam, lParam);  // the list scrolls first
      if (uMsg == WM_HSCROLL) {
        // The low word is the scroll code, which selects the pressed part. The list has already
        // moved, so the thumb is read at its new place.
        DrawHorzScrollbar(LOWORD(wParam));
      } else {
        DrawVertScrollbar(LOWORD(wParam));
      }
      // The bar has just been drawn, so the next WM_PAINT leaves both bars alone; the flag covers
      // that one paint only.
      justScrolled_ = true;
      bHandled = true;
      break;
    case WM_PAINT:
      ReadScrollStyles();
      if (!justScrolled_) paintBoth();
      justScrolled_ = false;
      lReturn = subclass_->CallOldWndProc(lHwnd, uMsg, wParam, lParam);
      bHandled = true;
      break;
    case WM_ERASEBKGND:
      paintBoth();
      lReturn = subclass_->CallOldWndProc(lHwnd, uMsg, wParam, lParam);
      bHandled = true;
      break;
    case WM_SIZE: {
      const LONG_PTR style = GetWindowLongPtrW(hList_, GWL_STYLE);
      // A bar that appears or goes changes the style word, which is the sign that the covers need
      // placing again. The message itself still goes on to the list.
      if (style != lastStyle_) {
        PositionPartWindows();
        lastStyle_ = style;
      }
      break;
    }
    case WM_WINDOWPOSCHANGED:
    case WM_STYLECHANGED:
      ShowPartWindows();
      break;
    default:
      break;
  }
}

}  // namespace delmo::controls
