// Test fixtures spell UTF-16LE byte strings from ASCII, as they appear inside files.
#pragma once

#include <string>

namespace delmo::testing {

inline std::string Utf16Bytes(const std::string& ascii) {
  std::string out;
  for (char c : ascii) {
    out.push_back(c);
    out.push_back('\0');
  }
  return out;
}

}  // namespace delmo::testing
