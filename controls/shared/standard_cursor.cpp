/*
 * Turns a pointer number into a predefined cursor id through one switch, where 5 and 15 share an
 * entry. The result is a resource number cast to a pointer, not text to read.
 */
#include "controls/shared/standard_cursor.h"

namespace delmo::controls {

LPCWSTR StandardCursor(int pointer) {
  switch (pointer) {
    case 1: return IDC_ARROW;
    case 2: return IDC_CROSS;
    case 3: return IDC_IBEAM;
    case 4: return IDC_ICON;
    case 5: case 15: return IDC_SIZEALL;
    case 6: return IDC_SIZENESW;
    case 7: return IDC_SIZENS;
    case 8: return IDC_SIZENWSE;
    case 9: return IDC_SIZEWE;
    case 10: return IDC_UPARROW;
    case 11: return IDC_WAIT;
    case 12: return IDC_NO;
    case 13: return IDC_APPSTARTING;
    case 14: return IDC_HELP;
    default: return nullptr;
  }
}

}  // namespace delmo::controls
