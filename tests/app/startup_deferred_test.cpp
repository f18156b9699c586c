// What the start-up leaves until the main window has shown: the controls of the Scan Options,
// Database, About and Tools panels (made when a panel is first shown, and at idle once the
// window is up) and real-time protection (its alert window and its connection to the shell's
// windows).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/rtp/frm_rtp.h"
#include "tests/app/app_fixture.h"
#include "tests/app/rtp/watch_fakes.h"
#include "tests/engine/core/detection_bytes.h"
#include "tests/support/pump.h"
#include "tests/support/remote_window.h"
#include "tests/support/temp_dir.h"

namespace delmo::app::testing {
namespace {

using rtp::testing::FakeDesktop;
using rtp::testing::Url;

// The shell's windows real-time protection sees for the whole run.
FakeDesktop& Desktop() {
  static FakeDesktop desktop;
  return desktop;
}

// The main window loaded as the program loads it, over the fake desktop.
frmMain& LoadedMain() {
  static frmMain& main = []() -> frmMain& {
    Fakes();  // installs the fakes, then the desktop takes the shell windows' place
    frmRTP::SetShellWindowsFactory(Desktop().Factory());
    return Main();
  }();
  return main;
}

// The panels made later, each with the menu button that shows it.
struct DeferredPanel {
  controls::GFXFrameX frmMain::*panel;
  CommandButton frmMain::*button;
  const wchar_t* name;
};
const DeferredPanel kDeferred[] = {{&frmMain::Picture3, &frmMain::Command13, L"Scan Options"},
                                   {&frmMain::xFrame, &frmMain::tkbutton2, L"Scan"},  // on Scan Options
                                   {&frmMain::Picture2, &frmMain::Command3, L"Database"},
                                   {&frmMain::Picture4, &frmMain::Command4, L"About"},
                                   {&frmMain::Picture6, &frmMain::Command7, L"Tools"}};

TEST(StartUpRealTime, ConnectsOnceTheWindowShowsAndScansWhatIsReportedRightAway) {
  delmo::testing::TempDir dir;
  const std::wstring before = dir / L"open-before-start", after = dir / L"opened-after-start";
  for (const std::wstring& folder : {before, after}) {
    ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
    ASSERT_TRUE(delmo::testing::WriteFileBytes(folder + L"\\clean.txt", "nothing here"));
    ASSERT_TRUE(delmo::testing::WriteFileBytes(folder + L"\\hit.txt", std::string(engine::testing::kEicar)));
  }
  Desktop().Open({.hwnd = 701, .url = Url(before)});  // a folder window open before the program starts

  frmMain& m = LoadedMain();
  frmRTP& rtp = forms::Instance<frmRTP>();
  EXPECT_FALSE(rtp.Loaded());
  EXPECT_NE(Fakes().tray.icon, nullptr) << "the tray icon came at its step, with the window's icon";
  EXPECT_EQ(Desktop().collectionsMade, 0) << "nothing asked of the shell before the window shows";

  m.Show();
  ASSERT_TRUE(delmo::testing::PumpUntil([&] { return rtp.Loaded() && rtp.ShellWindowsConnected(); }));
  EXPECT_EQ(Desktop().collectionsMade, 1);
  EXPECT_TRUE(rtp.FindID(701));
  ASSERT_TRUE(delmo::testing::PumpUntil([&] { return rtp.lvResult.count() == 1; }));
  EXPECT_EQ(rtp.lvResult.SubItemText(0, 1), before + L"\\hit.txt") << "the folder already open is scanned";

  // A folder a new window shows right after start-up.
  Desktop().Register({.hwnd = 702, .url = Url(after)});
  ASSERT_TRUE(delmo::testing::PumpUntil([&] { return rtp.lvResult.count() == 2; }));
  EXPECT_EQ(rtp.lvResult.SubItemText(1, 1), after + L"\\hit.txt");
  EXPECT_EQ(rtp.lblrtp1.Caption(), after);

  // The panels nobody opened yet are made once the window is idle.
  EXPECT_TRUE(delmo::testing::PumpUntil([&] {
    for (const DeferredPanel& p : kDeferred)
      if (!m.PanelMade(m.*p.panel)) return false;
    return true;
  }));
  rtp.tkbutton1_Click();
  m.Hide();
  Desktop().windows.clear();
  rtp.CompactObject();
}

// What a user and automation can read of a control.
struct ControlLook {
  std::wstring cls, text;
  int left, top, width, height;
  LONG style, ex_style;
  bool enabled;
  bool operator==(const ControlLook&) const = default;
};

std::vector<ControlLook> Looks(HWND panel) {
  std::vector<ControlLook> looks;
  for (HWND h : delmo::testing::Descendants(panel)) {
    RECT r{};
    GetWindowRect(h, &r);
    MapWindowPoints(nullptr, panel, reinterpret_cast<POINT*>(&r), 2);
    looks.push_back({delmo::testing::ClassOf(h), delmo::testing::WindowTextOf(h), r.left, r.top, r.right - r.left,
                     r.bottom - r.top, GetWindowLongW(h, GWL_STYLE), GetWindowLongW(h, GWL_EXSTYLE),
                     IsWindowEnabled(h) != FALSE});
  }
  return looks;
}

// What the Scan panel's lists were set up with.
struct ListLook {
  std::vector<std::wstring> columns;
  std::vector<int> widths;
  bool header_hidden, check_boxes, headers_skinned, check_boxes_skinned;
  int header_highlight, header_pressed;
  bool operator==(const ListLook&) const = default;
};

ListLook LookOf(controls::ucHyperListNG& list) {
  ListLook look{{}, {}, list.HeaderHide(), list.CheckBoxes(), list.HeadersSkinned(), list.CheckBoxesSkinned(),
                static_cast<int>(list.HeaderHighLite()), static_cast<int>(list.HeaderPressed())};
  for (int32_t c = 0; c < list.ColumnCount(); ++c) {
    look.columns.push_back(list.GetColumnText(c));
    look.widths.push_back(list.ColumnWidth(c));
  }
  return look;
}

TEST(StartUpPanels, APanelMadeOnFirstShowIsThePanelMadeAtLoad) {
  LoadedMain();
  frmMain at_load;  // every panel made with the window
  at_load.LoadForm();
  at_load.MakePanel(at_load.xFrame);  // where the start-up made it before
  for (const DeferredPanel& p : kDeferred) at_load.MakePanel(at_load.*p.panel);
  frmMain on_show;  // each panel made by its button
  on_show.LoadForm();

  for (const DeferredPanel& p : kDeferred) {
    SCOPED_TRACE(p.name);
    EXPECT_TRUE(at_load.PanelMade(at_load.*p.panel));
    ASSERT_FALSE(on_show.PanelMade(on_show.*p.panel));
    EXPECT_TRUE(delmo::testing::Descendants((on_show.*p.panel).hwnd).empty());
    for (frmMain* m : {&at_load, &on_show}) SendMessageW((m->*p.button).hwnd, BM_CLICK, 0, 0);
    ASSERT_TRUE(on_show.PanelMade(on_show.*p.panel));
    EXPECT_EQ(on_show.VisiblePanel(), &(on_show.*p.panel));
    const auto made_later = Looks((on_show.*p.panel).hwnd);
    const auto made_at_load = Looks((at_load.*p.panel).hwnd);
    EXPECT_FALSE(made_later.empty());
    ASSERT_EQ(made_later.size(), made_at_load.size());
    for (std::size_t i = 0; i < made_later.size(); ++i) {
      const ControlLook &a = made_later[i], &b = made_at_load[i];
      SCOPED_TRACE(b.cls + L" \"" + b.text + L"\"");
      EXPECT_EQ(a.cls, b.cls);
      EXPECT_EQ(a.text, b.text);
      EXPECT_EQ((std::vector<int>{a.left, a.top, a.width, a.height}),
                (std::vector<int>{b.left, b.top, b.width, b.height}));
      EXPECT_EQ(a.style, b.style);
      EXPECT_EQ(a.ex_style, b.ex_style);
      EXPECT_EQ(a.enabled, b.enabled);
    }
  }
  // The Scan panel's lists carry the same columns and skins.
  for (controls::ucHyperListNG frmMain::*list : {&frmMain::lstScan, &frmMain::lvResult, &frmMain::lvReg}) {
    const ListLook later = LookOf(on_show.*list), at_start = LookOf(at_load.*list);
    ASSERT_FALSE(at_start.columns.empty());
    EXPECT_EQ(later, at_start) << "the list whose first column is " << at_start.columns[0];
  }
  EXPECT_TRUE(on_show.lstScan.HeaderHide());
  EXPECT_TRUE(on_show.lvResult.HeadersSkinned());
  // The Database panel's list was filled by its button on both.
  EXPECT_EQ(on_show.lstVirus.ListCount(), at_load.lstVirus.ListCount());
  EXPECT_GT(on_show.lstVirus.ListCount(), 0);
  engine::SetSurface(&Main().Surface());
}

TEST(StartUpPanels, ScanOptionsMadeDuringAScanKeepCustomScanDisabled) {
  LoadedMain();
  frmMain m;
  m.LoadForm();
  m.SetScanBusy(true);
  SendMessageW(m.Command13.hwnd, BM_CLICK, 0, 0);
  ASSERT_TRUE(m.PanelMade(m.Picture3));
  EXPECT_FALSE(IsWindowEnabled(m.cmdAdd.hwnd));  // a click on it does nothing
  EXPECT_TRUE(IsWindowEnabled(m.tkbutton6.hwnd));
  m.SetScanBusy(false);
  EXPECT_TRUE(IsWindowEnabled(m.cmdAdd.hwnd));
  engine::SetSurface(&Main().Surface());
}

}  // namespace
}  // namespace delmo::app::testing
