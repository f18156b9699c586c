// The program starts: one fixed-size main window; a second start ends at once, silently, or
// hands its " -S " path over.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "tests/app/program_driver.h"
#include "tests/support/pump.h"
#include "tests/support/remote_window.h"
#include "tests/support/slowness.h"
#include "tests/support/start_process.h"
#include "tests/support/temp_dir.h"

namespace {

struct Started {
  PROCESS_INFORMATION pi{};
  bool ok = false;
  ~Started() {
    if (!ok) return;
    TerminateProcess(pi.hProcess, 0);
    WaitForSingleObject(pi.hProcess, delmo::testing::Patience(5000));
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
  }
};

// The program runs from a copy in the test's own folder, as it makes its quarantine folder
// beside itself (Wine maps the Unix path of the build onto drive Z:).
std::wstring CopyOfProgram(const delmo::testing::TempDir& home) {
  const std::wstring program = home / L"DELMO Antivirus.exe";
  return CopyFileW(L"Z:" DELMO_PROGRAM_PATH, program.c_str(), FALSE) ? program : std::wstring();
}

void Start(Started& s, const std::wstring& program) {
  STARTUPINFOW si{sizeof(si)};
  std::wstring cmd = L"\"" + program + L"\"";
  s.ok = delmo::testing::CreateProcessRetrying(nullptr, cmd, FALSE, nullptr, si, s.pi);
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
  const delmo::testing::TempDir home;
  const std::wstring program = CopyOfProgram(home);
  ASSERT_FALSE(program.empty());
  Started first;
  Start(first, program);
  ASSERT_TRUE(first.ok) << GetLastError();
  HWND main = WaitForMainWindow(first.pi.dwProcessId, delmo::testing::Patience(20000));
  ASSERT_NE(main, nullptr);

  // 10500 x 9120 twips at 96 DPI, no sizing border and no maximise box.
  RECT rc{};
  GetWindowRect(main, &rc);
  EXPECT_EQ(rc.right - rc.left, 700);
  EXPECT_EQ(rc.bottom - rc.top, 608);
  LONG style = GetWindowLongW(main, GWL_STYLE);
  EXPECT_EQ(style & (WS_THICKFRAME | WS_MAXIMIZEBOX), 0);
  EXPECT_NE(style & WS_MINIMIZEBOX, 0);

  // The title bar's close does not end or hide the main window, once the window has handled it.
  ASSERT_NE(SendMessageTimeoutW(main, WM_CLOSE, 0, 0, SMTO_BLOCK, delmo::testing::Patience(5000), nullptr), 0)
      << "the close was not handled: error " << GetLastError();
  EXPECT_TRUE(IsWindowVisible(main));

  Started second;
  Start(second, program);
  ASSERT_TRUE(second.ok);
  ASSERT_EQ(WaitForSingleObject(second.pi.hProcess, delmo::testing::Patience(10000)), WAIT_OBJECT_0);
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

// A window of the main window's class and caption in this process, standing for a running
// instance that does not take the path: it keeps what it was handed.
std::wstring g_handed;

LRESULT CALLBACK NoTakerProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_COPYDATA) {
    const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lp);
    if (data->cbData >= sizeof(wchar_t))
      g_handed.assign(static_cast<const wchar_t*>(data->lpData), data->cbData / sizeof(wchar_t) - 1);
    return 0;
  }
  return DefWindowProcW(h, msg, wp, lp);
}

TEST(ProgramStart, ASecondStartThatIsNotAnsweredSaysSoWithItsFullPath) {
  // This process takes the running instance's mark once an instance of an earlier test is gone.
  delmo::app::testing::InstanceMark instance;
  ASSERT_TRUE(instance.held()) << "another instance runs";
  WNDCLASSW wc{};
  wc.lpfnWndProc = NoTakerProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = L"DELMO.Form";  // the program's window class
  RegisterClassW(&wc);
  HWND taker = CreateWindowW(wc.lpszClassName, kMainTitle, WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                             wc.hInstance, nullptr);
  ASSERT_NE(taker, nullptr);

  // Started from the program's folder with a path relative to it, as from a command shell.
  const delmo::testing::TempDir home;
  const std::wstring program = CopyOfProgram(home);
  ASSERT_FALSE(program.empty());
  const std::wstring full = program.substr(0, program.find_last_of(L'\\')) + L"\\sub\\a file.exe";
  delmo::testing::StartedProcess second(program, L"-S \"sub\\a file.exe\"");
  ASSERT_TRUE(second.ok);
  EXPECT_TRUE(delmo::testing::PumpUntil([] { return !g_handed.empty(); }, 60000));
  EXPECT_EQ(g_handed, full);
  // The instance ends without having taken it.
  instance.Release();
  EXPECT_NE(delmo::testing::WaitForTopLevel(second.pi.dwProcessId, L"#32770", L"DELMO", 60000), nullptr);
  EXPECT_EQ(delmo::testing::AnswerBox(second.pi.dwProcessId, 1000),
            L"DELMO is not responding. This path was not scanned : " + full);
  ASSERT_EQ(WaitForSingleObject(second.pi.hProcess, delmo::testing::Patience(20000)), WAIT_OBJECT_0);
  EXPECT_EQ(second.ExitCode(), 0u);
  DestroyWindow(taker);
}

}  // namespace
