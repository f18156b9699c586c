// The program started where no window can be made (its display has no X server behind it):
// it ends with its failure code and says why on standard error, never with a crash.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "tests/support/start_process.h"
#include "tests/support/slowness.h"

namespace {

// The program's exit code when it could not make its main window.
constexpr DWORD kNoWindowExitCode = 3;

// The display this test program runs on (set by its ctest entry) has no server: no socket in
// the X folder.
TEST(ProgramWithoutDisplay, EndsWithAFailureCodeAndSaysWhy) {
  wchar_t display[64]{};
  ASSERT_GT(GetEnvironmentVariableW(L"DISPLAY", display, 64), 1u);
  const std::wstring socket = L"Z:\\tmp\\.X11-unix\\X" + std::wstring(display + 1);
  ASSERT_EQ(GetFileAttributesW(socket.c_str()), INVALID_FILE_ATTRIBUTES) << "an X server runs on this display";

  // Its standard error comes back through a pipe.
  SECURITY_ATTRIBUTES inheritable{sizeof(inheritable), nullptr, TRUE};
  HANDLE read_end = nullptr, write_end = nullptr;
  ASSERT_TRUE(CreatePipe(&read_end, &write_end, &inheritable, 1 << 16));
  SetHandleInformation(read_end, HANDLE_FLAG_INHERIT, 0);
  STARTUPINFOW si{sizeof(si)};
  si.dwFlags = STARTF_USESTDHANDLES;
  si.hStdError = write_end;
  std::wstring cmd = L"\"Z:" DELMO_PROGRAM_PATH L"\"";
  PROCESS_INFORMATION pi{};
  const bool started = delmo::testing::CreateProcessRetrying(nullptr, cmd, TRUE, nullptr, si, pi);
  CloseHandle(write_end);
  ASSERT_TRUE(started) << GetLastError();

  const bool ended = WaitForSingleObject(pi.hProcess, delmo::testing::Patience(120000)) == WAIT_OBJECT_0;
  // Only what is there: a helper process that inherited the pipe must not hold the read.
  std::string said(1 << 16, '\0');
  DWORD got = 0;
  if (!PeekNamedPipe(read_end, nullptr, 0, nullptr, &got, nullptr) || !got ||
      !ReadFile(read_end, said.data(), static_cast<DWORD>(said.size()), &got, nullptr))
    got = 0;
  said.resize(got);
  CloseHandle(read_end);
  DWORD code = 0;
  GetExitCodeProcess(pi.hProcess, &code);
  if (!ended) TerminateProcess(pi.hProcess, 1);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  ASSERT_TRUE(ended) << said;
  EXPECT_EQ(code, kNoWindowExitCode) << std::hex << code << " (a crash ends with an exception code, 0xC0000005)";
  EXPECT_NE(said.find("The main window could not be created"), std::string::npos) << said;
}

}  // namespace
