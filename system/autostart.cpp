#include "system/autostart.h"

#include <windows.h>

#include "system/registry.h"
#include "system/shell_verb.h"

namespace delmo::sys {

std::wstring AutoStartCommand() {
  return L"\"" + ModulePath() + L"\"";  // a path with spaces must not run another program
}

bool EnableAutoStart() { return SetRegString(HKEY_LOCAL_MACHINE, kRunKey, kRunValue, AutoStartCommand()); }

bool DisableAutoStart() { return SetRegString(HKEY_LOCAL_MACHINE, kRunKey, kRunValue, L""); }

}  // namespace delmo::sys
