/*
 * Reads the test runner's environment variables afresh on each call and turns them into a drive
 * root or a yes-or-no answer.
 */
#include "tests/support/removable_drive.h"

#include <windows.h>

namespace delmo::testing {

namespace {
std::wstring Environment(const wchar_t* name) {
  wchar_t value[64];
  DWORD n = GetEnvironmentVariableW(name, value, 64);
  // For a value of 64 or more characters n is the size needed, so such a value reads as unset.
  return n > 0 && n < 64 ? std::wstring(value, n) : std::wstring();
}
}  // namespace

std::optional<std::wstring> RemovableDriveRoot() {
  std::wstring drive = Environment(L"DELMO_REMOVABLE_DRIVE");
  if (drive.empty()) return std::nullopt;
  std::wstring root = drive + L"\\";
  if (GetDriveTypeW(root.c_str()) != DRIVE_REMOVABLE) return std::nullopt;
  return root;
}

bool InPrivatePrefix() { return !Environment(L"DELMO_PRIVATE_PREFIX").empty(); }

}  // namespace delmo::testing
