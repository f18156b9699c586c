/*
 * Maps each Align value to a menu anchor and flags in one switch, holding no state.
 */
#include "controls/button/button_dropdown.h"

namespace delmo::controls {

DropDownPlacement PlaceDropDown(int align, UINT flags, int w, int h) {
  switch (align) {
    case 0: return {true, 0, h, flags, false};
    case 1: return {true, 0, 0, TPM_BOTTOMALIGN, true};
    // Right-aligned at x = 0, the menu extends leftwards from the button's left edge.
    case 2: return {true, 0, 0, flags | TPM_RIGHTALIGN, true};
    case 3: return {true, w, 0, flags, false};
    case 4: return {true, 0, 0, TPM_BOTTOMALIGN | TPM_RIGHTALIGN, true};
    case 5: return {true, 0, h, flags | TPM_RIGHTALIGN, true};
    case 6: return {true, w, 0, TPM_BOTTOMALIGN, true};
    case 7: return {true, w, h, flags, false};
    default: return {};
  }
}

}  // namespace delmo::controls
