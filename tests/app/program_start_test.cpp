// The program starts: one fixed-size main window; a second start ends at once, silently.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "tests/support/temp_dir.h"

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

void Start(Started& s, const std::wstring& program) {
  STARTUPINFOW si{sizeof(si)};
  std::wstring cmd = L"\"" + program + L"\"";
  // A start that fails (Wine, under load, now and then: error 1359) is tried again.
  for (int attempt = 0; attempt < 5 && !s.ok; ++attempt) {
    s.ok = CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &s.pi);
    if (!s.ok) Sleep(200);
  }
}

constexpr wchar_t kMainTitle[] = L"DELMO Antivirus Rev.1.1";

HWND WaitForMainWindow(DWORD pid, DWORD timeout_ms) {
  for (DWORD waited = 0; waited < timeout_ms; waited += 50) {
    HWND found = nullptr;
    for (HWND w = FindWindowExW(nullptr, nullptr, nullptr, kMainTitle); w;
         w = FindWindowExW(nullptr, w, nullptr, kMainTitle)) {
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
  // The program runs from a copy of its own, as it makes its quarantine folder beside itself
  // (Wine maps the Unix path of the build onto drive Z:).
  const delmo::testing::TempDir home;
  const std::wstring program = home / L"DELMO Antivirus.exe";
  ASSERT_TRUE(CopyFileW(L"Z:" DELMO_PROGRAM_PATH, program.c_str(), FALSE));
  Started first;
  Start(first, program);
  ASSERT_TRUE(first.ok) << GetLastError();
  HWND main = WaitForMainWindow(first.pi.dwProcessId, 20000);
  ASSERT_NE(main, nullptr);

  // 10500 x 9120 twips at 96 DPI, no sizing border and no maximise box.
  RECT rc{};
  GetWindowRect(main, &rc);
  EXPECT_EQ(rc.right - rc.left, 700);
  EXPECT_EQ(rc.bottom - rc.top, 608);
  LONG style = GetWindowLongW(main, GWL_STYLE);
  EXPECT_EQ(style & (WS_THICKFRAME | WS_MAXIMIZEBOX), 0);
  EXPECT_NE(style & WS_MINIMIZEBOX, 0);

  // The title bar's close does not end or hide the main window.
  SendMessageTimeoutW(main, WM_CLOSE, 0, 0, SMTO_BLOCK, 5000, nullptr);
  EXPECT_TRUE(IsWindowVisible(main));

  Started second;
  Start(second, program);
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
