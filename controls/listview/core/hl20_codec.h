// The HL20 list file: "HL20", the row count (Int32) and the ListMode 2 record as the old
// runtime wrote a record with dynamic arrays (per array: Int16 dimension count, then for one
// dimension Int32 element count and Int32 lower bound, then the elements; strings as a UInt16
// byte length and ANSI bytes). A never-dimensioned array is an Int16 0 and nothing else.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "controls/listview/core/list_types.h"

namespace delmo::controls {

struct Hl20File {
  int32_t count = 0;
  Hl20Record record;
};

// nullopt when a string is longer than 65,535 bytes (the format cannot hold it).
std::optional<std::vector<uint8_t>> EncodeHl20(const Hl20File& file);

// Validates the whole input; nullopt for a wrong magic, a short or truncated file, a dimension
// count other than 0 or 1, a negative element count, bounds that overflow Int32 or elements
// needing more bytes than are left, or a record that would hold more than maxHeldBytes of
// memory (arrays and texts, as counted before each allocation). Trailing bytes are ignored.
std::optional<Hl20File> DecodeHl20(std::span<const uint8_t> bytes,
                                   size_t maxHeldBytes = SIZE_MAX);

}  // namespace delmo::controls
