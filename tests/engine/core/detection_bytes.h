#pragma once
// Byte-buffer helpers for the detection core's tests.

#include <cstdint>
#include <string_view>
#include <vector>

namespace delmo::engine::testing {

using Bytes = std::vector<std::uint8_t>;

inline Bytes ToBytes(std::string_view text) { return Bytes(text.begin(), text.end()); }

// The standard anti-virus test file (68 bytes).
inline constexpr std::string_view kEicar =
    "X5O!P%@AP[4\\PZX54(P^)7CC)7}$EICAR-STANDARD-ANTIVIRUS-TEST-FILE!$H+H*";

}  // namespace delmo::engine::testing
