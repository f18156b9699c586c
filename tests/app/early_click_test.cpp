// A user's click on a left-hand button as soon as the main window shows, while the start-up
// still loads real-time protection and makes the other panels: the program lives on, every time.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <string>

#include "tests/app/program_driver.h"
#include "tests/support/remote_window.h"
#include "tests/support/slowness.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace delmo::testing;
using namespace delmo::app::testing;

constexpr int kStarts = 20;
constexpr wchar_t kAlertTitle[] = L"DELMO RealTime-Protection : Virus Detection !";

// The top button of the left-hand column ("&Scan"), found without asking the program anything:
// its thread may still be busy with the start-up, and the click must not wait for it.
HWND TopMenuButton(HWND main) {
  RECT client{};
  GetClientRect(main, &client);
  MapWindowPoints(main, nullptr, reinterpret_cast<POINT*>(&client), 2);
  HWND top = nullptr;
  LONG top_y = 0;
  for (HWND h : Descendants(main)) {
    RECT r{};
    if (ClassOf(h) != L"DELMO.tkbutton" || !IsWindowVisible(h) || !GetWindowRect(h, &r)) continue;
    if (r.right > client.left + (client.right - client.left) / 3) continue;  // not the left-hand column
    if (!top || r.top < top_y) {
      top = h;
      top_y = r.top;
    }
  }
  return top;
}

bool Ended(const StartedProcess& program) { return WaitForSingleObject(program.pi.hProcess, 0) == WAIT_OBJECT_0; }

// The alert window, loaded hidden once the main window has shown.
bool AlertLoaded(DWORD pid) {
  for (HWND w = FindWindowExW(nullptr, nullptr, nullptr, kAlertTitle); w;
       w = FindWindowExW(nullptr, w, nullptr, kAlertTitle))
    if (OwnerPid(w) == pid) return true;
  return false;
}

// The start-up's deferred work is over: the alert window is loaded and the Tools panel, the
// last one made at idle, holds its buttons.
bool StartUpDone(DWORD pid, HWND main) {
  if (!AlertLoaded(pid)) return false;
  for (HWND h : Descendants(main))
    if (WindowTextOf(h) == L"QEN Process Manager") return true;
  return false;
}

TEST(ProgramEarlyClick, AClickAsSoonAsTheWindowShowsLeavesTheProgramRunning) {
  TempDir home;
  const std::wstring exe = InstallProgram(home);
  ASSERT_FALSE(exe.empty());
  int before_alert = 0;  // clicks that came before the alert window was loaded
  for (int start = 1; start <= kStarts; ++start) {
    SCOPED_TRACE("start " + std::to_string(start));
    StartedProcess program(exe);
    ASSERT_TRUE(program.ok) << GetLastError();
    const DWORD pid = program.pi.dwProcessId;
    HWND main = WaitForTopLevel(pid, nullptr, kMainTitle, 60000);
    ASSERT_NE(main, nullptr);
    HWND scan = TopMenuButton(main);
    ASSERT_NE(scan, nullptr);
    before_alert += !AlertLoaded(pid);
    ClickOn(scan);

    // The click shows the Scan Options panel; then the start-up ends; the program answers.
    EXPECT_TRUE(WaitUntil([&] { return Ended(program) || FindControl(main, L"Full / System Scan"); }, 60000));
    EXPECT_TRUE(WaitUntil([&] { return Ended(program) || StartUpDone(pid, main); }, 60000));
    EXPECT_NE(SendMessageTimeoutW(main, WM_NULL, 0, 0, SMTO_BLOCK, delmo::testing::Patience(10000), nullptr), 0);
    ASSERT_FALSE(Ended(program)) << "the program ended with code " << program.ExitCode();
  }
  // How early the clicks came varies with the machine's load; the log tells.
  std::printf("%d of %d clicks came before the alert window was loaded\n", before_alert, kStarts);
}

}  // namespace
