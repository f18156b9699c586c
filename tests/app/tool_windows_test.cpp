// The main window's hooks open the tool windows; the quarantine window's Exit releases its button.
#include <gtest/gtest.h>
#include <windows.h>

#include "tests/app/click.h"
#include "app/frm_jail.h"
#include "app/frm_main.h"
#include "app/frm_proses.h"
#include "app/frm_ver.h"
#include "app/frm_vir.h"
#include "app/rtp/frm_rtp.h"
#include "app/tool_windows.h"
#include "engine/quarantine.h"
#include "tests/support/temp_dir.h"

namespace delmo::app {
namespace {

TEST(ToolWindows, TheMainWindowsHooksShowEachWindow) {
  delmo::testing::TempDir tmp;
  engine::gQuarantineDir = tmp.path();
  RegisterToolWindows();
  struct Case {
    const char* what;
    std::function<void()> OtherWindows::*hook;
    forms::Form& window;
  };
  const Case cases[] = {
      {"quarantine", &OtherWindows::ShowJail, forms::Instance<frmJail>()},
      {"versions", &OtherWindows::ShowVersions, forms::Instance<frmVer>()},
      {"keyboard", &OtherWindows::ShowKeyboard, forms::Instance<frmVir>()},
      {"process manager", &OtherWindows::ShowProcessManager, forms::Instance<frmProses>()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto& hook = otherWindows().*c.hook;
    ASSERT_TRUE(hook);
    hook();
    hook();  // a second opening only brings it up
    EXPECT_TRUE(IsWindowVisible(c.window.hwnd));
    SendMessageW(c.window.hwnd, WM_CLOSE, 0, 0);
  }
}

TEST(ToolWindows, TheAlertWindowsMenuCopyOpensTheKeyboardAndProcessManager) {
  RegisterToolWindows();
  frmRTP::SetShellWindowsFactory([](std::unique_ptr<rtp::ShellWindowsPort>&) { return E_FAIL; });
  frmRTP& alert = LoadRealTimeProtection();
  struct Case {
    const char* what;
    UINT frmRTP::*item;
    forms::Form& window;
  };
  const Case cases[] = {{"Virtual Keyboard", &frmRTP::MnV, forms::Instance<frmVir>()},
                        {"Process Manager", &frmRTP::MnPM, forms::Instance<frmProses>()}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NE(alert.*c.item, 0u);
    SendMessageW(alert.hwnd, WM_COMMAND, MAKEWPARAM(alert.*c.item, 0), 0);
    EXPECT_TRUE(IsWindowVisible(c.window.hwnd));
    EXPECT_TRUE(IsWindowEnabled(alert.hwnd)) << "modeless: the alert window stays usable";
    SendMessageW(c.window.hwnd, WM_CLOSE, 0, 0);
  }
  frmRTP::SetShellWindowsFactory(nullptr);
}

TEST(ToolWindows, ExitOfTheQuarantineWindowReleasesTheMainButton) {
  delmo::testing::TempDir tmp;
  engine::gQuarantineDir = tmp.path();
  RegisterToolWindows();
  auto& main = forms::Instance<frmMain>();
  main.tkbutton1.SetMode(1);  // a latching button shows pressed while its window is open
  main.tkbutton1.SetValue(true);
  otherWindows().ShowJail();
  auto& jail = forms::Instance<frmJail>();
  SendMessageW(jail.hwnd, WM_CLOSE, 0, 0);
  EXPECT_TRUE(main.tkbutton1.Value()) << "the title bar's close does not release it";
  otherWindows().ShowJail();
  app::testing::ClickCentre(jail.Command5.hwnd);
  EXPECT_FALSE(IsWindowVisible(jail.hwnd));
  EXPECT_FALSE(main.tkbutton1.Value());
}

}  // namespace
}  // namespace delmo::app
