/*
 * Turns raw file bytes into the NUL-free, upper-cased form that pattern searches compare against,
 * and tests attribute values against a fixed list.
 */
#include "engine/core/scan_text.h"

namespace delmo::engine {

char UpperAnsiByte(char c) {
  // The unsigned cast matters: 0xE9 in a signed char is negative and would miss the range below;
  // here it becomes 0xC9.
  const auto b = static_cast<unsigned char>(c);
  if ((b >= 'a' && b <= 'z') || (b >= 0xE0 && b <= 0xFE && b != 0xF7)) {
    return static_cast<char>(b - 0x20);
  }
  switch (b) {
    case 0x9A: return static_cast<char>(0x8A);
    case 0x9C: return static_cast<char>(0x8C);
    case 0x9E: return static_cast<char>(0x8E);
    case 0xFF: return static_cast<char>(0x9F);
    default: return c;
  }
}

std::string UpperNoNulls(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (char c : bytes) {
    if (c != '\0') out.push_back(UpperAnsiByte(c));
  }
  return out;
}

bool IsHiddenItemAttributes(std::uint32_t attributes) {
  switch (attributes) {
    case 2: case 3: case 6: case 18: case 19: case 22: case 34: case 35: case 50:
      return true;
    default:
      return false;
  }
}

}  // namespace delmo::engine
