#pragma once
// Damaged settings files for the settings tests.

#include <cstddef>
#include <random>
#include <string>

#include "engine/core/settings_file.h"

namespace delmo::engine::testing {

// 4 KB of random bytes (a fixed seed: every run reads the same) whose place (1 to 10) among the
// last ten reads "1".
inline std::string RandomBytesTicking(std::size_t place) {
  std::string bytes(4096, '\0');
  std::mt19937 random(4096);
  for (char& b : bytes) b = static_cast<char>(random());
  bytes[bytes.size() - kStoredBoxCount + place - 1] = '1';
  return bytes;
}

}  // namespace delmo::engine::testing
