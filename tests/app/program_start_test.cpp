// The program starts: one window titled "DELMO Antivirus"; a second start ends at once, silently.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

namespace {

struct Started {
  PROCESS_INFORMATION pi{};
  bool ok = false;
  ~Started() {
    if (!ok) return;
    TerminateProcess(pi.hProcess, 0);
    WaitForSingleObject(pi.hProcess, 5000);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
  }
};

// Wine maps the Unix path of the build onto drive Z:.
std::wstring ProgramPath() { return L"Z:" + std::wstring(DELMO_PROGRAM_PATH); }

void Start(Started& s) {
  STARTUPINFOW si{sizeof(si)};
  std::wstring cmd = L"\"" + ProgramPath() + L"\"";
  s.ok = CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &s.pi);
}

HWND WaitForMainWindow(DWORD pid, DWORD timeout_ms) {
  for (DWORD waited = 0; waited < timeout_ms; waited += 50) {
    HWND found = nullptr;
    for (HWND w = FindWindowExW(nullptr, nullptr, nullptr, L"DELMO Antivirus"); w;
         w = FindWindowExW(nullptr, w, nullptr, L"DELMO Antivirus")) {
      DWORD owner = 0;
      GetWindowThreadProcessId(w, &owner);
      if (owner == pid && IsWindowVisible(w)) found = w;
    }
    if (found) return found;
    Sleep(50);
  }
  return nullptr;
}

TEST(ProgramStart, ShowsMainWindowAndASecondInstanceEndsAtOnce) {
  Started first;
  Start(first);
  ASSERT_TRUE(first.ok) << GetLastError();
  ASSERT_NE(WaitForMainWindow(first.pi.dwProcessId, 20000), nullptr);

  Started second;
  Start(second);
  ASSERT_TRUE(second.ok);
  ASSERT_EQ(WaitForSingleObject(second.pi.hProcess, 10000), WAIT_OBJECT_0);
  DWORD code = 1;
  GetExitCodeProcess(second.pi.hProcess, &code);
  EXPECT_EQ(code, 0u);
  EXPECT_EQ(WaitForMainWindow(second.pi.dwProcessId, 200), nullptr);
  second.ok = false;
  CloseHandle(second.pi.hThread);
  CloseHandle(second.pi.hProcess);

  // The first instance runs on.
  EXPECT_EQ(WaitForSingleObject(first.pi.hProcess, 0), static_cast<DWORD>(WAIT_TIMEOUT));
}

}  // namespace
