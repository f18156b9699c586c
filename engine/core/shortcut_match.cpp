/*
 * Searches a shortcut's bytes chunk by chunk, carrying the header progress and a short cleaned
 * tail from one Feed to the next, so chunk boundaries do not affect the result.
 */
#include "engine/core/shortcut_match.h"

#include "engine/core/scan_text.h"

namespace delmo::engine {
namespace {

// "RÊCYCLÊR\" with both Ê as the cp1252 byte CA.
constexpr std::string_view kRecycler{"R\xCA" "CYCL\xCA" "R\\"};
constexpr std::string_view kVbscript{"VBSCRIPT"};
// The explicit length keeps the two NULs, which would otherwise end the literal.
constexpr std::string_view kLinkHeader{"L\0\0", 3};
constexpr size_t kLongest = kRecycler.size() > kVbscript.size() ? kRecycler.size() : kVbscript.size();

}  // namespace

void ShortcutMatcher::Feed(std::string_view chunk) {
  for (size_t i = 0; header_seen_ < 3 && i < chunk.size(); ++i, ++header_seen_) {
    if (chunk[i] != kLinkHeader[static_cast<size_t>(header_seen_)]) header_ok_ = false;
  }
  if (found_ || !header_ok_) return;
  std::string window = carry_;
  window += UpperNoNulls(chunk);
  if (window.find(kRecycler) != std::string::npos || window.find(kVbscript) != std::string::npos) {
    found_ = true;
    carry_.clear();
    return;
  }
  // The longest pattern has 9 bytes, so 8 are kept: "VBSC" ending one chunk and "RIPT" opening the
  // next still meet in one window.
  const size_t keep = kLongest - 1;
  carry_ = window.size() > keep ? window.substr(window.size() - keep) : window;
}

bool IsMaliciousShortcut(std::string_view bytes) {
  ShortcutMatcher matcher;
  matcher.Feed(bytes);
  return matcher.Malicious();
}

}  // namespace delmo::engine
