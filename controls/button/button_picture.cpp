/*
 * Blends a bitmap or icon into what a device context already shows. DrawPicture loads the picture
 * into one 32-bit DIB and the background into another of the same size, mixes the first into the
 * second pixel by pixel, and copies the result back in one step. A 32-bit bitmap brings its own
 * alpha; other pictures use a mask colour for their transparent parts. GDI calls and direct access
 * to the pixels alternate, so GdiFlush has to stand between them.
 */
#include "controls/button/button_picture.h"

#include <algorithm>
#include <vector>

#include "controls/button/button_colors.h"
#include "controls/button/core/colour_arithmetic.h"
#include "controls/shared/gdi_owned.h"

namespace delmo::controls {

namespace {

// Serves both as the backdrop icons are drawn on and as their mask, so the two uses must stay the
// same colour.
constexpr COLORREF kIconMask = 0xC0C0C0;

// Copies the picture into a 32-bpp DIB (icons over the icon mask colour).
bool LoadPixels(const forms::PictureRef& p, const Dib32& dst) {
  MemoryDc dc;
  SelectIn sel(dc.get(), dst.bitmap.get());
  if (p.icon) {
    const RECT r{0, 0, dst.width, dst.height};
    {
      Brush b(CreateSolidBrush(kIconMask));
      FillRect(dc.get(), &r, b.get());
    }
    return DrawIconEx(dc.get(), 0, 0, p.icon, dst.width, dst.height, 0, nullptr, DI_NORMAL) != FALSE;
  }
  BITMAP bm{};
  // A destroyed handle makes GetObjectW return 0, which ends here as a failed load.
  if (!p.bitmap || GetObjectW(p.bitmap, sizeof(bm), &bm) != sizeof(bm)) return false;
  if (bm.bmBitsPixel == 32) {
    // Keep the alpha byte: read the bitmap's own rows, then copy what fits.
    BITMAPINFO bi = DibInfo(bm.bmWidth, -bm.bmHeight);
    std::vector<DWORD> rows(static_cast<size_t>(bm.bmWidth) * bm.bmHeight);
    MemoryDc screen;
    if (!GetDIBits(screen.get(), p.bitmap, 0, bm.bmHeight, rows.data(), &bi, DIB_RGB_COLORS))
      return false;
    for (int y = 0; y < std::min<int>(dst.height, bm.bmHeight); ++y)
      for (int x = 0; x < std::min<int>(dst.width, bm.bmWidth); ++x)
        dst.bits[static_cast<size_t>(y) * dst.width + x] = rows[static_cast<size_t>(y) * bm.bmWidth + x];
    return true;
  }
  MemoryDc src;
  SelectIn s(src.get(), p.bitmap);
  return BitBlt(dc.get(), 0, 0, dst.width, dst.height, src.get(), 0, 0, SRCCOPY) != FALSE;
}

// Dividing by 256 rounds down a little: 200 over 100 at a = 128 gives 149, and 255 over 255 gives
// 254. The caller therefore handles a = 0 and a = 255 without it.
std::uint8_t Blend(int pic, int bg, int a) {
  return static_cast<std::uint8_t>((pic * a + bg * (255 - a)) / 256);
}

}  // namespace

bool Is32BitBitmap(const forms::PictureRef& p) {
  BITMAP bm{};
  return p.bitmap && !p.icon && GetObjectW(p.bitmap, sizeof(bm), &bm) == sizeof(bm) &&
         bm.bmBitsPixel == 32;
}

void DrawPicture(HDC dc, int x, int y, const forms::PictureRef& p, const PictureDraw& how) {
  const int w = p.width, h = p.height;
  if (w < 1 || h < 1 || (!p.bitmap && !p.icon)) return;
  Dib32 pic = MakeDib32(w, h);
  Dib32 bg = MakeDib32(w, h);
  if (!pic.bits || !bg.bits) return;
  const bool alpha = Is32BitBitmap(p);
  if (!LoadPixels(p, pic)) return;
  GdiFlush();
  {
    // The inner block releases bg from this context, since a bitmap can be selected into only one
    // at a time and it is selected again below.
    MemoryDc mem;
    SelectIn sel(mem.get(), bg.bitmap.get());
    BitBlt(mem.get(), 0, 0, w, h, dc, x, y, SRCCOPY);
  }
  GdiFlush();
  // Resolved once per picture rather than per pixel.
  std::optional<COLORREF> mask = p.icon ? std::optional<COLORREF>(kIconMask) : how.mask;
  // Matches the mask to a colour the target can show, and drops the top byte so that it compares
  // with plain RGB.
  if (mask) mask = GetNearestColor(dc, *mask) & 0xFFFFFF;
  const std::uint8_t* light = LightTable();
  const std::uint8_t* dark = DarkTable();

  for (int i = 0; i < w * h; ++i) {
    const DWORD px = pic.bits[i];
    int a = how.opacity;
    if (alpha) {
      // Pixel alpha and overall opacity multiply: 128 with 128 gives 64.
      a = static_cast<int>(((px >> 24) & 0xFF) * how.opacity / 255);
    } else if (mask && DibPixelToColor(px) == *mask) {
      continue;
    }
    if (a == 0) continue;
    int r = (px >> 16) & 0xFF, g = (px >> 8) & 0xFF, b = px & 0xFF;
    // Only the colour is replaced; a keeps the picture's shape and soft edges, and grey and effect
    // are ignored.
    if (how.silhouette) {
      const COLORREF s = *how.silhouette;
      r = GetRValue(s), g = GetGValue(s), b = GetBValue(s);
    } else {
      // Grey comes first, so the effect lightens or darkens the grey level.
      if (how.grey) r = g = b = GreyLevel(r, g, b);
      if (how.effect == 1) r = light[r], g = light[g], b = light[b];
      if (how.effect == 2) r = dark[r], g = dark[g], b = dark[b];
    }
    if (a == 255) {
      bg.bits[i] = DWORD(r) << 16 | DWORD(g) << 8 | DWORD(b);
    } else {
      const DWORD o = bg.bits[i];
      bg.bits[i] = DWORD(Blend(r, (o >> 16) & 0xFF, a)) << 16 |
                   DWORD(Blend(g, (o >> 8) & 0xFF, a)) << 8 | DWORD(Blend(b, o & 0xFF, a));
    }
  }
  MemoryDc mem;
  SelectIn sel(mem.get(), bg.bitmap.get());
  BitBlt(dc, x, y, w, h, mem.get(), 0, 0, SRCCOPY);
}

}  // namespace delmo::controls
