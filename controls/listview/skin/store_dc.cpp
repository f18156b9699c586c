/*
 * Keeps one picture selected in a private memory DC that other code can blit from, and recolours
 * it in place. A picture enters by copy or by handing over its bitmap, and leaves by extraction or
 * teardown. Colourising copies the pixels into a temporary 24-bit section, edits the bytes there
 * and blits the result back. GDI will not delete a bitmap that is still selected into a DC, so
 * teardown puts the previous object back first.
 */
#include "controls/listview/skin/store_dc.h"

#include <algorithm>

#include "controls/listview/core/hls.h"

namespace delmo::controls {
OwnedBitmap LoadResPicture(const wchar_t* name) {
  return OwnedBitmap(static_cast<HBITMAP>(
      LoadImageW(GetModuleHandleW(nullptr), name, IMAGE_BITMAP, 0, 0, 0)));
}

bool BitmapSize(HBITMAP bitmap, int32_t& width, int32_t& height) {
  BITMAP bm{};
  if (!bitmap || GetObjectW(bitmap, sizeof(bm), &bm) == 0) return false;
  width = bm.bmWidth;
  height = bm.bmHeight;
  return true;
}

void clsStoreDc::Width(int32_t v) {
  if (v > width_) SetSize(v, height_);
}

void clsStoreDc::Height(int32_t v) {
  if (v > height_) SetSize(width_, v);
}

// The sizes arrive by value because DestroyDc zeroes width_ and height_, which callers pass in.
// With one side still 0 the sizes are stored but no DC is made: Width(100) on an empty store keeps
// 100, and a following Height(20) builds 100 x 20.
bool clsStoreDc::SetSize(int32_t w, int32_t h) {
  DestroyDc();
  width_ = w;
  height_ = h;
  if (w <= 0 || h <= 0) return false;
  HDC screen = GetDC(nullptr);
  hdc_ = MemoryDc(mono_ ? nullptr : screen);
  // Compatible with the screen, not with the new memory DC, whose initial 1 x 1 monochrome bitmap
  // would yield a monochrome one.
  handle_.reset(mono_ ? ::CreateBitmap(w, h, 1, 1, nullptr) : CreateCompatibleBitmap(screen, w, h));
  ReleaseDC(nullptr, screen);
  if (!hdc_ || !handle_) {
    DestroyDc();
    return false;
  }
  oldBitmap_ = SelectObject(hdc_.get(), handle_.get());
  return true;
}

bool clsStoreDc::MakeCopy32(HBITMAP source) {
  BITMAP bm{};
  if (GetObjectW(source, sizeof(bm), &bm) == 0) return false;
  BITMAPINFO bi = DibInfo(bm.bmWidth, bm.bmHeight, 32);
  MemoryDc dc, src;
  if (!dc) return false;
  void* bits = nullptr;
  Bitmap copy(CreateDIBSection(dc.get(), &bi, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (!copy) return false;
  if (src) {
    SelectIn into(dc.get(), copy.get());
    SelectIn from(src.get(), source);
    BitBlt(dc.get(), 0, 0, bm.bmWidth, bm.bmHeight, src.get(), 0, 0, SRCCOPY);
  }
  // GDI may still have the blit queued, so flush before touching the section's bytes.
  GdiFlush();
  if (src && bm.bmBitsPixel != 32) {
    auto* p = static_cast<uint8_t*>(bits);
    for (LONG i = 0; i < bm.bmWidth * bm.bmHeight; ++i) p[i * 4 + 3] = 255;
  }
  handle32_ = std::move(copy);
  bits_ = bits;
  return true;
}

bool clsStoreDc::CreateFromPicture(HBITMAP picture) {
  int32_t w = 0, h = 0;
  if (!BitmapSize(picture, w, h)) return false;
  // Each side takes the larger of the picture's and the recorded size: a 60 x 10 picture in a 50 x
  // 20 store gets a 60 x 20 bitmap, and the recorded size ends as 60 x 10. This must precede
  // MakeCopy32, because SetSize drops handle32_.
  if (w > width_ || h > height_ || !hdc_) SetSize(std::max(w, width_), std::max(h, height_));
  if (!hdc_) return false;
  MemoryDc src;
  if (!src) return false;
  HBITMAP from = picture;
  if (useAlpha_ && MakeCopy32(picture)) from = handle32_.get();
  {
    SelectIn in(src.get(), from);
    BitBlt(hdc_.get(), 0, 0, w, h, src.get(), 0, 0, SRCCOPY);
  }
  width_ = w;
  height_ = h;
  return true;
}

bool clsStoreDc::CreateDIBDc(int32_t lWidth, int32_t lHeight) {
  DestroyWork();
  if (!hdc_ || lWidth <= 0 || lHeight <= 0) return false;
  dibDc_ = MemoryDc(hdc_.get());
  if (!dibDc_) return false;
  BITMAPINFO bi = DibInfo(lWidth, lHeight, 24);
  dib_.reset(CreateDIBSection(dibDc_.get(), &bi, DIB_RGB_COLORS, &dibBits_, nullptr, 0));
  if (!dib_) {
    dibDc_.reset();
    dibBits_ = nullptr;
    return false;
  }
  // BytesPerScanLine derives the row stride from this: 5 pixels take 15 bytes, padded to 16.
  dibWidth_ = lWidth;
  oldDib_ = SelectObject(dibDc_.get(), dib_.get());
  BitBlt(dibDc_.get(), 0, 0, lWidth, lHeight, hdc_.get(), 0, 0, SRCCOPY);
  GdiFlush();
  return true;
}

void clsStoreDc::ColorizeImage(int32_t lColor, float lStOveride) {
  if (!CreateDIBDc(width_, height_)) return;
  int32_t r, g, b;
  LongToRgb(lColor, r, g, b);
  const Hls colour = controls::RGBToHLS(r, g, b);
  const float s = lStOveride == 0 ? colour.s : lStOveride;
  ColorizeBits(static_cast<uint8_t*>(dibBits_), width_, height_, BytesPerScanLine(), colour.h, s);
  BitBlt(hdc_.get(), 0, 0, width_, height_, dibDc_.get(), 0, 0, SRCCOPY);
  DestroyWork();
}

OwnedBitmap clsStoreDc::ExtractBitmap() {
  DestroyWork();
  // Deselected first, since a bitmap can be in only one DC at a time and the new owner may select
  // it elsewhere. DestroyDc would not do here: it deletes handle_.
  if (hdc_) SelectObject(hdc_.get(), oldBitmap_);
  hdc_.reset();
  OwnedBitmap out = std::move(handle_);
  oldBitmap_ = nullptr;
  width_ = height_ = 0;
  return out;
}

void clsStoreDc::InjectBitmap(HBITMAP bitmap) {
  DestroyDc();
  int32_t w = 0, h = 0;
  // For a null or invalid handle the store stays empty and takes no ownership.
  if (!BitmapSize(bitmap, w, h)) return;
  if (useAlpha_) MakeCopy32(bitmap);
  HDC screen = mono_ ? nullptr : GetDC(nullptr);
  hdc_ = MemoryDc(screen);
  if (screen) ReleaseDC(nullptr, screen);
  handle_.reset(bitmap);
  width_ = w;
  height_ = h;
  if (hdc_) oldBitmap_ = SelectObject(hdc_.get(), handle_.get());
}

OwnedBitmap clsStoreDc::CreateBitmap(HBITMAP bitmap) {
  return OwnedBitmap(static_cast<HBITMAP>(CopyImage(bitmap, IMAGE_BITMAP, 0, 0, 0)));
}

// A COLORREF holds red in the low byte: 0x00FF8000 gives r 0, g 128, b 255.
void clsStoreDc::LongToRgb(int32_t color, int32_t& r, int32_t& g, int32_t& b) {
  r = color & 0xFF;
  g = (color >> 8) & 0xFF;
  b = (color >> 16) & 0xFF;
}

void clsStoreDc::RGBToHLS(int32_t r, int32_t g, int32_t b, float& h, float& s, float& l) {
  const Hls v = controls::RGBToHLS(r, g, b);
  h = v.h;
  s = v.s;
  l = v.l;
}

void clsStoreDc::HLSToRGB(float h, float s, float l, int32_t& r, int32_t& g, int32_t& b) {
  controls::HLSToRGB(h, s, l, r, g, b);
}

void clsStoreDc::DestroyWork() {
  if (dibDc_) SelectObject(dibDc_.get(), oldDib_);
  dibDc_.reset();
  dib_.reset();
  oldDib_ = nullptr;
  dibBits_ = nullptr;
  dibWidth_ = 0;
}

void clsStoreDc::DestroyDc() {
  DestroyWork();
  if (hdc_) SelectObject(hdc_.get(), oldBitmap_);
  hdc_.reset();
  handle_.reset();
  handle32_.reset();
  oldBitmap_ = nullptr;
  bits_ = nullptr;
  width_ = height_ = 0;
}

}  // namespace delmo::controls
