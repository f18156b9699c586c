// The alert window loaded as the program loads it, over the shell's own window collection of
// the test prefix: no failure, no box, no window shown, nothing watched. Its hidden menu's
// "Exit Application" ends the program (in a child process).
#include <gtest/gtest.h>

#include <ole2.h>

#include <cstdlib>
#include <string>

#include "app/rtp/frm_rtp.h"
#include "forms/app.h"
#include "tests/app/app_fixture.h"
#include "tests/support/pump.h"
#include "tests/support/slowness.h"
#include "tests/support/start_process.h"
#include "tests/support/temp_dir.h"
#include "forms/clock.h"

namespace delmo::app {
namespace {

constexpr char kChildVar[] = "DELMO_RTP_CHILD";

std::wstring ThisProgram() {
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  return path;
}

TEST(AlertWindowLoad, LoadsHiddenAndWatchesNothingHere) {
  ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr)));
  testing::FakePrompts prompts;
  forms::SetPrompts(&prompts);
  const std::uint64_t start = forms::Milliseconds();
  frmRTP& rtp = LoadRealTimeProtection();
  delmo::testing::PumpUntilIdle();
  EXPECT_LT(forms::Milliseconds() - start, delmo::testing::Patience(10000));
  EXPECT_TRUE(IsWindow(rtp.hwnd));
  EXPECT_FALSE(IsWindowVisible(rtp.hwnd));
  EXPECT_EQ(rtp.Watch().Count(), 1);
  EXPECT_FALSE(rtp.Watch().Element(0)->Attached());
  EXPECT_FALSE(rtp.Compacting());
  EXPECT_EQ(rtp.lblrtp1.Caption(), L"");
  EXPECT_TRUE(prompts.asked.empty());
  forms::SetPrompts(nullptr);
}

// Child side: only runs when started by the test below.
TEST(AlertWindowChild, ExitsFromTheHiddenMenu) {
  const char* marker = std::getenv(kChildVar);
  if (!marker) GTEST_SKIP() << "child process only";
  const std::wstring path(marker, marker + std::char_traits<char>::length(marker));
  OleInitialize(nullptr);
  frmRTP& rtp = LoadRealTimeProtection();
  forms::App::AtEnd([path] {  // stands in for the tray icon's removal
    HANDLE f = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (f != INVALID_HANDLE_VALUE) CloseHandle(f);
  });
  SendMessageW(rtp.hwnd, WM_COMMAND, MAKEWPARAM(rtp.MnEx, 0), 0);
  ExitProcess(99);  // not reached when the menu ended the program
}

TEST(AlertWindowLoad, ExitApplicationEndsTheProgram) {
  delmo::testing::TempDir dir;
  const std::wstring marker = dir / L"ended";
  const std::string narrow(marker.begin(), marker.end());  // the temporary folder is ASCII
  SetEnvironmentVariableA(kChildVar, narrow.c_str());
  std::wstring cmd = L"\"" + ThisProgram() + L"\" --gtest_filter=AlertWindowChild.*";
  STARTUPINFOW si{sizeof(si)};
  PROCESS_INFORMATION pi{};
  const bool started = delmo::testing::CreateProcessRetrying(nullptr, cmd, FALSE, nullptr, si, pi);
  SetEnvironmentVariableA(kChildVar, nullptr);
  ASSERT_TRUE(started);
  DWORD code = 0xBAD;
  EXPECT_EQ(WaitForSingleObject(pi.hProcess, delmo::testing::Patience(30000)), WAIT_OBJECT_0);
  GetExitCodeProcess(pi.hProcess, &code);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  EXPECT_EQ(code, 0u);
  EXPECT_NE(GetFileAttributesW(marker.c_str()), INVALID_FILE_ATTRIBUTES) << "the end hooks ran";
}

}  // namespace
}  // namespace delmo::app
