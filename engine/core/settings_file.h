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

// The file's bytes for the box values; a value outside 0..2 is written as "0".
std::string EncodeSettings(const StoredBoxes& values);

// What a file sets: its last ten bytes, once trailing CR and LF are set aside (an editor may
// add a line break on save), give the ten boxes in file order, but only when every one of them
// is "0", "1" or "2". Anything else (junk, a shorter or foreign file) sets nothing, so a damaged
// file can never switch a box on, automatic deletion least of all.
std::optional<StoredBoxes> DecodeSettings(std::string_view bytes);

}  // namespace delmo::engine
