#include "system/wow64.h"

#include <windows.h>

#include "forms/system_function.h"

namespace delmo::sys {

bool RunningUnderWow64() {
  if constexpr (sizeof(void*) == 8) return false;
  // The first XP releases lack it, and run on no 64-bit Windows.
  const auto is_wow64 = forms::SystemFunction<BOOL(WINAPI*)(HANDLE, PBOOL)>(L"kernel32.dll", "IsWow64Process");
  BOOL wow64 = FALSE;
  return is_wow64 && is_wow64(GetCurrentProcess(), &wow64) && wow64;
}

}  // namespace delmo::sys
