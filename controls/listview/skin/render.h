// clsRender: the stateless blits the skins draw with (GDI and msimg32).
#pragma once

#include <windows.h>

#include <cstdint>

#include "controls/shared/gdi_owned.h"

namespace delmo::controls {

class clsRender {
 public:
  int32_t Mask() const { return mask_; }
  void Mask(int32_t v) { mask_ = v; }

  // Constant alpha lTrsIdx (0 means 200).
  void AlphaBlit(HDC dst, int dx, int dy, int dw, int dh, HDC src, int sx, int sy, int sw, int sh,
                 uint8_t lTrsIdx) const;
  // Per-pixel source alpha times lTrsIdx (0 or above 255 means 200).
  void AlphaPixel(HDC dst, int dx, int dy, int dw, int dh, HDC src, int sx, int sy, int sw, int sh,
                  int32_t lTrsIdx) const;
  void Blit(HDC dst, int dx, int dy, int dw, int dh, HDC src, int sx, int sy,
            DWORD eFlags = SRCCOPY) const;
  // Colour-on-colour stretching: the default black-on-white mode smears squashed skins.
  void Stretch(HDC dst, int dx, int dy, int dw, int dh, HDC src, int sx, int sy, int sw, int sh,
               DWORD eFlags = SRCCOPY, bool bPrsClr = false) const;
  // lTrsColor transparent; with bRemapTrans the source pixel at (sx, sy) is.
  void Transparent(HDC dst, int dx, int dy, int dw, int dh, HDC src, int sx, int sy, int sw, int sh,
                   COLORREF lTrsColor, bool bRemapTrans = false) const;
  // The same effect from monochrome masks; true when the final copy succeeded.
  bool TransMask(HDC dst, int dx, int dy, int dw, int dh, HDC src, int sx, int sy, int sw, int sh,
                 COLORREF lTrsColor) const;
  void Tile(HDC dst, int dx, int dy, int dw, int dh, HDC src, int sw, int sh, int offsetX = 0,
            int offsetY = 0) const;
  // eDirection 0 horizontal, 1 vertical; lRight and lBottom are a width and a height.
  void Gradient(HDC dc, int left, int right, int top, int bottom, COLORREF start, COLORREF end,
                int eDirection, bool bJuxtapose = false) const;
  static int32_t XPShift(int32_t lColor, int32_t Base = 176);
  static int32_t TranslateColor(int32_t oColor, HPALETTE hPal = nullptr);
  static void SetBrushOrigin(HDC dc, int x, int y, int w, int h);
  static int32_t GetBlendVal(float value);

 private:
  int32_t mask_ = 0xFF00FF;
};

}  // namespace delmo::controls
