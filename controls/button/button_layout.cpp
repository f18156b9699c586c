// Where the caption, the picture and the drop-down glyph go: pure arithmetic.
#include <cmath>

#include "controls/button/button_paint.h"

namespace delmo::controls {

namespace {

bool HasDropDown(const ButtonModel& m) { return m.DropDownSymbol != 0 || m.DropDownSeparator; }
bool HasPicture(const forms::PictureRef& p) { return p.bitmap || p.icon; }
// The original's CLng of a half: halves to even.
int Half(int v) { return static_cast<int>(std::lrint(v / 2.0)); }

}  // namespace

// The width left for the caption before it wraps, less the drop-down part: at W = 100 it is 92
// without one, 84 with one, and 76 when the picture also sits on the right.
int CaptionMeasureWidth(const ButtonModel& m, int W) {
  if (HasDropDown(m)) return (m.PictureAlign == 2 || m.PictureAlign == 3) ? W - 24 : W - 16;
  return W - 8;
}

const forms::PictureRef& ChoosePicture(const ButtonModel& m, int state) {
  if (state == kStatePressed || IsChecked(m)) {
    if (HasPicture(m.PictureDown)) return m.PictureDown;
    if (HasPicture(m.PictureHot)) return m.PictureHot;
    return m.PictureNormal;
  }
  if (state == kStateHot && HasPicture(m.PictureHot)) return m.PictureHot;
  return m.PictureNormal;
}

// The caption is placed by its own alignment, then moved out of the picture's way, and the picture
// is set against the resulting box, so the order of these steps matters. Without a picture for
// this state pw and ph are 0, which reduces the offsets built on them to plain margins.
ContentLayout LayoutContent(const ButtonModel& m, int W, int H, int state, SIZE text) {
  ContentLayout l;
  const forms::PictureRef& pic = ChoosePicture(m, state);
  const bool shown = HasPicture(pic);
  const int pw = shown ? pic.width : 0;
  const int ph = shown ? pic.height : 0;
  const int tw = text.cx, th = text.cy;
  const bool dropDown = HasDropDown(m);
  const long pa = m.PictureAlign;
  RECT& box = l.Caption;
  box = RECT{0, 0, tw, th};

  auto shift = [&](int dx, int dy) { OffsetRect(&box, dx, dy); };
  switch (m.CaptionAlign) {
    case 0:
      shift(2, (H - th) / 2);
      break;
    case 1:
      shift((W - tw + pw) / 2, (H - th) / 2);
      if (dropDown) shift(-8, 0);
      // Takes back the half picture width added above, because a picture over or under the caption
      // needs no room beside it: with W = 100, tw = 40, pw = 16 and no drop-down part, left goes
      // from 38 back to 30.
      if (pa >= 5 && pa <= 8) shift(-Half(pw), 0);
      break;
    case 2:
      shift(W - tw - 4, (H - th) / 2);
      break;
    default:
      break;
  }

  if (HasPicture(m.PictureNormal)) {
    switch (pa) {
      case 0: case 1:
        if (m.CaptionAlign != 1 && box.left < pw + 4) shift(pw + 4 - box.left, 0);
        break;
      case 2: case 3:
        if (box.right > W - pw - 4) {
          // More than a move: with W = 100, tw = 40 and pw = 16 a right-aligned box of 56..96
          // becomes 36..80, so it also grows by 4 pixels.
          box.right = W - pw - 4;
          box.left -= pw + 4;
        }
        if (m.CaptionAlign == 1) shift(-12, 0);
        break;
      case 4:
        if (m.CaptionAlign == 1) shift(-16, 0);
        break;
      case 5: case 6:
        shift(0, Half(ph));
        break;
      case 7: case 8:
        shift(0, -Half(ph));
        break;
      default:
        break;
    }
  }
  // Right-aligned captions leave room for the drop-down part.
  if (m.CaptionAlign == 2 && dropDown) shift(-16, 0);

  // Cuts the box instead of moving it, and does so before the picture is placed, so a picture set
  // against the caption follows the cut edges.
  if (m.ButtonStyle == 13) {
    box.left = std::max<LONG>(box.left, 4);
    box.top = std::max<LONG>(box.top, 4);
    box.right = std::min<LONG>(box.right, W - 4);
    box.bottom = std::min<LONG>(box.bottom, H - 4);
  }

  // Picture position.
  int x = 0, y = 0;
  const int centreX = (W - pw) / 2 - (dropDown ? 8 : 0);
  const int middleY = (H - ph) / 2;
  if (m.Caption.empty() || pa == 4) {
    x = centreX;
    y = middleY;
  } else {
    switch (pa) {
      case 0: x = 3; y = middleY; break;
      case 1: x = box.left - pw - 4; y = middleY; break;
      case 2:
        x = std::max<int>(W - pw - 3 - (dropDown ? 16 : 0), box.right + 2);
        y = middleY;
        break;
      case 3:
        // With a drop-down part the second value wins and the gap to the caption is 2 pixels;
        // without one the first wins and it is 4.
        x = std::max<int>(box.right + 4 - (dropDown ? 16 : 0), box.right + 2);
        y = middleY;
        break;
      case 5: x = centreX; y = 4; break;
      case 6: x = centreX; y = box.top - ph - 2; break;
      case 7: x = centreX; y = H - ph - 4; break;
      case 8: x = centreX; y = box.bottom + 2; break;
      default: x = centreX; y = middleY; break;
    }
  }
  l.Picture = RECT{x, y, x + pw, y + ph};

  // Halves round to even, so the height varies with an odd H: 22 gives 4..19, 23 gives 4..20.
  if (m.DropDownSymbol != 0)
    l.Glyph = RECT{W - 15, static_cast<LONG>(std::lrint(H / 2.0 - 7)), W,
                   static_cast<LONG>(std::lrint(H / 2.0 + 8))};
  l.Separator = m.DropDownSeparator && box.right <= W - 8;

  const long s = m.ButtonStyle;
  if (state == kStatePressed &&
      (s == 0 || s == 1 || s == 5 || s == 6 || s == 7 || s == 10 || s == 11 || s == 12)) {
    // Shifted last, so the separator was decided from the unpressed box.
    OffsetRect(&l.Caption, 1, 1);
    OffsetRect(&l.Picture, 1, 1);
    OffsetRect(&l.Glyph, 1, 1);
    // The glyph of these styles moves once more: two pixels in all.
    if (s != 5 && s != 10) OffsetRect(&l.Glyph, 1, 1);
  }
  return l;
}

}  // namespace delmo::controls
