#pragma once

// A file that another process holds open, with the sharing it grants, for the life of the
// object: the real way a delete fails on Windows.

#include <windows.h>

#include <string>

#include "tests/support/pump.h"
#include "tests/support/slowness.h"
#include "tests/support/start_process.h"

namespace delmo::app::testing {

class HeldByChild {
 public:
  HeldByChild(const std::wstring& path, DWORD share) {
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring holder(self);
    holder = holder.substr(0, holder.rfind(L'\\') + 1) + L"delmo_fixture_file_holder.exe";
    // A child that ends before holding, as a start Wine lost does, is started once more.
    for (int attempt = 1; attempt <= 2 && !held_; ++attempt) {
      if (attempt == 2) {
        if (!delmo::testing::EndedAsALostStart(child_.hProcess)) return;
        delmo::testing::CountLostStart("app_tool_windows_test.exe:file_holder");
        Close();
      }
      std::wstring command = L"\"" + holder + L"\" " + std::to_wstring(share) + L" " + path;
      STARTUPINFOW startup{};
      startup.cb = sizeof(startup);
      if (!delmo::testing::CreateProcessRetrying(holder.c_str(), command, FALSE, nullptr, startup, child_)) return;
      // Held once an open for deleting is refused while the holder still runs.
      held_ = delmo::testing::WaitUntil([&] {
        const HANDLE probe = CreateFileW(path.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                         nullptr, OPEN_EXISTING, 0, nullptr);
        if (probe != INVALID_HANDLE_VALUE) CloseHandle(probe);
        return probe == INVALID_HANDLE_VALUE || WaitForSingleObject(child_.hProcess, 0) == WAIT_OBJECT_0;
      }) && WaitForSingleObject(child_.hProcess, 0) == WAIT_TIMEOUT;
    }
  }
  ~HeldByChild() { Close(); }
  HeldByChild(const HeldByChild&) = delete;
  HeldByChild& operator=(const HeldByChild&) = delete;
  bool held() const { return held_; }

 private:
  void Close() {
    if (!child_.hProcess) return;
    TerminateProcess(child_.hProcess, 0);
    WaitForSingleObject(child_.hProcess, delmo::testing::Patience(5000));
    CloseHandle(child_.hThread);
    CloseHandle(child_.hProcess);
    child_ = {};
  }

  PROCESS_INFORMATION child_{};
  bool held_ = false;
};

}  // namespace delmo::app::testing
