#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>

#include "forms/property_bag.h"

namespace delmo::controls {

// How one picture is laid onto the button's face.
struct PictureDraw {
  std::optional<COLORREF> silhouette;  // paint the visible pixels in this colour instead
  std::optional<COLORREF> mask;        // pixels of this colour stay transparent (not for 32-bit)
  long effect = 0;                     // 1 lighter, 2 darker, others none
  std::uint8_t opacity = 255;
  bool grey = false;                   // GreyLevel: 0.3 R + 0.59 G + 0.11 B
};

// True for a bitmap of 32 bits per pixel (drawn with its own alpha).
bool Is32BitBitmap(const forms::PictureRef& p);

// Draws p at (x, y), p.width x p.height pixels, blending with what dc holds there. Icons are
// drawn over the fixed mask colour C0C0C0 first. A destroyed handle draws nothing.
void DrawPicture(HDC dc, int x, int y, const forms::PictureRef& p, const PictureDraw& how);

}  // namespace delmo::controls
