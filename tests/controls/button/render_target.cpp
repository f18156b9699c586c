#include "tests/controls/button/render_target.h"


namespace delmo::controls::testing {

RenderTarget::RenderTarget(int w, int h) : dib_(MakeDib32(w, h)) {
  dc_ = CreateCompatibleDC(nullptr);
  old_ = SelectObject(dc_, dib_.bitmap.get());
}

RenderTarget::~RenderTarget() {
  SelectObject(dc_, old_);
  DeleteDC(dc_);
}

COLORREF RenderTarget::at(int x, int y) const {
  GdiFlush();
  const DWORD px = dib_.bits[static_cast<size_t>(y) * dib_.width + x];
  return RGB((px >> 16) & 0xFF, (px >> 8) & 0xFF, px & 0xFF);
}

void RenderTarget::BlitTo(RenderTarget& dst, int x, int y) const {
  BitBlt(dst.dc(), x, y, width(), height(), dc_, 0, 0, SRCCOPY);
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
