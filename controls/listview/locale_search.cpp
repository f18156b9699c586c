#include "controls/listview/locale_search.h"

#include <windows.h>

#include "forms/system_function.h"

namespace delmo::controls {
namespace {

using FindNlsString = int(WINAPI*)(LCID, DWORD, LPCWSTR, int, LPCWSTR, int, LPINT);
constexpr DWORD kFindFromStart = 0x00400000;  // FIND_FROMSTART, declared for Vista and later

FindNlsString NewerSearch() {
  static const FindNlsString find =
      forms::SystemFunction<FindNlsString>(L"kernel32.dll", "FindNLSString");
  return find;
}

}  // namespace

bool LocaleContainsByCompare(std::wstring_view hay, std::wstring_view needle) {
  if (needle.empty()) return false;  // FindNLSString refuses an empty needle: found nowhere
  const int length = static_cast<int>(needle.size());
  for (std::size_t at = 0; at + needle.size() <= hay.size(); ++at) {
    if (CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, hay.data() + at, length, needle.data(),
                       length) == CSTR_EQUAL) {
      return true;
    }
  }
  return false;
}

bool LocaleContains(std::wstring_view hay, std::wstring_view needle) {
  const FindNlsString find = NewerSearch();
  if (!find) return LocaleContainsByCompare(hay, needle);
  return find(LOCALE_USER_DEFAULT, kFindFromStart | NORM_IGNORECASE, hay.data(),
              static_cast<int>(hay.size()), needle.data(), static_cast<int>(needle.size()),
              nullptr) >= 0;
}

}  // namespace delmo::controls
