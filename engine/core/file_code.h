#pragma once
// The 12-character file code: two six-character halves, each the upper-case hexadecimal
// sum of round(v^2.2) over 200 window bytes, padded with "*" and cut to six characters.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace delmo::engine {

// What an unreadable or empty file gets; no computation can produce it (eleven zeros).
inline constexpr std::string_view kFailureCode = "00000000000";

// Files of more than this many bytes are not read whole (and get the failure value from
// the whole-file code).
inline constexpr std::uint64_t kMaxWholeFileBytes = 140'000'000;

// round(v^2.2) for a byte value, exactly as the double computation rounds it.
std::uint32_t PowerTerm(std::uint8_t v);

// The bytes of a file that the code is computed over.
struct CodeWindow {
  std::uint64_t offset = 0;  // 0-based file offset
  std::uint32_t length = 0;  // bytes to read (at most 410)
};
// Above 4,400 bytes: 410 bytes from offset 3,999; otherwise the first min(size, 410).
CodeWindow ChooseCodeWindow(std::uint64_t fileSize);

// The code of a window's bytes: bytes 1-200 feed the first half, 201-400 the second.
std::string CodeOfWindow(std::span<const std::uint8_t> window);

// The code of a whole file held in memory: the window chosen by its size, or the failure
// value for an empty one.
std::string CodeOfBytes(std::span<const std::uint8_t> content);

// The whole-file variant's answer given the window code of a file of that size: the same
// code for 1 to 140,000,000 bytes, the failure value otherwise.
std::string WholeFileCode(std::string_view windowCode, std::uint64_t fileSize);

// The bucket of a code: its first character "1"-"9" → 1-9, "A"-"F" → 10-15, else 0.
std::uint8_t HexDigitIndex(std::string_view code);

}  // namespace delmo::engine
