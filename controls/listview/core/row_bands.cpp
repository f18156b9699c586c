/*
 * Computes a cell's background colour from its position alone, with no state kept per row.
 */
#include "controls/listview/core/row_bands.h"

namespace delmo::controls {

int32_t RowDecorationColor(const RowDecorationSettings& s, int32_t row, int32_t column) {
  if (!s.on || row < 0 || (s.style != 0 && s.style != 3)) return -1;
  // With rowDepth 1, rows 0 and 1 form band 0 and rows 2 and 3 band 1. A negative depth alternates
  // single rows, base colour first.
  const int32_t band = s.rowDepth >= 0 ? row / (s.rowDepth + 1) : row + 1;
  bool base = band % 2 == 1;
  if (s.style == 3 && column % 2 == 1) base = !base;
  return base ? s.baseColor : s.offsetColor;
}

}  // namespace delmo::controls
