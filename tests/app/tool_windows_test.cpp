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
#include "tests/support/pixels.h"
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

// The main window with its layout only (no start-up scans), its quarantine folder a temporary one.
class ShownMainWindow : public ::testing::Test {
 protected:
  ShownMainWindow() {
    engine::gQuarantineDir = tmp_.path();
    RegisterToolWindows();
    main.Load = nullptr;
    main.LoadForm();
    main.Show();
  }
  ~ShownMainWindow() override { main.Hide(); }

  frmMain& main = forms::Instance<frmMain>();

 private:
  delmo::testing::TempDir tmp_;
};

TEST_F(ShownMainWindow, TheQuarantineButtonShowsPressedWhileItsWindowIsOpen) {
  auto& jail = forms::Instance<frmJail>();
  HWND button = main.tkbutton1.hwnd;
  const delmo::testing::Pixels released = delmo::testing::CaptureClient(button);

  SendMessageW(button, BM_CLICK, 0, 0);
  EXPECT_TRUE(IsWindowVisible(jail.hwnd));
  EXPECT_TRUE(main.tkbutton1.Value());
  SendMessageW(button, BM_CLICK, 0, 0);  // clicked again while open: still pressed
  EXPECT_TRUE(main.tkbutton1.Value());
  SendMessageW(jail.hwnd, WM_CLOSE, 0, 0);
  EXPECT_TRUE(main.tkbutton1.Value()) << "the title bar's close does not release it";
  // Read with the quarantine window out of the way.
  const delmo::testing::Pixels pressed = delmo::testing::CaptureClient(button);
  delmo::testing::SaveArtifact(pressed, "main-quarantine-button-pressed");
  ASSERT_FALSE(released.empty());
  EXPECT_NE(pressed.data, released.data) << "the pressed look differs from the released one";

  SendMessageW(button, BM_CLICK, 0, 0);
  app::testing::ClickCentre(jail.Command5.hwnd);
  EXPECT_FALSE(IsWindowVisible(jail.hwnd));
  EXPECT_FALSE(main.tkbutton1.Value());
  EXPECT_EQ(delmo::testing::CaptureClient(button).data, released.data) << "drawn released again";
}

// What the quarantine window and the main window looked like from inside the modal loop.
struct ModalSight {
  int ticks = 0;
  bool looked = false, mainEnabled = true, closedByItsClose = false;
};
ModalSight gSight;
constexpr int kMostTicks = 200;  // 10 s of 50 ms ticks

// Waits for the quarantine window to show (its Load pumps too), looks, then closes it.
void CALLBACK LookThenClose(HWND, UINT, UINT_PTR id, DWORD) {
  auto& jail = forms::Instance<frmJail>();
  const bool shown = IsWindowVisible(jail.hwnd) != FALSE;
  if (shown) {
    gSight.looked = true;
    gSight.mainEnabled = IsWindowEnabled(forms::Instance<frmMain>().hwnd) != FALSE;
    SendMessageW(jail.hwnd, WM_CLOSE, 0, 0);
    gSight.closedByItsClose = !IsWindowVisible(jail.hwnd);
  }
  if (shown || ++gSight.ticks >= kMostTicks) {
    KillTimer(nullptr, id);
    ShowWindow(jail.hwnd, SW_HIDE);  // never left open, whatever the close did
    PostMessageW(jail.hwnd, WM_NULL, 0, 0);
  }
}

TEST_F(ShownMainWindow, ShowJailHoldsTheMainWindowUntilTheQuarantineWindowCloses) {
  gSight = {};
  ASSERT_NE(SetTimer(nullptr, 0, 50, LookThenClose), 0u);
  main.ShowJail();  // returns once the quarantine window has closed
  EXPECT_TRUE(gSight.looked) << "the quarantine window showed";
  EXPECT_FALSE(gSight.mainEnabled) << "modal: the main window takes no input meanwhile";
  EXPECT_TRUE(gSight.closedByItsClose);
  EXPECT_FALSE(IsWindowVisible(forms::Instance<frmJail>().hwnd));
  EXPECT_TRUE(IsWindowEnabled(main.hwnd));
}

}  // namespace
}  // namespace delmo::app
