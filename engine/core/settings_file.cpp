/*
 * Converts the option values to and from the settings text; decoding ignores the header and looks
 * only at the trailing digits.
 */
#include "engine/core/settings_file.h"

namespace delmo::engine {

namespace {
constexpr std::string_view kHeader = "DELMO Configuration\rDon't Change Anything Manually\r";
static_assert(kHeader.size() + kStoredBoxCount == kSettingsFileSize);
}  // namespace

std::string EncodeSettings(const StoredBoxes& values) {
  std::string bytes(kHeader);
  for (int v : values) bytes.push_back(v >= 0 && v <= 2 ? static_cast<char>('0' + v) : '0');
  return bytes;
}

std::optional<StoredBoxes> DecodeSettings(std::string_view bytes) {
  const std::size_t end = bytes.find_last_not_of("\r\n");
  // The last kept character has index end, so end + 1 is the remaining length. Requiring at least
  // ten also keeps the subtraction below from wrapping around.
  if (end == std::string_view::npos || end + 1 < kStoredBoxCount) return std::nullopt;
  const std::string_view places = bytes.substr(end + 1 - kStoredBoxCount, kStoredBoxCount);
  StoredBoxes boxes{};
  for (std::size_t k = 0; k < kStoredBoxCount; ++k) {
    const char c = places[k];
    if (c < '0' || c > '2') return std::nullopt;
    boxes[k] = c - '0';
  }
  return boxes;
}

}  // namespace delmo::engine
