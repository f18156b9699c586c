#pragma once

#include <windows.h>

#include <utility>

namespace delmo::controls {

// Live GDI objects made through these wrappers; tests check it returns to where it was
// (Wine's GetGuiResources always answers 0).
long GdiLiveCount();

// An owned pen, brush, font or bitmap: deleted with the object.
class GdiOwned {
 public:
  GdiOwned() = default;
  explicit GdiOwned(HGDIOBJ h);
  GdiOwned(GdiOwned&& o) noexcept : h_(std::exchange(o.h_, nullptr)) {}
  GdiOwned& operator=(GdiOwned&& o) noexcept;
  GdiOwned(const GdiOwned&) = delete;
  GdiOwned& operator=(const GdiOwned&) = delete;
  ~GdiOwned() { reset(); }

  void reset(HGDIOBJ h = nullptr);
  HGDIOBJ get() const { return h_; }
  explicit operator bool() const { return h_ != nullptr; }

 private:
  HGDIOBJ h_{};
};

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

// A 32-bpp top-down DIB section with its own memory DC: the back buffer a control renders
// into and blits from in WM_PAINT. Pixels are 0x00RRGGBB.
class BackBuffer {
 public:
  BackBuffer() = default;
  BackBuffer(const BackBuffer&) = delete;
  BackBuffer& operator=(const BackBuffer&) = delete;
  ~BackBuffer() { Release(); }

  // Makes the buffer w x h (at least 1 x 1); keeps it when the size is unchanged.
  bool Resize(int w, int h);
  void Release();

  HDC dc() const { return dc_; }
  int width() const { return w_; }
  int height() const { return h_; }
  DWORD* bits() const { return bits_; }
  // COLORREF of a pixel; CLR_INVALID outside.
  COLORREF Pixel(int x, int y) const;
  void SetPixel(int x, int y, COLORREF c);
  // Copies the area rc of the buffer to the same place on target.
  void BlitTo(HDC target, const RECT& rc) const;

 private:
  HDC dc_{};
  GdiOwned bitmap_;
  HGDIOBJ old_{};
  DWORD* bits_{};
  int w_ = 0;
  int h_ = 0;
};

}  // namespace delmo::controls
