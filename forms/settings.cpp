/*
 * Reads and writes text values in the current user's registry hive. Both functions open the
 * section's key for a single call and close it before returning; a failed read yields the caller's
 * default.
 */
#include "forms/settings.h"

#include <windows.h>

namespace delmo::forms {

namespace {
std::wstring SectionKey(std::wstring_view section) {
  return L"Software\\DELMO Antivirus\\" + std::wstring(section);
}
}  // namespace

std::wstring GetSetting(std::wstring_view section, std::wstring_view key, std::wstring_view def) {
  HKEY hkey;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, SectionKey(section).c_str(), 0, KEY_QUERY_VALUE, &hkey) !=
      ERROR_SUCCESS)
    return std::wstring(def);
  std::wstring name(key);
  std::wstring result(def);
  DWORD type = 0;
  DWORD bytes = 0;
  // The first query passes no buffer and only learns the type and the size in bytes. REG_EXPAND_SZ
  // text is returned with its variables unexpanded.
  if (RegQueryValueExW(hkey, name.c_str(), nullptr, &type, nullptr, &bytes) == ERROR_SUCCESS &&
      (type == REG_SZ || type == REG_EXPAND_SZ)) {
    std::wstring text(bytes / sizeof(wchar_t) + 1, L'\0');
    DWORD size = static_cast<DWORD>(text.size() * sizeof(wchar_t));
    // If the value has outgrown the buffer since the first query, this fails and the default
    // stands.
    if (RegQueryValueExW(hkey, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(text.data()),
                         &size) == ERROR_SUCCESS) {
      // Stored text may or may not include its terminator. "ab" saved with one is 6 bytes, so 3
      // units remain here and the loop below drops the zero.
      text.resize(size / sizeof(wchar_t));
      while (!text.empty() && text.back() == L'\0') text.pop_back();
      result = std::move(text);
    }
  }
  RegCloseKey(hkey);
  return result;
}

bool SaveSetting(std::wstring_view section, std::wstring_view key, std::wstring_view value) {
  HKEY hkey;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, SectionKey(section).c_str(), 0, nullptr, 0, KEY_SET_VALUE,
                      nullptr, &hkey, nullptr) != ERROR_SUCCESS)
    return false;
  std::wstring name(key);
  std::wstring text(value);
  LONG rc = RegSetValueExW(hkey, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                           static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
  RegCloseKey(hkey);
  return rc == ERROR_SUCCESS;
}

}  // namespace delmo::forms
