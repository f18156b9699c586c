/*
 * Owns memory DCs and the bitmaps selected into them, and frees them in the order GDI needs.
 * BackBuffer selects a DIB from MakeDib32 into its DC and keeps the bitmap that was there before,
 * which must be selected back before the DIB can be deleted. BitmapDc follows the same pattern
 * with a device bitmap. MemoryDc raises a shared live count for a DC it creates and lowers it on
 * deletion.
 */
#include "controls/shared/gdi_owned.h"

#include <algorithm>
#include <atomic>

namespace delmo::controls {

namespace {
std::atomic<long> g_live{0};
}  // namespace

long GdiLiveCount() { return g_live.load(); }

void detail::CountGdiObject(long delta) { g_live += delta; }

MemoryDc::MemoryDc(HDC like) : dc_(CreateCompatibleDC(like)) {
  if (dc_) detail::CountGdiObject(1);
}

MemoryDc& MemoryDc::operator=(MemoryDc&& o) noexcept {
  if (this != &o) {
    reset();
    dc_ = std::exchange(o.dc_, nullptr);
  }
  return *this;
}

void MemoryDc::reset() {
  if (!dc_) return;
  DeleteDC(dc_);
  detail::CountGdiObject(-1);
  dc_ = nullptr;
}

Dib32 MakeDib32(int width, int height) {
  Dib32 d;
  d.bitmap = Bitmap(CreateDib32Section(width, height, &d.bits));
  if (!d.bitmap) return Dib32{};
  d.width = width;
  d.height = height;
  return d;
}

bool BackBuffer::Resize(int w, int h) {
  // Zero or negative sizes become 1, so a request for 0 by 20 makes a buffer of 1 by 20. An
  // unchanged size keeps the pixels.
  w = std::max(w, 1);
  h = std::max(h, 1);
  if (dc() && w == width() && h == height()) return true;
  Release();
  Dib32 dib = MakeDib32(w, h);
  if (!dib.bitmap) return false;
  MemoryDc dc;
  if (!dc) return false;
  dc_ = std::move(dc);
  dib_ = std::move(dib);
  old_ = SelectObject(dc_.get(), dib_.bitmap.get());
  return true;
}

void BackBuffer::Release() {
  if (dc_) SelectObject(dc_.get(), old_);
  old_ = nullptr;
  dc_.reset();
  dib_ = Dib32{};
}

COLORREF BackBuffer::Pixel(int x, int y) const {
  if (!bits() || x < 0 || y < 0 || x >= width() || y >= height()) return CLR_INVALID;
  // GDI batches its drawing; the flush completes it before the bits are read directly.
  GdiFlush();
  return DibPixelToColor(bits()[static_cast<size_t>(y) * width() + x]);
}

void BackBuffer::SetPixel(int x, int y, COLORREF c) {
  if (!bits() || x < 0 || y < 0 || x >= width() || y >= height()) return;
  bits()[static_cast<size_t>(y) * width() + x] = (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
}

void BackBuffer::BlitTo(HDC target, const RECT& rc) const {
  if (!dc()) return;
  GdiFlush();
  // Source and target share coordinates: a rectangle at 10,20 is copied from 10,20 in the buffer.
  BitBlt(target, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, dc(), rc.left, rc.top, SRCCOPY);
}

BitmapDc::BitmapDc(int width, int height, bool mono) {
  if (width <= 0 || height <= 0) return;
  HDC screen = GetDC(nullptr);
  dc_ = MemoryDc(screen);
  // The colour bitmap is made from the screen DC because a new memory DC holds a 1-bit bitmap and
  // would give a monochrome one.
  if (dc_)
    bitmap_.reset(mono ? CreateBitmap(width, height, 1, 1, nullptr) : CreateCompatibleBitmap(screen, width, height));
  ReleaseDC(nullptr, screen);
  if (bitmap_) old_ = SelectObject(dc_.get(), bitmap_.get());
}

BitmapDc::~BitmapDc() {
  if (dc_ && old_) SelectObject(dc_.get(), old_);
}

}  // namespace delmo::controls
