/*
 * Upper-cases text held as bytes of one ANSI code page, using tables built once per object. The
 * constructor sends each single byte and each double-byte pair through Unicode, folds it and
 * converts it back; after that, changing case is only a lookup. Upper does the work, and
 * UpperNoNulls and Encode prepare their bytes and hand them to it.
 */
#include "engine/code_page_upper.h"

#include <windows.h>

#include "engine/name_fold.h"

namespace delmo::engine {
namespace {

// The character's bytes upper-cased in the code page; the bytes themselves when the character is
// not one there or its upper-case form is not one of the same length.
std::string UpperCharacter(unsigned code_page, std::string_view bytes) {
  wchar_t wide[2];
  const int units = MultiByteToWideChar(code_page, MB_ERR_INVALID_CHARS, bytes.data(),
                                        static_cast<int>(bytes.size()), wide, 2);
  // A pair that decodes to two characters, or to none because it is invalid, gives a count other
  // than 1 and stays as it is.
  if (units != 1) return std::string(bytes);
  const std::wstring upper = FileSystemFold(std::wstring_view(wide, 1));
  char out[4];
  BOOL lossy = FALSE;
  const int length = WideCharToMultiByte(code_page, WC_NO_BEST_FIT_CHARS, upper.data(), 1, out,
                                         sizeof out, nullptr, &lossy);
  // With best-fit mapping off, a character the code page lacks sets lossy instead of becoming a
  // look-alike. The length check is what lets Upper write in place.
  if (lossy || length != static_cast<int>(bytes.size())) return std::string(bytes);
  return std::string(out, static_cast<std::size_t>(length));
}

std::uint16_t PairKey(char lead, char trail) {
  // Without the unsigned casts a negative trail would spread its sign bits over the lead. Bytes
  // 0x81 and 0x40 give 0x8140.
  return static_cast<std::uint16_t>(static_cast<unsigned char>(lead) << 8 | static_cast<unsigned char>(trail));
}

}  // namespace

CodePageUpper::CodePageUpper(unsigned code_page) : code_page_(code_page) {
  for (int b = 0; b < 256; ++b) {
    const char byte = static_cast<char>(b);
    lead_[b] = IsDBCSLeadByteEx(code_page, static_cast<BYTE>(b)) != 0;
    single_[b] = lead_[b] ? byte : UpperCharacter(code_page, std::string_view(&byte, 1))[0];
    if (!lead_[b]) continue;
    for (int t = 1; t < 256; ++t) {
      const char pair[2] = {byte, static_cast<char>(t)};
      const std::string upper = UpperCharacter(code_page, std::string_view(pair, 2));
      // Pairs that don't change are left out, so a failed lookup in Upper means the pair stays.
      if (upper[1] != pair[1] || upper[0] != pair[0]) pairs_[PairKey(pair[0], pair[1])] = PairKey(upper[0], upper[1]);
    }
  }
}

void CodePageUpper::Upper(std::string& bytes) const {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    if (!lead_[b]) {
      bytes[i] = single_[b];
    } else if (i + 1 < bytes.size()) {
      const auto found = pairs_.find(PairKey(bytes[i], bytes[i + 1]));
      if (found != pairs_.end()) {
        bytes[i] = static_cast<char>(found->second >> 8);
        bytes[i + 1] = static_cast<char>(found->second & 0xFF);
      }
      ++i;  // the trail byte is part of this character
    }
  }
}

std::string CodePageUpper::UpperNoNulls(std::string_view bytes) const {
  std::string out;
  out.reserve(bytes.size());
  for (char c : bytes) {
    // NULs go before the case change, since one left after a lead byte would be taken as its
    // trail.
    if (c != '\0') out.push_back(c);
  }
  Upper(out);
  return out;
}

std::optional<std::string> CodePageUpper::Encode(std::wstring_view text) const {
  // The conversion returns 0 for zero-length input, which the check below would take for a
  // failure.
  if (text.empty()) return std::string();
  BOOL lossy = FALSE;
  const int length = WideCharToMultiByte(code_page_, WC_NO_BEST_FIT_CHARS, text.data(),
                                         static_cast<int>(text.size()), nullptr, 0, nullptr, &lossy);
  if (length <= 0 || lossy) return std::nullopt;
  std::string bytes(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(code_page_, WC_NO_BEST_FIT_CHARS, text.data(), static_cast<int>(text.size()),
                      bytes.data(), length, nullptr, &lossy);
  if (lossy) return std::nullopt;
  Upper(bytes);
  return bytes;
}

const CodePageUpper& SystemCodePageUpper() {
  static const CodePageUpper upper(GetACP());
  return upper;
}

}  // namespace delmo::engine
