// Owned GDI objects and DCs for the controls' drawing, all counted by one live-object counter.
#pragma once

#include <windows.h>

#include <utility>

#include "controls/shared/dib_section.h"

namespace delmo::controls {

// Live GDI objects and DCs made through these wrappers; leak tests check it returns to where it
// was (Wine's GetGuiResources always answers 0).
long GdiLiveCount();
namespace detail {
void CountGdiObject(long delta);
}

// One owned GDI object (pen, brush, font, bitmap, region), deleted with the owner.
template <class H>
class GdiObject {
 public:
  GdiObject() = default;
  explicit GdiObject(H h) : h_(h) {
    if (h_) detail::CountGdiObject(1);
  }
  GdiObject(GdiObject&& o) noexcept : h_(std::exchange(o.h_, nullptr)) {}
  GdiObject& operator=(GdiObject&& o) noexcept {
    if (this != &o) {
      reset();
      h_ = std::exchange(o.h_, nullptr);
    }
    return *this;
  }
  GdiObject(const GdiObject&) = delete;
  GdiObject& operator=(const GdiObject&) = delete;
  ~GdiObject() { reset(); }

  H get() const { return h_; }
  explicit operator bool() const { return h_ != nullptr; }
  // Gives the handle away (the window takes a region, for one).
  H release() {
    if (h_) detail::CountGdiObject(-1);
    return std::exchange(h_, nullptr);
  }
  // Deletes the object held and takes h.
  void reset(H h = nullptr) {
    if (h_) {
      DeleteObject(h_);
      detail::CountGdiObject(-1);
    }
    h_ = h;
    if (h_) detail::CountGdiObject(1);
  }

 private:
  H h_ = nullptr;
};

using GdiOwned = GdiObject<HGDIOBJ>;
using Pen = GdiObject<HPEN>;
using Brush = GdiObject<HBRUSH>;
using Font = GdiObject<HFONT>;
using Bitmap = GdiObject<HBITMAP>;
using Region = GdiObject<HRGN>;

inline GdiOwned MakePen(COLORREF c, int width = 1) { return GdiOwned(CreatePen(PS_SOLID, width, c & 0xFFFFFF)); }
inline GdiOwned MakeBrush(COLORREF c) { return GdiOwned(CreateSolidBrush(c & 0xFFFFFF)); }

// Selects an object into a DC for the scope and puts the previous one back.
class Selected {
 public:
  Selected(HDC dc, HGDIOBJ h) : dc_(dc), old_(h ? SelectObject(dc, h) : nullptr) {}
  Selected(const Selected&) = delete;
  Selected& operator=(const Selected&) = delete;
  ~Selected() {
    if (old_) SelectObject(dc_, old_);
  }

 private:
  HDC dc_;
  HGDIOBJ old_;
};
using SelectIn = Selected;

// A memory DC compatible with another (or the screen), deleted with the owner.
class MemoryDc {
 public:
  struct EmptyTag {};
  // Makes the DC now.
  explicit MemoryDc(HDC like = nullptr);
  // Holds none yet: for members filled later.
  explicit MemoryDc(EmptyTag) {}
  MemoryDc(MemoryDc&& o) noexcept : dc_(std::exchange(o.dc_, nullptr)) {}
  MemoryDc& operator=(MemoryDc&& o) noexcept;
  MemoryDc(const MemoryDc&) = delete;
  MemoryDc& operator=(const MemoryDc&) = delete;
  ~MemoryDc() { reset(); }

  void reset();
  HDC get() const { return dc_; }
  explicit operator bool() const { return dc_ != nullptr; }

 private:
  HDC dc_ = nullptr;
};

// A top-down 32-bpp DIB section: pixels 0x00RRGGBB, row y at bits + y * width.
struct Dib32 {
  Bitmap bitmap;
  DWORD* bits = nullptr;
  int width = 0;
  int height = 0;
};
// Empty below 1 x 1 or when the system refuses.
Dib32 MakeDib32(int width, int height);

// A Dib32 selected into a memory DC of its own: the back buffer a control renders into and
// blits from in WM_PAINT.
class BackBuffer {
 public:
  BackBuffer() = default;
  BackBuffer(const BackBuffer&) = delete;
  BackBuffer& operator=(const BackBuffer&) = delete;
  ~BackBuffer() { Release(); }

  // Makes the buffer w x h (at least 1 x 1); keeps it when the size is unchanged.
  bool Resize(int w, int h);
  void Release();

  HDC dc() const { return dc_.get(); }
  int width() const { return dib_.width; }
  int height() const { return dib_.height; }
  DWORD* bits() const { return dib_.bits; }
  // COLORREF of a pixel; CLR_INVALID outside.
  COLORREF Pixel(int x, int y) const;
  void SetPixel(int x, int y, COLORREF c);
  // Copies the area rc of the buffer to the same place on target.
  void BlitTo(HDC target, const RECT& rc) const;

 private:
  MemoryDc dc_{MemoryDc::EmptyTag{}};
  Dib32 dib_;
  HGDIOBJ old_{};
};

// A memory DC with a bitmap of its own, compatible with the screen (or monochrome), released
// with the object.
class BitmapDc {
 public:
  BitmapDc(int width, int height, bool mono = false);
  ~BitmapDc();
  BitmapDc(const BitmapDc&) = delete;
  BitmapDc& operator=(const BitmapDc&) = delete;
  explicit operator bool() const { return dc_ && bitmap_; }
  HDC dc() const { return dc_.get(); }

 private:
  MemoryDc dc_{MemoryDc::EmptyTag{}};
  Bitmap bitmap_;
  HGDIOBJ old_ = nullptr;
};

}  // namespace delmo::controls
