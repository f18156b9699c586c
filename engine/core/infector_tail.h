#pragma once

// The file-infector tail test: two byte patterns searched in a 40,000-byte window near the end
// of programs of at least 40,971 bytes.

#include <cstdint>
#include <string_view>

namespace delmo::engine {

inline constexpr std::int64_t kInfectorMinSize = 40'971;
inline constexpr std::int64_t kInfectorTailSize = 40'000;

// 0-based offset of the tail window: it starts at 1-based position size - 40,000 and so ends one
// byte before the end of the file.
inline constexpr std::int64_t InfectorTailOffset(std::int64_t size) {
  return size - kInfectorTailSize - 1;
}

// True when a pattern starts at the tail's second byte or later (a pattern at its first byte
// does not count).
bool TailHasInfectorPattern(std::string_view tail);

}  // namespace delmo::engine
