/*
 * Turns text into low-byte-first byte pairs and back, and reads bag values with a fallback when a
 * key is missing or its value does not fit.
 */
#include "controls/shared/bag_values.h"

namespace delmo::controls {

std::vector<std::uint8_t> ToUtf16Bytes(std::wstring_view text) {
  std::vector<std::uint8_t> out;
  out.reserve(text.size() * 2);
  for (wchar_t c : text) {
    // For 0x20AC this stores 0xAC, then 0x20.
    out.push_back(static_cast<std::uint8_t>(c & 0xFF));
    out.push_back(static_cast<std::uint8_t>((c >> 8) & 0xFF));
  }
  return out;
}

std::wstring FromUtf16Bytes(const std::vector<std::uint8_t>& bytes) {
  std::wstring out;
  out.reserve(bytes.size() / 2);
  // Both bytes of a pair must be inside the vector, so five bytes give two characters.
  for (size_t i = 0; i + 1 < bytes.size(); i += 2)
    out.push_back(static_cast<wchar_t>(bytes[i] | (bytes[i + 1] << 8)));
  return out;
}

std::wstring ReadTextBytes(const forms::PropertyBag& bag, std::wstring_view key, std::wstring_view def) {
  const forms::PropertyValue* v = bag.Find(key);
  if (!v) return std::wstring(def);
  if (auto* bytes = std::get_if<std::vector<std::uint8_t>>(v)) return FromUtf16Bytes(*bytes);
  if (auto* text = std::get_if<std::wstring>(v)) return *text;
  return std::wstring(def);
}

std::int64_t ReadBounded(const forms::PropertyBag& bag, std::wstring_view key, std::int64_t def, std::int64_t lo,
                         std::int64_t hi) {
  const std::int64_t v = bag.ReadProperty<std::int64_t>(key, def);
  // The bounds are inclusive; for 0 to 255, a stored 300 gives def, not 44.
  return v < lo || v > hi ? def : v;
}

}  // namespace delmo::controls
