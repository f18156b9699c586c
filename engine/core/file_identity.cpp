/*
 * Writes a file identity as a fixed-length text key and reads it back. Both directions rely on the
 * same prefix, digits, field order and widths, so a change to one must be made in the other. A key
 * has 64 characters: 5 of prefix, 56 digits and 3 colons.
 */
#include "engine/core/file_identity.h"

namespace delmo::engine {
namespace {

constexpr std::wstring_view kPrefix = L"file:";
constexpr wchar_t kDigits[] = L"0123456789abcdef";

void AppendHex(std::wstring& out, std::uint64_t value, int digits) {
  // Starts at the highest digit, so leading zeros are written: 0x1F in 8 digits becomes 0000001f.
  for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) out += kDigits[(value >> shift) & 0xF];
}

// Takes digits hexadecimal digits off the front of rest.
std::optional<std::uint64_t> TakeHex(std::wstring_view& rest, std::size_t digits) {
  if (rest.size() < digits) return std::nullopt;
  std::uint64_t value = 0;
  for (const wchar_t c : rest.substr(0, digits)) {
    const std::wstring_view all(kDigits);
    const std::size_t digit = all.find(c);
    // Upper-case digits fail here too, so an identity has just one spelling that decodes.
    if (digit == std::wstring_view::npos) return std::nullopt;
    value = value << 4 | digit;
  }
  rest.remove_prefix(digits);
  return value;
}

}  // namespace

std::wstring EncodeFileIdentity(const FileIdentity& identity) {
  std::wstring out(kPrefix);
  AppendHex(out, identity.volume, 8);
  out += L':';
  AppendHex(out, identity.index, 16);
  out += L':';
  AppendHex(out, identity.size, 16);
  out += L':';
  AppendHex(out, identity.lastWrite, 16);
  return out;
}

std::optional<FileIdentity> DecodeFileIdentity(std::wstring_view key) {
  if (key.substr(0, kPrefix.size()) != kPrefix) return std::nullopt;
  key.remove_prefix(kPrefix.size());
  std::uint64_t fields[4];
  const std::size_t widths[4] = {8, 16, 16, 16};
  for (int i = 0; i < 4; ++i) {
    if (i > 0) {
      if (key.empty() || key.front() != L':') return std::nullopt;
      key.remove_prefix(1);
    }
    const auto field = TakeHex(key, widths[i]);
    if (!field) return std::nullopt;
    fields[i] = *field;
  }
  // Text left after the fourth field means the key is not one that EncodeFileIdentity writes.
  if (!key.empty()) return std::nullopt;
  return FileIdentity{static_cast<std::uint32_t>(fields[0]), fields[1], fields[2], fields[3]};
}

}  // namespace delmo::engine
