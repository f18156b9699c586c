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

LoadedBoxes DecodeSettings(std::string_view bytes) {
  LoadedBoxes boxes{};
  const std::string_view tail =
      bytes.size() > kStoredBoxCount ? bytes.substr(bytes.size() - kStoredBoxCount) : bytes;
  for (std::size_t k = 0; k < tail.size(); ++k) {
    const char c = tail[k];
    if (c >= '0' && c <= '2') boxes[k] = c - '0';
  }
  return boxes;
}

}  // namespace delmo::engine
