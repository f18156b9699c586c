/*
 * Computes where a header caption goes and in which coloured copies it is drawn, without touching
 * a device context. The layout gives the base rectangle, and the passes give offsets from it.
 */
#include "controls/listview/skin/header_text_layout.h"

#include <cmath>

namespace delmo::controls {

HeaderTextLayout LayoutHeaderText(const HeaderTextInput& in) {
  HeaderTextLayout out{in.item, DT_SINGLELINE | DT_VCENTER};
  const int32_t width = in.item.right - in.item.left;
  switch (in.align) {
    case 1:
      out.rect.left = in.item.left + (width - in.textWidth) - 4;
      break;
    case 2:
      // Halves round to the even number: 61 spare pixels give 30.5 and so 30.
      out.rect.left = in.item.left + static_cast<LONG>(std::lrint((width - in.textWidth) / 2.0));
      break;
    default:
      out.rect.left = in.item.left + in.iconRoom + 4;
      break;
  }
  if ((in.align == 1 || in.align == 2) && out.rect.left < in.item.left + in.textWidth)
    out.rect.left = in.item.left + in.iconRoom + 8;
  // With width 100 and no icon, a text of 86 still fits and one of 87 gets the ellipsis.
  if (in.textWidth + in.iconRoom + 14 > width) {
    out.flags |= DT_END_ELLIPSIS;
    out.rect.right -= 4;
  }
  return out;
}

std::vector<HeaderTextPass> HeaderTextPasses(int32_t textEffect, COLORREF text) {
  constexpr COLORREF kShadowLight = RGB(0xFF, 0xFF, 0xFF), kRaisedLight = RGB(0xEF, 0xEF, 0xEF);
  constexpr COLORREF kGrey = RGB(0x80, 0x80, 0x80);
  switch (textEffect) {
    case 1:
      return {{kShadowLight, 0, 0}, {kGrey, 1, 1}, {text, 1, 0}};
    case 2:
      return {{kRaisedLight, 0, 0}, {kGrey, 1, 1}, {text, 0, 0}};
    default:
      return {{text, 0, 0}};
  }
}

}  // namespace delmo::controls
