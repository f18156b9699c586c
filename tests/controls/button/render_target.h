#pragma once

#include <windows.h>

#include "controls/button/button_model.h"
#include "controls/shared/gdi_owned.h"
#include "tests/support/pixels.h"

namespace delmo::controls::testing {

// A W x H 32-bpp DIB selected into a memory DC, for painting a button without a window.
class RenderTarget {
 public:
  RenderTarget(int w, int h);
  RenderTarget(const RenderTarget&) = delete;
  RenderTarget& operator=(const RenderTarget&) = delete;

  HDC dc() const { return buffer_.dc(); }
  int width() const { return buffer_.width(); }
  int height() const { return buffer_.height(); }
  // Pixel as COLORREF (0x00BBGGRR).
  COLORREF at(int x, int y) const;
  // Copies this picture into another at (x, y).
  void BlitTo(RenderTarget& dst, int x, int y) const;
  // A copy of every pixel (for the artifacts folder).
  delmo::testing::Pixels Copy() const;

 private:
  BackBuffer buffer_;
};

// The fixture button: BackColor RGB(200, 150, 100) assigned (ColorScheme 3 except in style 4,
// where the assignment keeps the scheme), empty caption, enabled, parent active, no focus,
// ShowFocusRect False.
ButtonModel FixtureButton(long style);

}  // namespace delmo::controls::testing
