// Where the skinned header draws an item's caption: a pure function of the column.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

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

// One DrawText of a caption: its colour and its offset from the layout rectangle.
struct HeaderTextPass {
  COLORREF colour;
  int dx, dy;
};

// The copies a caption is drawn in, in order, by TextEffect: 1 shadowed, 2 raised (a light
// copy, a grey one a pixel right and down, then the text itself; a shadowed text sits one
// pixel further right, so its light copy shows on the left); anything else the text once.
std::vector<HeaderTextPass> HeaderTextPasses(int32_t textEffect, COLORREF text);

}  // namespace delmo::controls
