#pragma once

// The icon heuristic over bytes: the 16x16 24-bit image the icon was drawn on, laid out as the
// bitmap file it would be, hashed, and looked up in the table of known malware icons.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace delmo::engine {

inline constexpr int kIconSide = 16;
inline constexpr size_t kIconPixelBytes = kIconSide * kIconSide * 3;  // 768, rows of 48 bytes
inline constexpr size_t kIconFileBytes = 54 + kIconPixelBytes;         // 822

// The bitmap file of a 16x16 bottom-up 24-bit image: "BM", size 822, offset 54, a 40-byte
// info header (1 plane, 24 bits, BI_RGB, image size 768, resolutions and colours 0), then the
// BGR rows as given (bottom row first).
std::array<std::uint8_t, kIconFileBytes> IconBitmapFile(
    const std::array<std::uint8_t, kIconPixelBytes>& bottom_up_bgr);

// Sum of the squares of every byte but the first, in upper-case hexadecimal without leading
// zeros ("0" for none).
std::string FileSquareSumHex(std::string_view bytes);

// Index 0..26 of the first table entry equal to the hash, or -1. Entry 3 is empty; 10 and 12
// are equal, so that value reports 10.
// Hashes added by tests are searched after the table, from index 27 on.
int FindIconHash(std::string_view hash);

// Test hook: appends a hash to the searched table; returns its index.
int AddIconHashForTest(std::string hash);
void ClearIconHashesForTest();

}  // namespace delmo::engine
