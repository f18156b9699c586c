#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "forms/property_bag.h"

namespace delmo::controls {

// Texts that must keep every UTF-16 unit are stored as their UTF-16LE bytes, low byte first.
std::vector<std::uint8_t> ToUtf16Bytes(std::wstring_view text);
// The text of such bytes; an odd last byte (a damaged value) is dropped.
std::wstring FromUtf16Bytes(const std::vector<std::uint8_t>& bytes);

// A text kept as UTF-16LE bytes under key (a plain text value is taken as it is); def when the
// key is missing or holds something else.
std::wstring ReadTextBytes(const forms::PropertyBag& bag, std::wstring_view key, std::wstring_view def);

// A whole number kept under key when it lies in [lo, hi]; def when missing, of another kind or
// out of that range (a damaged bag gives the read default, never a wrapped value).
std::int64_t ReadBounded(const forms::PropertyBag& bag, std::wstring_view key, std::int64_t def, std::int64_t lo,
                         std::int64_t hi);
// The bag's Long (32-bit), Integer (16-bit) and Byte kinds; an OLE colour is a Long read as
// unsigned, so &H8000000F stays a system colour.
inline std::int32_t ReadLong(const forms::PropertyBag& b, std::wstring_view k, std::int32_t def) {
  return static_cast<std::int32_t>(ReadBounded(b, k, def, INT32_MIN, INT32_MAX));
}
inline std::int16_t ReadInteger(const forms::PropertyBag& b, std::wstring_view k, std::int16_t def) {
  return static_cast<std::int16_t>(ReadBounded(b, k, def, INT16_MIN, INT16_MAX));
}
inline std::uint8_t ReadByte(const forms::PropertyBag& b, std::wstring_view k, std::uint8_t def) {
  return static_cast<std::uint8_t>(ReadBounded(b, k, def, 0, 255));
}
inline std::int64_t ReadColor(const forms::PropertyBag& b, std::wstring_view k, std::int64_t def) {
  return ReadBounded(b, k, def, INT32_MIN, UINT32_MAX) & 0xFFFFFFFF;
}

}  // namespace delmo::controls
