#include "tests/support/pixels.h"

namespace delmo::testing {

Pixels CaptureClient(HWND hwnd) {
  Pixels out;
  UpdateWindow(hwnd);
  RECT rc;
  if (!GetClientRect(hwnd, &rc) || rc.right <= 0 || rc.bottom <= 0) return out;
  const int w = rc.right, h = rc.bottom;
  HDC window_dc = GetDC(hwnd);
  HDC mem = CreateCompatibleDC(window_dc);
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
  bi.bmiHeader.biWidth = w;
  bi.bmiHeader.biHeight = -h;  // top-down rows
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  bi.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP dib = CreateDIBSection(window_dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (dib && bits) {
    HGDIOBJ old = SelectObject(mem, dib);
    BitBlt(mem, 0, 0, w, h, window_dc, 0, 0, SRCCOPY);
    GdiFlush();
    out.width = w;
    out.height = h;
    out.data.resize(static_cast<size_t>(w) * h);
    const auto* src = static_cast<const unsigned char*>(bits);
    for (size_t i = 0; i < out.data.size(); ++i)
      out.data[i] = RGB(src[i * 4 + 2], src[i * 4 + 1], src[i * 4 + 0]);
    SelectObject(mem, old);
  }
  if (dib) DeleteObject(dib);
  DeleteDC(mem);
  ReleaseDC(hwnd, window_dc);
  return out;
}

}  // namespace delmo::testing
