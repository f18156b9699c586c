#include "engine/name_fold.h"

#include <windows.h>

namespace delmo::engine {

std::wstring FileSystemFold(std::wstring_view name) {
  std::wstring folded(name);
  for (wchar_t& unit : folded) {
    if (unit < 0x80) {
      if (unit >= L'a' && unit <= L'z') unit = static_cast<wchar_t>(unit - L'a' + L'A');
    } else {
      CharUpperBuffW(&unit, 1);  // one unit at a time: a surrogate pair is never mapped as one
    }
  }
  return folded;
}

}  // namespace delmo::engine
