/*
 * Replaces the painting of a list's header control with skin frames. Attach finds the header,
 * loads and tints the picture and hooks the header's messages. WndProc then turns mouse messages
 * into state_ and hotItem_, and WM_PAINT hands both to PaintHeader, which composes the columns
 * off-screen through DrawFrame and DrawItemContent. Widths, order, text and icons are read from
 * the control at each paint, so there is no copy to keep in step. While active_ is false WndProc
 * returns at once and the header behaves as usual.
 */
#include "controls/listview/skin/skin_header.h"

#include <commctrl.h>

#include <cmath>

#include "controls/listview/skin/header_text_layout.h"
#include "controls/listview/skin/skin_names.h"
#include "forms/format.h"

namespace delmo::controls {
namespace {

constexpr UINT kHeaderMessages[] = {WM_PAINT, WM_MOUSEMOVE, WM_MOUSELEAVE, WM_LBUTTONDOWN,
                                    WM_LBUTTONUP, WM_ERASEBKGND};
constexpr int kBorder = 3;

HFONT MakeFont(const forms::FontDesc& f) {
  LOGFONTW lf = forms::ToLogFont(f);
  // A negative height asks for character height without internal leading: 9 points at 96 dpi give
  // MulDiv(9, 96, 72) = 12, so lfHeight is -12.
  lf.lfHeight = -MulDiv(static_cast<int>(std::lrint(f.Size)), forms::ScreenDpiY(), 72);
  return CreateFontIndirectW(&lf);
}

// Reports failure through the returned mask: 0 means that there is no header or the query failed,
// and callers then fall back to their own default. Text goes into the caller's buffer, which has
// to outlive the call.
HDITEMW QueryItem(HWND header, int32_t item, UINT mask, wchar_t* text = nullptr, int cch = 0) {
  HDITEMW hdi{};
  hdi.mask = mask;
  hdi.pszText = text;
  hdi.cchTextMax = cch;
  if (!header || !SendMessageW(header, HDM_GETITEMW, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&hdi)))
    hdi.mask = 0;
  return hdi;
}

}  // namespace

clsSkinHeader::clsSkinHeader() {
  font_.Name = L"MS Sans Serif";
  font_.Size = 9;
}

clsSkinHeader::~clsSkinHeader() {
  StopSubclass();
  ReleaseSkin();
}

int32_t clsSkinHeader::ColumnAlign(int32_t item) const {
  const HDITEMW h = QueryItem(header_, item, HDI_FORMAT);
  // The low two bits of fmt are the justification: 0 left, 1 right, 2 centre.
  return h.mask ? (h.fmt & 3) : 0;
}

// Turns a display position into an item index by asking each column for its order. The two differ
// once the user has dragged columns; -1 means no column has that position.
int32_t clsSkinHeader::IndexFromOrder(int32_t order) const {
  for (int32_t i = 0; i < ColumnCount(); ++i)
    if (ColumnOrder(i) == order) return i;
  return -1;
}

int32_t clsSkinHeader::ColumnCount() const {
  return header_ ? static_cast<int32_t>(SendMessageW(header_, HDM_GETITEMCOUNT, 0, 0)) : 0;
}

int32_t clsSkinHeader::ColumnIcon(int32_t item) const {
  // Without HDF_IMAGE the column shows no image: its index may be a leftover or -1, which the
  // header reads back as a callback index.
  const HDITEMW h = QueryItem(header_, item, HDI_IMAGE | HDI_FORMAT);
  return h.mask && (h.fmt & HDF_IMAGE) ? h.iImage : -1;
}

void clsSkinHeader::ColumnIcon(int32_t item, int32_t image) {
  if (!header_) return;
  HDITEMW hdi{};
  hdi.mask = HDI_IMAGE;
  hdi.iImage = image;
  SendMessageW(header_, HDM_SETITEMW, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&hdi));
}

int32_t clsSkinHeader::ColumnOrder(int32_t item) const {
  const HDITEMW h = QueryItem(header_, item, HDI_ORDER);
  return h.mask ? h.iOrder : -1;
}

std::wstring clsSkinHeader::ColumnText(int32_t item) const {
  // Zeroed first, so a failed query yields an empty string. Longer captions are cut to 260
  // characters plus the terminator.
  wchar_t buffer[261]{};
  QueryItem(header_, item, HDI_TEXT, buffer, 261);
  return buffer;
}

int32_t clsSkinHeader::ColumnWidth(int32_t item) const {
  const HDITEMW h = QueryItem(header_, item, HDI_WIDTH);
  return h.mask ? h.cxy : 0;
}

// Levels 0 to 2 pick a saturation; other values are stored but leave the saturation as it was. The
// tint is applied in InitSkin, so a change shows only after the next Attach.
void clsSkinHeader::Luminence(int32_t v) {
  luminence_ = v;
  static constexpr float kSaturation[] = {0.3f, 0.6f, 1.0f};
  if (v >= 0 && v <= 2) saturation_ = kSaturation[v];
}

void clsSkinHeader::UseCustomFont(bool v) {
  useCustomFont_ = v;
  // While inactive only the flag is kept. Attach calls this again after setting active_, and that
  // call creates the font.
  if (!active_) return;
  if (boldFont_) DeleteObject(boldFont_);
  boldFont_ = nullptr;
  if (v) {
    forms::FontDesc bold;
    bold.Name = L"Arial";
    bold.Size = 9;
    bold.Weight = 900;
    bold.Bold = true;
    boldFont_ = MakeFont(bold);
  }
}

// Drops the cached handle so that ItemFont builds the new font at the next paint; nothing is
// repainted here.
void clsSkinHeader::Font(const forms::FontDesc& f) {
  font_ = f;
  if (itemFont_) DeleteObject(itemFont_);
  itemFont_ = nullptr;
}

HFONT clsSkinHeader::ItemFont() {
  if (!itemFont_) itemFont_ = MakeFont(font_);
  return itemFont_;
}

// Returns whether the skin loaded, which is separate from hooking: the header is subclassed even
// when the picture fails, and WndProc stays passive because Attach then leaves active_ false.
bool clsSkinHeader::InitSkin(HWND hList) {
  ReleaseSkin();
  if (!hList) return false;
  list_ = hList;
  header_ = reinterpret_cast<HWND>(SendMessageW(hList, LVM_GETHEADER, 0, 0));
  if (!header_) return false;
  picture_ = LoadResPicture(SkinResource(SkinStyle, L"HEADER").c_str());
  bool loaded = picture_ && surface_.CreateFromPicture(picture_.get());
  if (loaded) {
    if (UseThemeColors) surface_.ColorizeImage(render_.TranslateColor(ThemeColor), saturation_);
    // The picture holds four frames side by side, so an 80-pixel picture has frames 20 wide.
    frameWidth_ = static_cast<int32_t>(std::lrint(surface_.Width() / 4.0));
    frameHeight_ = surface_.Height();
  }
  // Hooked once; a re-skin finds subclassed_ set and only swaps the picture.
  if (!subclassed_) {
    subclass_ = std::make_unique<GXMSubclass>();
    if (subclass_->Subclass(header_, this, 0, true)) {
      for (UINT m : kHeaderMessages) subclass_->AddMessage(header_, m, GXMSubclass::kBefore);
      subclassed_ = true;
    }
  }
  return loaded;
}

void clsSkinHeader::Attach(HWND hList) {
  const bool loaded = InitSkin(hList);
  iconSize_ = 16;
  if (ImageList) {
    int cx = 16, cy = 16;
    if (ImageList_GetIconSize(ImageList, &cx, &cy)) iconSize_ = cx;
  }
  // Must be set before UseCustomFont, which makes its font only when active.
  active_ = loaded;
  UseCustomFont(useCustomFont_);
  if (header_) InvalidateRect(header_, nullptr, TRUE);
}

void clsSkinHeader::ReleaseSkin() {
  surface_.DestroyDc();
  picture_.reset();
  frameWidth_ = frameHeight_ = 0;
}

// Keeps the subclass and header_, so Attach can load another skin without hooking again. The
// custom-font flag is cleared too and has to be set anew if wanted.
void clsSkinHeader::Reset() {
  active_ = false;
  ReleaseSkin();
  if (itemFont_) DeleteObject(itemFont_);
  if (boldFont_) DeleteObject(boldFont_);
  itemFont_ = boldFont_ = nullptr;
  useCustomFont_ = false;
}

// The hook is removed while header_ is still known, since both DeleteMessage and UnSubclass need
// it; the handles are cleared last. A second call returns at the first test.
void clsSkinHeader::StopSubclass() {
  if (!subclassed_ || !subclass_) return;
  for (UINT m : kHeaderMessages) subclass_->DeleteMessage(header_, m, GXMSubclass::kBefore);
  subclass_->UnSubclass(header_);
  subclassed_ = false;
  Reset();
  subclass_.reset();
  header_ = list_ = nullptr;
}

void clsSkinHeader::Refresh() {
  if (!header_) return;
  Repaint();
  InvalidateRect(header_, nullptr, TRUE);
  UpdateWindow(header_);
}

// Paints at once where the header shows; a hidden one is painted when it is shown.
void clsSkinHeader::Repaint() {
  if (header_ && IsWindowVisible(header_)) SendMessageW(header_, WM_PAINT, 0, 0);
}

// Hit test in header client coordinates. The -1 returned past the last column matches no index in
// PaintHeader, so nothing is drawn hot there.
int32_t clsSkinHeader::ItemAt(POINT pt) const {
  for (int32_t i = 0; i < ColumnCount(); ++i) {
    RECT r{};
    if (SendMessageW(header_, HDM_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r)) &&
        PtInRect(&r, pt))
      return i;
  }
  return -1;
}

// Stretches one skin frame over r while keeping the 3-pixel border unscaled across its thickness.
// r has to start at y 0, because r.bottom serves as the height: an item 24 high gets side edges of
// 24 - 6 = 18.
void clsSkinHeader::DrawFrame(HDC dc, const RECT& r, int32_t frame) const {
  const int fw = frameWidth_, fh = frameHeight_, x0 = fw * frame;
  const int width = r.right - r.left;
  HDC src = surface_.hdc();
  // Six stretches: edges, top-left corner, top band (carrying the top-right corner), bottom
  // band over the whole frame width, centre.
  render_.Stretch(dc, r.left, kBorder, kBorder, r.bottom - 2 * kBorder, src, x0, kBorder, kBorder, fh - 2 * kBorder);
  render_.Stretch(dc, r.right - kBorder, r.top + kBorder, kBorder, r.bottom - 2 * kBorder, src,
                  x0 + fw - kBorder, kBorder, kBorder, fh - 2 * kBorder);
  render_.Stretch(dc, r.left, 0, kBorder, kBorder, src, x0, 0, kBorder, kBorder);
  render_.Stretch(dc, r.left + kBorder, 0, width - kBorder, kBorder, src, x0 + kBorder, 0, fw - kBorder, kBorder);
  render_.Stretch(dc, r.left, r.bottom - kBorder, width, kBorder, src, x0, fh - kBorder, fw, kBorder);
  render_.Stretch(dc, r.left + kBorder, kBorder, width - 2 * kBorder, r.bottom - 2 * kBorder, src,
                  x0 + kBorder, kBorder, fw - 2 * kBorder, fh - 2 * kBorder);
}

void clsSkinHeader::DrawItemContent(HDC dc, int32_t item, const RECT& r, int32_t frame) {
  const int32_t icon = ColumnIcon(item);
  const bool hasImage = ImageList && icon >= 0;
  const std::wstring text = ColumnText(item);
  if (!text.empty()) {
    HGDIOBJ oldFont = SelectObject(dc, ItemFont());
    SetBkMode(dc, TRANSPARENT);
    const int32_t colour = frame == 1 ? PressedColor : frame == 2 ? HighliteColor : ForeColor;
    SIZE extent{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
    // An icon reserves its width plus a gap of 2, so a 16-pixel icon takes 18 pixels from the
    // text.
    const HeaderTextLayout layout = LayoutHeaderText(
        {r, ColumnAlign(item), extent.cx, icon >= 0 ? iconSize_ + 2 : 0});
    for (const HeaderTextPass& pass :
         HeaderTextPasses(TextEffect, static_cast<COLORREF>(clsRender::TranslateColor(colour)))) {
      RECT at = layout.rect;
      OffsetRect(&at, pass.dx, pass.dy);
      SetTextColor(dc, pass.colour);
      DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &at, layout.flags);
    }
    // itemFont_ outlives this DC, and GDI cannot properly delete a font that is still selected
    // into one.
    SelectObject(dc, oldFont);
  }
  // Outside the text block, so a column with an icon but no caption still shows the icon.
  if (hasImage)
    ImageList_Draw(ImageList, icon, dc, r.left + 4, r.top + (r.bottom - r.top - 16) / 2, ILD_TRANSPARENT);
}

void clsSkinHeader::PaintHeader(HDC dc, int32_t state, int32_t hot) {
  // Below 6 pixels the centre's source width, fw - 2 * kBorder, would go negative, and StretchBlt
  // mirrors on negative sizes.
  if (!header_ || !surface_.hdc() || frameWidth_ < 2 * kBorder) return;
  RECT client{};
  GetClientRect(header_, &client);
  if (client.right <= 0 || client.bottom <= 0) return;
  BitmapDc buffer(client.right, client.bottom);
  if (!buffer) return;
  HDC back = buffer.dc();
  const int32_t count = ColumnCount();
  for (int32_t i = 0; i < count; ++i) {
    RECT r{};
    SendMessageW(header_, HDM_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r));
    const int32_t frame = PlainItems ? 0 : (i == hot ? state : 0);
    DrawFrame(back, r, frame);
    DrawItemContent(back, i, r, frame);
  }
  RECT rest{0, 0, client.right, client.bottom};
  // The strip right of the columns starts after the one displayed last, which need not have the
  // highest index: with three columns it is the one whose order is 2. Without columns the strip is
  // the whole header.
  if (count > 0) {
    RECT last{};
    SendMessageW(header_, HDM_GETITEMRECT, static_cast<WPARAM>(IndexFromOrder(count - 1)),
                 reinterpret_cast<LPARAM>(&last));
    rest.left = last.right;
  }
  if (rest.left < rest.right) DrawFrame(back, rest, 0);
  render_.Blit(dc, 0, 0, client.right, client.bottom, back, 0, 0, SRCCOPY);
}

void clsSkinHeader::WndProc(bool bBefore, bool& bHandled, LRESULT& lReturn, HWND lHwnd, UINT uMsg,
                            WPARAM wParam, LPARAM lParam, LONG_PTR&) {
  // Only erase and paint are marked handled below; mouse messages go on to the header, so
  // clicking, sizing and dragging columns keep working.
  if (!bBefore || !active_ || lHwnd != header_) return;
  switch (uMsg) {
    case WM_MOUSEMOVE:
      // With the left button held, the hot item stays put, so the pressed look does not jump
      // between columns during a drag.
      if (GetAsyncKeyState(VK_LBUTTON) >= 0) {
        POINT pt{};
        GetCursorPos(&pt);
        ScreenToClient(header_, &pt);
        hotItem_ = ItemAt(pt);
        state_ = 2;
        if (!buttonDown_) Repaint();
        // A leave request is used up once WM_MOUSELEAVE arrives, so it is renewed on each move.
        TRACKMOUSEEVENT tme{sizeof(tme), TME_LEAVE, header_, 0};
        TrackMouseEvent(&tme);
      }
      break;
    case WM_LBUTTONDOWN:
      // No hit test here: the pressed column is hotItem_ from the last move.
      state_ = 1;
      buttonDown_ = true;
      Repaint();
      break;
    case WM_LBUTTONUP:
      state_ = 0;
      buttonDown_ = false;
      Repaint();
      break;
    case WM_MOUSELEAVE:
      state_ = 0;
      Repaint();
      break;
    case WM_ERASEBKGND:
      // Claimed without erasing, because PaintHeader covers the whole client area in one blit; an
      // erase before it would flicker.
      bHandled = true;
      lReturn = 1;
      break;
    case WM_PAINT: {
      bHandled = true;
      // A WM_PAINT arriving during our own painting goes to the header's original procedure, which
      // stops the recursion.
      if (painting_) {
        lReturn = subclass_->CallOldWndProc(lHwnd, uMsg, wParam, lParam);
        break;
      }
      painting_ = true;
      PAINTSTRUCT ps;
      BeginPaint(header_, &ps);  // validates; a sent paint draws through GetDC
      if (PaintPlain) state_ = 0;
      HDC dc = GetDC(header_);
      if (state_ == 1 || state_ == 2) {
        PaintHeader(dc, state_, hotItem_);
      } else {
        PaintHeader(dc, 0, 0);
      }
      ReleaseDC(header_, dc);
      EndPaint(header_, &ps);
      painting_ = false;
      lReturn = 0;
      break;
    }
    default:
      break;
  }
}

}  // namespace delmo::controls
