/*
 * Stores, finds and lists a control's settings in a map ordered without regard to case. Each entry
 * also carries a number from the running counter written_, from which Keys rebuilds the order of
 * writing that the map itself loses.
 */
#include "forms/property_bag.h"

#include <algorithm>

#include "forms/ordinal_text.h"

namespace delmo::forms {

bool PropertyBag::NoCase::operator()(const std::wstring& a, const std::wstring& b) const {
  return CompareOrdinalIgnoreCase(a, b) < 0;
}

void PropertyBag::WriteProperty(std::wstring_view key, PropertyValue value,
                                std::optional<PropertyValue> write_default) {
  std::wstring name(key);
  // Variants of different types are never equal, so the number 1 written with the default true is
  // stored.
  if (write_default && *write_default == value) {
    values_.erase(name);  // the reader's default stands in for it
    return;
  }
  auto it = values_.find(name);
  if (it != values_.end())
    it->second.value = std::move(value);  // keeps its place in the order
  else
    values_.emplace(std::move(name), Entry{std::move(value), written_++});
}

bool PropertyBag::Contains(std::wstring_view key) const { return Find(key) != nullptr; }

const PropertyValue* PropertyBag::Find(std::wstring_view key) const {
  auto it = values_.find(std::wstring(key));
  return it == values_.end() ? nullptr : &it->second.value;
}

// Writing "b", "A", then "B" gives "b", "A": the last write finds the first entry and changes only
// its value. A key erased and written again takes a new number and moves to the end.
std::vector<std::wstring> PropertyBag::Keys() const {
  std::vector<const std::pair<const std::wstring, Entry>*> stored;
  for (const auto& kv : values_) stored.push_back(&kv);
  std::sort(stored.begin(), stored.end(), [](auto* a, auto* b) { return a->second.order < b->second.order; });
  std::vector<std::wstring> keys;
  for (const auto* kv : stored) keys.push_back(kv->first);
  return keys;
}

}  // namespace delmo::forms
