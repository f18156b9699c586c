// The program's identity: its folder, the single-instance mutex across processes, End.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <string>

#include "forms/app.h"
#include "tests/support/start_process.h"
#include "tests/support/slowness.h"
#include "tests/support/temp_dir.h"

namespace delmo::forms {
namespace {

// Runs the test executable a second time, because single-instance detection and ending the program
// can only be judged from another process. RunChild puts a mode in the environment, selects one
// AppChild test by filter and hands back the child's exit code, which the App tests compare. The
// AppChild tests skip unless they find their own mode, so an ordinary run of the whole suite does
// not end itself halfway.
constexpr char kChildVar[] = "DELMO_FORMS_CHILD";

std::wstring ThisProgram() {
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  return path;
}

// Runs this test program again with one child test selected; returns its exit code.
DWORD RunChild(const wchar_t* test, const std::wstring& mode, const std::wstring& marker = L"") {
  // Set in this process's own environment, from which the child gets its copy when it starts.
  SetEnvironmentVariableW(L"DELMO_FORMS_CHILD", mode.c_str());
  SetEnvironmentVariableW(L"DELMO_FORMS_MARKER", marker.c_str());
  std::wstring cmd = L"\"" + ThisProgram() + L"\" --gtest_filter=" + test;
  STARTUPINFOW si{sizeof(si)};
  PROCESS_INFORMATION pi{};
  const bool ok = delmo::testing::CreateProcessRetrying(nullptr, cmd, FALSE, nullptr, si, pi);
  // Cleared once the child has started, so that an AppChild test running later in this process
  // still skips.
  SetEnvironmentVariableW(L"DELMO_FORMS_CHILD", nullptr);
  if (!ok) return 0xDEAD;
  // Stays 0xBAD when the wait runs out. Like 0xDEAD for a failed start, it differs from the 5, 20
  // and 21 the tests deal in.
  DWORD code = 0xBAD;
  if (WaitForSingleObject(pi.hProcess, delmo::testing::Patience(30000)) == WAIT_OBJECT_0)
    GetExitCodeProcess(pi.hProcess, &code);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  return code;
}

// Child side: only runs when started by the tests below.
TEST(AppChild, ReportsPrevInstance) {
  const char* mode = std::getenv(kChildVar);
  if (!mode || std::string(mode) != "prev") GTEST_SKIP() << "child process only";
  // Leaves before the test framework can set an exit code of its own, so 20 or 21 is the plain
  // answer.
  ExitProcess(App::PrevInstance() ? 21 : 20);
}

TEST(AppChild, EndsThroughHooks) {
  const char* mode = std::getenv(kChildVar);
  if (!mode || std::string(mode) != "end") GTEST_SKIP() << "child process only";
  wchar_t marker[MAX_PATH] = {};
  GetEnvironmentVariableW(L"DELMO_FORMS_MARKER", marker, MAX_PATH);
  std::wstring path = marker;
  App::AtEnd([path] {
    HANDLE f = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (f != INVALID_HANDLE_VALUE) CloseHandle(f);
  });
  App::AtEnd([] { throw 1; });  // a failing hook does not stop the end
  App::End(5);
}

TEST(App, PathIsTheProgramsFolder) {
  std::wstring program = ThisProgram();
  EXPECT_EQ(App::Path(), program.substr(0, program.find_last_of(L'\\')));
  EXPECT_NE(App::Path().back(), L'\\');
  EXPECT_EQ(App::Title, L"DELMO Antivirus");
}

TEST(App, ASecondProcessSeesThePreviousInstance) {
  // The parent asks before it starts the child, so the child is the later of the two; 21 means it
  // was told of an earlier instance.
  EXPECT_FALSE(App::PrevInstance()) << "this test program is the first instance";
  EXPECT_FALSE(App::PrevInstance()) << "asking again changes nothing";
  EXPECT_EQ(RunChild(L"AppChild.ReportsPrevInstance", L"prev"), 21u);
}

TEST(App, EndRunsTheHooksThenEndsWithTheCode) {
  delmo::testing::TempDir dir;
  std::wstring marker = dir / L"ended";
  EXPECT_EQ(RunChild(L"AppChild.EndsThroughHooks", L"end", marker), 5u);
  // The folder is fresh and only the child's first hook creates this file, so its presence proves
  // that the hook ran although another one threw.
  EXPECT_NE(GetFileAttributesW(marker.c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST(App, LogEventDoesNotFail) {
  App::LogEvent(L"forms test entry", EVENTLOG_INFORMATION_TYPE);
  SUCCEED();
}

}  // namespace
}  // namespace delmo::forms
