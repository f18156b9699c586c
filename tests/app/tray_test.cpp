// The notification-area record sized for the shell that runs, and the icon added with the
// older shells' sizes (Wine's shell accepts every size).
#include <gtest/gtest.h>
#include <windows.h>

#include "app/tray.h"

namespace delmo::app::testing {
namespace {

TEST(TrayRecord, SizedForTheShellVersion) {
  struct Case {
    ShellVersion shell;
    DWORD size;
  };
  const Case cases[] = {
      {{4, 72, 3110}, NOTIFYICONDATAW_V1_SIZE},
      {{5, 0, 3900}, NOTIFYICONDATAW_V2_SIZE},            // Windows 2000
      {{6, 0, 2900}, sizeof(NOTIFYICONDATAW)},            // XP: up to the item's GUID
      {{6, 0, 3790}, sizeof(NOTIFYICONDATAW)},            // XP x64
      {{6, 0, 6000}, sizeof(TrayRecord)},                 // Vista: the balloon icon too
      {{6, 1, 7600}, sizeof(TrayRecord)},
      {{10, 0, 19041}, sizeof(TrayRecord)},
      {{}, NOTIFYICONDATAW_V1_SIZE},                      // a shell that does not say
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TrayRecordSize(c.shell), c.size) << c.shell.major << '.' << c.shell.minor << '.' << c.shell.build;
  }
  EXPECT_LT(NOTIFYICONDATAW_V2_SIZE, sizeof(NOTIFYICONDATAW));
  EXPECT_EQ(offsetof(TrayRecord, balloon_icon), sizeof(NOTIFYICONDATAW));
}

TEST(TrayRecord, TheRunningShellSaysItsVersion) { EXPECT_GE(RunningShellVersion().major, 5u); }

bool IconIsThere(HWND owner) {
  NOTIFYICONDATAW probe{};
  probe.cbSize = NOTIFYICONDATAW_V2_SIZE;
  probe.hWnd = owner;
  probe.uID = kTrayId;
  return Shell_NotifyIconW(NIM_MODIFY, &probe) != FALSE;
}

TEST(TrayRecord, IconAddedWithTheOlderShellsRecords) {
  HWND owner = CreateWindowExW(0, L"STATIC", L"tray owner", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                               GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(owner, nullptr);
  HICON icon = LoadIconW(nullptr, IDI_APPLICATION);
  for (const ShellVersion shell : {ShellVersion{5, 0, 3900}, ShellVersion{6, 0, 2900}, ShellVersion{6, 1, 7600}}) {
    auto tray = MakeShellTray(shell);
    ASSERT_TRUE(tray->Add(owner, icon, kTrayTip)) << shell.major << '.' << shell.minor;
    EXPECT_TRUE(IconIsThere(owner));
    EXPECT_FALSE(tray->Add(owner, icon, kTrayTip));  // the same icon twice changes nothing
    tray->Remove();
    EXPECT_FALSE(IconIsThere(owner));
  }
  DestroyWindow(owner);
}

}  // namespace
}  // namespace delmo::app::testing
