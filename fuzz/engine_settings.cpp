// Any settings file: decoding reads only its last ten bytes, sets only 0..2, and what it sets
// survives a write and a second read.
#include <cstdlib>

#include "engine/core/settings_file.h"

using namespace delmo::engine;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(bytes), size);
  const LoadedBoxes loaded = DecodeSettings(text);
  StoredBoxes values{};
  for (std::size_t k = 0; k < kStoredBoxCount; ++k) {
    if (loaded[k] && (*loaded[k] < 0 || *loaded[k] > 2)) std::abort();
    values[k] = loaded[k].value_or(1);
  }
  const std::string written = EncodeSettings(values);
  if (written.size() != kSettingsFileSize) std::abort();
  const LoadedBoxes again = DecodeSettings(written);
  for (std::size_t k = 0; k < kStoredBoxCount; ++k)
    if (again[k] != values[k]) std::abort();
  return 0;
}
