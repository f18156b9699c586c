#include "controls/shared/gdi_owned.h"

#include <algorithm>
#include <atomic>

namespace delmo::controls {

namespace {
std::atomic<long> g_live{0};
}  // namespace

long GdiLiveCount() { return g_live.load(); }

GdiOwned::GdiOwned(HGDIOBJ h) : h_(h) {
  if (h_) ++g_live;
}

GdiOwned& GdiOwned::operator=(GdiOwned&& o) noexcept {
  if (this != &o) {
    reset();
    h_ = std::exchange(o.h_, nullptr);
  }
  return *this;
}

void GdiOwned::reset(HGDIOBJ h) {
  if (h_) {
    DeleteObject(h_);
    --g_live;
  }
  h_ = h;
  if (h_) ++g_live;
}

bool BackBuffer::Resize(int w, int h) {
  w = std::max(w, 1);
  h = std::max(h, 1);
  if (dc_ && w == w_ && h == h_) return true;
  Release();
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
  bi.bmiHeader.biWidth = w;
  bi.bmiHeader.biHeight = -h;  // top-down rows
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  bi.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  GdiOwned bitmap(CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (!bitmap || !bits) return false;
  HDC dc = CreateCompatibleDC(nullptr);
  if (!dc) return false;
  dc_ = dc;
  bitmap_ = std::move(bitmap);
  old_ = SelectObject(dc_, bitmap_.get());
  bits_ = static_cast<DWORD*>(bits);
  w_ = w;
  h_ = h;
  return true;
}

void BackBuffer::Release() {
  if (dc_) {
    SelectObject(dc_, old_);
    DeleteDC(dc_);
  }
  dc_ = nullptr;
  old_ = nullptr;
  bitmap_.reset();
  bits_ = nullptr;
  w_ = h_ = 0;
}

COLORREF BackBuffer::Pixel(int x, int y) const {
  if (!bits_ || x < 0 || y < 0 || x >= w_ || y >= h_) return CLR_INVALID;
  const DWORD p = bits_[static_cast<size_t>(y) * w_ + x];
  return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}

void BackBuffer::SetPixel(int x, int y, COLORREF c) {
  if (!bits_ || x < 0 || y < 0 || x >= w_ || y >= h_) return;
  bits_[static_cast<size_t>(y) * w_ + x] = (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
}

void BackBuffer::BlitTo(HDC target, const RECT& rc) const {
  if (!dc_) return;
  GdiFlush();
  BitBlt(target, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, dc_, rc.left, rc.top, SRCCOPY);
}

}  // namespace delmo::controls
