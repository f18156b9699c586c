#pragma once

// A registry that refuses every repair the scans ask of it, counting the requests.

#include "system/registry.h"

namespace delmo::sys {

class RefusingWriter final : public RegistryWriter {
 public:
  int sets = 0;
  int deletes = 0;
  bool SetString(HKEY, std::wstring_view, std::wstring_view, std::wstring_view) override {
    ++sets;
    return false;
  }
  bool SetDword(HKEY, std::wstring_view, std::wstring_view, std::int32_t) override {
    ++sets;
    return false;
  }
  bool DeleteValue(HKEY, std::wstring_view, std::wstring_view) override {
    ++deletes;
    return false;
  }
};

}  // namespace delmo::sys
