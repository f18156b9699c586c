#pragma once
// Text in a Windows ANSI code page, upper-cased as that code page holds it: the shell reads a
// drive's autorun.inf in the system's code page, single- or double-byte, so a path compared with
// that text goes through the same code page. Each character, single- or double-byte, becomes the
// character the file system's case folding gives, where the code page holds that one in as many
// bytes; every other character stays as it is.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace delmo::engine {

class CodePageUpper {
 public:
  explicit CodePageUpper(unsigned code_page);

  // Upper-cases the bytes where they are (each character keeps its length).
  void Upper(std::string& bytes) const;
  // The bytes without NULs, upper-cased.
  std::string UpperNoNulls(std::string_view bytes) const;
  // The text's bytes in the code page, upper-cased; nothing when a character has no byte there.
  std::optional<std::string> Encode(std::wstring_view text) const;

 private:
  unsigned code_page_;
  std::array<char, 256> single_{};
  std::array<bool, 256> lead_{};
  std::unordered_map<std::uint16_t, std::uint16_t> pairs_;  // only the double-byte ones that change
};

// The one of the system's ANSI code page.
const CodePageUpper& SystemCodePageUpper();

}  // namespace delmo::engine
