// The shortcut matcher: never crashes, and any split of the input into chunks gives the same
// answer as the whole buffer.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/shortcut_match.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte chooses the chunk size; the rest is the file.
  const std::size_t chunk = 1 + data[0] % 16;
  const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  const bool whole = delmo::engine::IsMaliciousShortcut(bytes);
  delmo::engine::ShortcutMatcher matcher;
  for (std::size_t at = 0; at < bytes.size() && !matcher.Decided(); at += chunk) {
    matcher.Feed(bytes.substr(at, chunk));
  }
  if (matcher.Malicious() != whole) __builtin_trap();
  return 0;
}
