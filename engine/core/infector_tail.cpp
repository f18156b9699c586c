/*
 * Searches a view for either of two fixed byte sequences, trying the second only when the first is
 * not there. It keeps no state between calls.
 */
#include "engine/core/infector_tail.h"

#include <algorithm>
#include <functional>

namespace delmo::engine {
namespace {

constexpr unsigned char kPattern1[] = {0xB5, 0xED, 0xA7, 0xB6, 0xFD, 0x14, 0xDA, 0xFF, 0xD7, 0xD0,
                                       0xFE, 0xFF, 0xFF, 0xB7, 0x68, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF,
                                       0xFF, 0xEF, 0xA1, 0xF9, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                       0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x1E};
constexpr unsigned char kPattern2[] = {0x45, 0x49, 0x35, 0x10, 0x9C, 0x82, 0xDE, 0x18, 0x04,
                                       0x0F, 0xF9, 0x12, 0x57, 0xE7, 0x91, 0xCF, 0x08};

bool Contains(std::string_view haystack, const unsigned char* pattern, size_t length) {
  // The searcher precomputes how far it may skip on a mismatch, and keeps pointers into the
  // pattern rather than a copy.
  const std::boyer_moore_horspool_searcher searcher(pattern, pattern + length);
  const auto* begin = reinterpret_cast<const unsigned char*>(haystack.data());
  const auto* end = begin + haystack.size();
  // std::search returns end when nothing matches, which also covers a haystack shorter than the
  // pattern.
  return std::search(begin, end, searcher) != end;
}

}  // namespace

bool TailHasInfectorPattern(std::string_view tail) {
  // substr(1) would throw on an empty view, and a single byte leaves nothing to search.
  if (tail.size() < 2) return false;
  const std::string_view from_second = tail.substr(1);
  return Contains(from_second, kPattern1, sizeof kPattern1) ||
         Contains(from_second, kPattern2, sizeof kPattern2);
}

}  // namespace delmo::engine
