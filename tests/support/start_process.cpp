/*
 * Starts child processes with a limited number of tries, and recognises and counts children whose
 * start was lost. The retry covers a CreateProcessW that fails; the other two functions are for a
 * child that was created but ended early.
 */
#include "tests/support/start_process.h"

#include <algorithm>

namespace delmo::testing {

namespace {
constexpr int kAttempts = 5;
constexpr DWORD kPauseMs = 200;
}  // namespace

bool CreateProcessRetrying(const wchar_t* application, std::wstring& command, BOOL inherit_handles,
                           const wchar_t* folder, STARTUPINFOW& startup, PROCESS_INFORMATION& info) {
  for (int attempt = 1;; ++attempt) {
    if (CreateProcessW(application, command.data(), nullptr, nullptr, inherit_handles, 0, nullptr, folder, &startup,
                       &info))
      return true;
    // Returns before the pause, so the last error is still CreateProcessW's. Five attempts pause
    // at most four times, 800 ms in all.
    if (attempt == kAttempts) return false;
    Sleep(kPauseMs);
  }
}

bool EndedAsALostStart(HANDLE process) {
  DWORD code = 0;
  // A timeout of 0 only asks whether the child has ended; a running one gives false.
  return WaitForSingleObject(process, 0) == WAIT_OBJECT_0 && GetExitCodeProcess(process, &code) &&
         (code == 0 || code == 1);
}

void CountLostStart(const std::string& name) {
  wchar_t unix_path[MAX_PATH] = {};
  const DWORD length = GetEnvironmentVariableW(L"DELMO_WINE_RESTARTS", unix_path, MAX_PATH);
  if (length == 0 || length >= MAX_PATH - 2 || unix_path[0] != L'/') return;
  // Wine's Z: is the Unix root.
  std::wstring path = L"Z:" + std::wstring(unix_path, length);
  std::replace(path.begin(), path.end(), L'/', L'\\');
  // With append access alone each write goes to the end of the file, so programs sharing it do not
  // overwrite each other's lines.
  HANDLE file = CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  const std::string line = name + "\n";
  DWORD written = 0;
  WriteFile(file, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
  CloseHandle(file);
}

}  // namespace delmo::testing
