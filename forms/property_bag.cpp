#include "forms/property_bag.h"

#include "forms/ordinal_text.h"

namespace delmo::forms {

bool PropertyBag::NoCase::operator()(const std::wstring& a, const std::wstring& b) const {
  return CompareOrdinalIgnoreCase(a, b) < 0;
}

void PropertyBag::WriteProperty(std::wstring_view key, PropertyValue value,
                                std::optional<PropertyValue> write_default) {
  std::wstring name(key);
  if (write_default && *write_default == value) {
    values_.erase(name);  // the reader's default stands in for it
    return;
  }
  values_.insert_or_assign(std::move(name), std::move(value));
}

bool PropertyBag::Contains(std::wstring_view key) const { return Find(key) != nullptr; }

const PropertyValue* PropertyBag::Find(std::wstring_view key) const {
  auto it = values_.find(std::wstring(key));
  return it == values_.end() ? nullptr : &it->second;
}

}  // namespace delmo::forms
