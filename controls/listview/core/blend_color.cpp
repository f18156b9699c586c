/*
 * Lightens a packed colour one channel at a time and drops its top byte.
 */
#include "controls/listview/core/blend_color.h"

#include <algorithm>

namespace delmo::controls {

int32_t BlendColor(int32_t color, int32_t alpha) {
  const uint32_t c = static_cast<uint32_t>(color);
  int32_t result = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const int32_t channel = static_cast<int32_t>((c >> shift) & 0xFF);
    // Channel 100 at alpha 176: 100 * 79 / 255 = 30, then 30 + 176 = 206.
    const int32_t mixed = std::min(255, channel * (255 - alpha) / 255 + alpha);
    result |= (mixed & 0xFF) << shift;
  }
  return result;
}

}  // namespace delmo::controls
