#pragma once

#include <windows.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "forms/font.h"

namespace delmo::forms {

// A picture kept in a bag: a bitmap or an icon (not owned by the bag) and its size in pixels.
struct PictureRef {
  HBITMAP bitmap{};
  HICON icon{};
  int width = 0;
  int height = 0;
  bool operator==(const PictureRef&) const = default;
};

// Integral values (Boolean, Byte, Long, OLE colours) are held as std::int64_t, so &H80000008
// stays positive; texts that must keep every UTF-16 unit may be held as bytes.
using PropertyValue =
    std::variant<bool, std::int64_t, std::wstring, std::vector<std::uint8_t>, FontDesc, PictureRef>;

// The saved settings of one control: key -> value. Keys compare case-insensitively.
class PropertyBag {
 public:
  // The stored value converted to T, or def when the key is missing or cannot be T.
  // Numbers read as bool are "not 0"; bools read as numbers are -1/0.
  template <class T>
  T ReadProperty(std::wstring_view key, T def) const;
  std::wstring ReadProperty(std::wstring_view key, const wchar_t* def) const {
    return ReadProperty<std::wstring>(key, std::wstring(def));
  }

  // Stores value, or removes the key when value equals the write default.
  void WriteProperty(std::wstring_view key, PropertyValue value,
                     std::optional<PropertyValue> write_default = std::nullopt);

  bool Contains(std::wstring_view key) const;
  const PropertyValue* Find(std::wstring_view key) const;
  std::size_t size() const { return values_.size(); }
  // The stored keys in the order they were first written (a control writes its own order).
  std::vector<std::wstring> Keys() const;

 private:
  struct NoCase {
    bool operator()(const std::wstring& a, const std::wstring& b) const;
  };
  struct Entry {
    PropertyValue value;
    std::size_t order;
  };
  std::map<std::wstring, Entry, NoCase> values_;
  std::size_t written_ = 0;
};

namespace detail {
template <class T>
std::optional<T> ConvertProperty(const PropertyValue& v) {
  if constexpr (std::is_same_v<T, bool>) {
    if (auto* b = std::get_if<bool>(&v)) return *b;
    if (auto* i = std::get_if<std::int64_t>(&v)) return *i != 0;
  } else if constexpr (std::is_integral_v<T>) {
    if (auto* i = std::get_if<std::int64_t>(&v)) return static_cast<T>(*i);
    if (auto* b = std::get_if<bool>(&v)) return static_cast<T>(*b ? -1 : 0);
  } else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) {
    if (auto* i = std::get_if<std::int64_t>(&v)) return static_cast<T>(*i);
  } else {
    if (auto* x = std::get_if<T>(&v)) return *x;
  }
  return std::nullopt;
}
}  // namespace detail

template <class T>
T PropertyBag::ReadProperty(std::wstring_view key, T def) const {
  const PropertyValue* v = Find(key);
  if (!v) return def;
  return detail::ConvertProperty<T>(*v).value_or(std::move(def));
}

}  // namespace delmo::forms
