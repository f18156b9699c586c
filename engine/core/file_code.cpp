/*
 * Computes a short text code for a file from a small window of its bytes. The file size picks the
 * window, its bytes are split into two runs of up to 200, and the sum of each run's table values
 * becomes six characters. CodeOfBytes does all this for content in memory, while ChooseCodeWindow
 * and CodeOfWindow serve a caller that has read only the window.
 */
#include "engine/core/file_code.h"

#include <array>
#include <cmath>

namespace delmo::engine {
namespace {

constexpr std::uint64_t kSmallFileLimit = 4'400;
constexpr std::uint64_t kLargeFileWindowOffset = 3'999;
constexpr std::uint32_t kWindowBytes = 410;
constexpr std::size_t kHalfBytes = 200;

// No term lies within 0.003 of a half, so rounding each power once is exact.
const std::array<std::uint32_t, 256>& PowerTable() {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (int v = 0; v < 256; ++v) t[v] = static_cast<std::uint32_t>(std::lrint(std::pow(v, 2.2)));
    return t;
  }();
  return table;
}

std::uint32_t SumOf(std::span<const std::uint8_t> bytes) {
  const auto& table = PowerTable();
  std::uint32_t sum = 0;
  // Each term is below 200,000, so the 200 bytes of a half sum to under 40,000,000 and can't
  // overflow 32 bits.
  for (std::uint8_t b : bytes) sum += table[b];
  return sum;
}

// Upper-case hex without leading zeros, then "******", cut to six characters.
std::string Half(std::uint32_t sum) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string hex;
  do {
    hex.insert(hex.begin(), kDigits[sum & 0xF]);
    sum >>= 4;
  } while (sum != 0);
  // A sum of 0x1A3 gives "1A3***" and 0 gives "0*****"; a seven-digit sum loses its lowest digit.
  hex += "******";
  hex.resize(6);
  return hex;
}

}  // namespace

std::uint32_t PowerTerm(std::uint8_t v) { return PowerTable()[v]; }

CodeWindow ChooseCodeWindow(std::uint64_t fileSize) {
  // A file of 4,401 bytes still has 402 from the offset on, enough to fill both halves.
  if (fileSize > kSmallFileLimit) return {kLargeFileWindowOffset, kWindowBytes};
  return {0, static_cast<std::uint32_t>(fileSize < kWindowBytes ? fileSize : kWindowBytes)};
}

std::string CodeOfWindow(std::span<const std::uint8_t> window) {
  const std::size_t first = window.size() < kHalfBytes ? window.size() : kHalfBytes;
  const std::size_t rest = window.size() - first;
  // The last 10 bytes of a full 410-byte window count towards neither half.
  const std::size_t second = rest < kHalfBytes ? rest : kHalfBytes;
  return Half(SumOf(window.first(first))) + Half(SumOf(window.subspan(first, second)));
}

std::string CodeOfBytes(std::span<const std::uint8_t> content) {
  if (content.empty()) return std::string(kFailureCode);
  const CodeWindow w = ChooseCodeWindow(content.size());
  // This can't wrap, because a nonzero offset is chosen only for content longer than 4,400 bytes.
  const std::size_t available = content.size() - static_cast<std::size_t>(w.offset);
  return CodeOfWindow(content.subspan(static_cast<std::size_t>(w.offset),
                                      available < w.length ? available : w.length));
}

std::string WholeFileCode(std::string_view windowCode, std::uint64_t fileSize) {
  if (fileSize == 0 || fileSize > kMaxWholeFileBytes) return std::string(kFailureCode);
  return std::string(windowCode);
}

std::uint8_t HexDigitIndex(std::string_view code) {
  if (code.empty()) return 0;
  const char c = code.front();
  if (c >= '1' && c <= '9') return static_cast<std::uint8_t>(c - '0');
  if (c >= 'A' && c <= 'F') return static_cast<std::uint8_t>(c - 'A' + 10);
  return 0;
}

}  // namespace delmo::engine
