#include "system/autostart.h"

#include <windows.h>

#include "system/registry.h"

namespace delmo::sys {

std::wstring AutoStartCommand() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (n == 0) return {};
    if (n < path.size()) {
      path.resize(n);
      break;
    }
    path.resize(path.size() * 2);
  }
  return L"\"" + path + L"\"";  // a path with spaces must not run another program
}

void EnableAutoStart() { SetRegString(HKEY_LOCAL_MACHINE, kRunKey, kRunValue, AutoStartCommand()); }

void DisableAutoStart() { SetRegString(HKEY_LOCAL_MACHINE, kRunKey, kRunValue, L""); }

}  // namespace delmo::sys
