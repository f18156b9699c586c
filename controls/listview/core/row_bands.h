// Row decoration: alternating background bands by display row, by formula so rows added
// later band like the rest.
#pragma once

#include <cstdint>

namespace delmo::controls {

struct RowDecorationSettings {
  bool on = false;
  int32_t style = 0;          // 0 bands by row, 3 by row and column; others give no colour
  int32_t baseColor = 0;      // after the XP lightening
  int32_t offsetColor = 0;
  bool xpColors = false;
  int32_t rowDepth = 0;
};

// Bands of (depth + 1) rows alternate, the first in the offset colour; style 3 swaps the
// colours on odd columns. -1 (not set) for other styles or a negative row.
int32_t RowDecorationColor(const RowDecorationSettings& s, int32_t row, int32_t column);

}  // namespace delmo::controls
