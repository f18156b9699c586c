/*
 * Finds the shell's version and turns it into a record size. A failed query yields a version of
 * zeros, which ends at the smallest layout.
 */
#include "app/tray_record.h"

#include <shlwapi.h>

#include <tuple>

#include "forms/system_function.h"

namespace delmo::app {

ShellVersion RunningShellVersion() {
  // This call adds no reference to the module, so there is nothing to free.
  HMODULE shell = GetModuleHandleW(L"shell32.dll");
  const auto get_version = forms::SystemFunction<DLLGETVERSIONPROC>(shell, "DllGetVersion");
  DLLVERSIONINFO info{};
  info.cbSize = sizeof(info);
  if (!get_version || FAILED(get_version(&info))) return {};
  return {info.dwMajorVersion, info.dwMinorVersion, info.dwBuildNumber};
}

DWORD TrayRecordSize(const ShellVersion& shell) {
  const auto version = std::tie(shell.major, shell.minor, shell.build);
  // Vista's shell32 is 6.0.6000; XP's is 6.0.2900, which the same major and minor share.
  if (version >= std::make_tuple(6ul, 0ul, 6000ul)) return sizeof(TrayRecord);
  // The tests run from newest to oldest: 6.0.2900 fails the comparison above on its build number
  // and stops here.
  if (shell.major >= 6) return sizeof(NOTIFYICONDATAW);
  if (shell.major == 5) return NOTIFYICONDATAW_V2_SIZE;
  return NOTIFYICONDATAW_V1_SIZE;
}

}  // namespace delmo::app
