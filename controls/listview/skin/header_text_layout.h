// Where the skinned header draws an item's caption: a pure function of the column.
#pragma once

#include <windows.h>

#include <cstdint>

namespace delmo::controls {

struct HeaderTextInput {
  RECT item;          // the item's rectangle
  int32_t align;      // fmt & 3: 0 left, 1 right, 2 centre (3 as left)
  int32_t textWidth;  // from GetTextExtentPoint32
  int32_t iconRoom;   // icon width + 2 when the column has an image, else 0
};

struct HeaderTextLayout {
  RECT rect;
  UINT flags;  // DT_SINGLELINE | DT_VCENTER, plus DT_END_ELLIPSIS when it does not fit
};

HeaderTextLayout LayoutHeaderText(const HeaderTextInput& in);

}  // namespace delmo::controls
