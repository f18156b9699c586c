#include "forms/font.h"
#include "forms/format.h"

#include <algorithm>
#include <cmath>

namespace delmo::forms {

LOGFONTW ToLogFont(const FontDesc& f) {
  LOGFONTW lf{};
  const int dpi = ScreenDpiY();
  // Size x dpi is exact in double, and one division cannot land a 32-bit x87 quotient on the
  // other side of a half: both programs give the same height.
  lf.lfHeight = -static_cast<LONG>(std::lrint(static_cast<double>(f.Size) * dpi / 72.0));
  lf.lfWeight = f.Bold ? FW_BOLD : f.Weight;
  lf.lfItalic = f.Italic;
  lf.lfUnderline = f.Underline;
  lf.lfStrikeOut = f.Strikethrough;
  lf.lfCharSet = static_cast<BYTE>(f.Charset);
  lf.lfOutPrecision = OUT_DEFAULT_PRECIS;
  lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
  lf.lfQuality = DEFAULT_QUALITY;
  lf.lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
  std::size_t n = std::min<std::size_t>(f.Name.size(), LF_FACESIZE - 1);
  std::copy_n(f.Name.c_str(), n, lf.lfFaceName);
  return lf;
}

HFONT CreateFontFrom(const FontDesc& f) {
  LOGFONTW lf = ToLogFont(f);
  return CreateFontIndirectW(&lf);
}

}  // namespace delmo::forms
