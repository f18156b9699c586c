/*
 * Lets tests paint a button in memory: they pass dc() to the drawing code, then read single pixels
 * through at or the whole picture, row by row, through Copy. FixtureButton supplies a new plain
 * model on each call, for a test to alter freely.
 */
#include "tests/controls/button/render_target.h"

namespace delmo::controls::testing {

RenderTarget::RenderTarget(int w, int h) { buffer_.Resize(w, h); }

COLORREF RenderTarget::at(int x, int y) const { return buffer_.Pixel(x, y); }

void RenderTarget::BlitTo(RenderTarget& dst, int x, int y) const {
  BitBlt(dst.dc(), x, y, width(), height(), dc(), 0, 0, SRCCOPY);
}

delmo::testing::Pixels RenderTarget::Copy() const {
  delmo::testing::Pixels p;
  p.width = width();
  p.height = height();
  p.data.reserve(static_cast<size_t>(p.width) * p.height);
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) p.data.push_back(at(x, y));
  return p;
}

ButtonModel FixtureButton(long style) {
  ButtonModel m;
  m.ButtonStyle = style;
  m.BackColor = RGB(200, 150, 100);
  m.ColorScheme = style == 4 ? 0 : 3;
  m.Caption.clear();
  m.ShowFocusRect = false;
  return m;
}

}  // namespace delmo::controls::testing
