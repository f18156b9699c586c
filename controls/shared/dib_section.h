// The raw 32-bpp DIB section every back buffer and screen copy is made of. Header-only, so the
// test support library can use it without linking the controls.
#pragma once

#include <windows.h>

namespace delmo::controls {

// The header of an uncompressed DIB: a negative height means top-down rows.
inline BITMAPINFO DibInfo(int width, int height, WORD bits_per_pixel = 32) {
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
  bi.bmiHeader.biWidth = width;
  bi.bmiHeader.biHeight = height;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = bits_per_pixel;
  bi.bmiHeader.biCompression = BI_RGB;
  const int rows = height < 0 ? -height : height;
  bi.bmiHeader.biSizeImage = static_cast<DWORD>(((width * bits_per_pixel / 8 + 3) & ~3) * rows);
  return bi;
}

// A top-down 32-bpp DIB section (pixels 0x00RRGGBB, row y at bits + y * width), or null. The
// caller owns the handle.
inline HBITMAP CreateDib32Section(int width, int height, DWORD** bits) {
  *bits = nullptr;
  if (width < 1 || height < 1) return nullptr;
  const BITMAPINFO bi = DibInfo(width, -height);
  void* raw = nullptr;
  HBITMAP made = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &raw, nullptr, 0);
  if (made && !raw) {
    DeleteObject(made);
    return nullptr;
  }
  *bits = static_cast<DWORD*>(raw);
  return made;
}

// A 0x00RRGGBB pixel as a COLORREF.
inline COLORREF DibPixelToColor(DWORD p) { return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF); }

}  // namespace delmo::controls
