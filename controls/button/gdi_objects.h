#pragma once

#include <windows.h>

#include <atomic>
#include <utility>

namespace delmo::controls {

// Count of GDI objects the button's drawing holds right now (Wine's GetGuiResources always
// answers 0, so tests check this instead).
long LiveButtonGdiObjects();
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
  void reset() {
    if (h_) {
      DeleteObject(h_);
      detail::CountGdiObject(-1);
      h_ = nullptr;
    }
  }

 private:
  H h_ = nullptr;
};

using Pen = GdiObject<HPEN>;
using Brush = GdiObject<HBRUSH>;
using Font = GdiObject<HFONT>;
using Bitmap = GdiObject<HBITMAP>;
using Region = GdiObject<HRGN>;

// Selects an object into a DC for the scope and puts the old one back.
class SelectIn {
 public:
  SelectIn(HDC dc, HGDIOBJ obj) : dc_(dc), old_(obj ? SelectObject(dc, obj) : nullptr) {}
  ~SelectIn() {
    if (old_) SelectObject(dc_, old_);
  }
  SelectIn(const SelectIn&) = delete;
  SelectIn& operator=(const SelectIn&) = delete;

 private:
  HDC dc_;
  HGDIOBJ old_;
};

// A memory DC compatible with another (or the screen), deleted with the owner.
class MemoryDc {
 public:
  explicit MemoryDc(HDC like = nullptr) : dc_(CreateCompatibleDC(like)) {
    if (dc_) detail::CountGdiObject(1);
  }
  ~MemoryDc() {
    if (dc_) {
      DeleteDC(dc_);
      detail::CountGdiObject(-1);
    }
  }
  MemoryDc(const MemoryDc&) = delete;
  MemoryDc& operator=(const MemoryDc&) = delete;
  HDC get() const { return dc_; }
  explicit operator bool() const { return dc_ != nullptr; }

 private:
  HDC dc_;
};

// A top-down 32-bpp DIB section: pixels 0x00RRGGBB, row y at bits + y * width.
struct Dib32 {
  Bitmap bitmap;
  DWORD* bits = nullptr;
  int width = 0;
  int height = 0;
};
Dib32 MakeDib32(int width, int height);

}  // namespace delmo::controls
