#pragma once

// The settings file "DELMO.ini": two fixed lines ended by CR alone, then one digit per stored
// option box, 61 bytes in all and no line break after the digits.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace delmo::engine {

inline constexpr std::size_t kStoredBoxCount = 10;  // ck1 .. ckHer, then Run at Startup
inline constexpr std::size_t kSettingsFileSize = 61;

using StoredBoxes = std::array<int, kStoredBoxCount>;
using LoadedBoxes = std::array<std::optional<int>, kStoredBoxCount>;

// The file's bytes for the box values; a value outside 0..2 is written as "0".
std::string EncodeSettings(const StoredBoxes& values);

// What a file sets: the last ten bytes, place k setting box k when it is "0", "1" or "2" and
// leaving it otherwise. A file shorter than ten bytes sets only its leading places; a trailing
// CR LF or junk shifts the places, as it always did.
LoadedBoxes DecodeSettings(std::string_view bytes);

}  // namespace delmo::engine
