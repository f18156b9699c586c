#pragma once

// The malicious-shortcut test over a shortcut's bytes: a shell-link header, then (NULs removed,
// upper-cased) a path into the fake recycle folder "RÊCYCLÊR\" or the word "VBSCRIPT".
// Fed in chunks so a shortcut of any size is read through a small buffer.

#include <string>
#include <string_view>

namespace delmo::engine {

class ShortcutMatcher {
 public:
  // Feeds the next bytes of the file, in order.
  void Feed(std::string_view chunk);
  // True when the bytes fed so far start with "L", NUL, NUL and hold one of the patterns.
  bool Malicious() const { return header_seen_ >= 3 && header_ok_ && found_; }
  // True once more bytes cannot change the answer.
  bool Decided() const { return !header_ok_ || (header_seen_ >= 3 && found_); }

 private:
  int header_seen_ = 0;
  bool header_ok_ = true;
  bool found_ = false;
  std::string carry_;  // last pattern-length - 1 cleaned bytes
};

// The whole-buffer form of the same test.
bool IsMaliciousShortcut(std::string_view bytes);

}  // namespace delmo::engine
