// Any settings file: decoding sets all ten boxes or none, sets only 0..2, ignores a trailing line
// break, and what it sets survives a write and a second read.
#include <cstdlib>
#include <string>

#include "engine/core/settings_file.h"

using namespace delmo::engine;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(bytes), size);
  const std::optional<StoredBoxes> loaded = DecodeSettings(text);
  if (DecodeSettings(text + "\r\n") != loaded) std::abort();
  if (!loaded) return 0;
  for (int v : *loaded)
    if (v < 0 || v > 2) std::abort();
  const std::string written = EncodeSettings(*loaded);
  if (written.size() != kSettingsFileSize) std::abort();
  if (DecodeSettings(written) != loaded) std::abort();
  return 0;
}
