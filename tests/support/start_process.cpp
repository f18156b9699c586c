#include "tests/support/start_process.h"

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
    if (attempt == kAttempts) return false;
    Sleep(kPauseMs);
  }
}

}  // namespace delmo::testing
