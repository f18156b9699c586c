/*
 * Keeps one process-wide, atomic count of live GDI objects and creates 32-bit DIB sections. The
 * owner classes raise the count when they take a handle and lower it when they delete it or give
 * it away.
 */
#include "controls/button/gdi_objects.h"

namespace delmo::controls {

namespace {
std::atomic<long> g_live{0};
}

long LiveButtonGdiObjects() { return g_live.load(); }

void detail::CountGdiObject(long delta) { g_live += delta; }

Dib32 MakeDib32(int width, int height) {
  Dib32 d;
  if (width < 1 || height < 1) return d;
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
  bi.bmiHeader.biWidth = width;
  bi.bmiHeader.biHeight = -height;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  bi.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  d.bitmap = Bitmap(CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0));
  // Failure looks the same as a size below 1: an empty Dib32 with null bits, so callers must test
  // it before writing pixels.
  if (!d.bitmap) return Dib32{};
  d.bits = static_cast<DWORD*>(bits);
  d.width = width;
  d.height = height;
  return d;
}

}  // namespace delmo::controls
