// Every caption, title and label text the windows show as designed, one table per window.
// Each window (and each panel of the main window) is opened the way the program opens it
// before its texts are read.
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "app/frm_finish.h"
#include "app/frm_jail.h"
#include "app/frm_option.h"
#include "app/frm_proses.h"
#include "app/frm_ver.h"
#include "app/frm_vir.h"
#include "app/tool_windows.h"
#include "tests/app/app_fixture.h"
#include "tests/app/window_state.h"

namespace delmo::app::testing {
namespace {

using Texts = std::vector<std::wstring>;

// Sent, not posted: SendMessageW returns only after the button's handler has run, so the caller
// can read the result on the next line without pumping messages.
void Click(CommandButton& b) { SendMessageW(b.hwnd, BM_CLICK, 0, 0); }
// A menu choice arrives as WM_COMMAND with the item's id in the low word, 0 in the high word and
// no control handle, so the item's handler runs without a menu being opened.
void Menu(UINT id) { SendMessageW(Main().hwnd, WM_COMMAND, MAKEWPARAM(id, 0), 0); }

TEST(StaticCaptions, MainWindowAndItsPanels) {
  frmMain& m = Main();
  ClearRecords();
  EXPECT_EQ(m.Caption(), L"DELMO Antivirus Rev.1.1");
  // Comparing with an empty list instead of testing a bool makes a failure print the very captions
  // that were not found. The ampersands are part of the expected text: they mark the access keys.
  EXPECT_EQ(MissingTexts(m.fraMenu.hwnd, {L"&Scan", L"Data&base", L"A&bout", L"To&ols", L"&Options",
                                          L"&Quarantine", L"Up&date", L"Database Information :", L"-", L"X"}),
            Texts{});
  struct Panel {
    const char* name;
    // A callable, because the ways differ: Home is reached by a menu item, the others by a button.
    std::function<void()> show;  // the program's own way to it
    // Must stay a reference: the loop compares its address with VisiblePanel(), and a copy would
    // never match.
    controls::GFXFrameX& frame;
    Texts texts;
  };
  // The rows run in the order a user would go: the button that opens Scan sits on Scan Options, so
  // that row comes first.
  const Panel panels[] = {
      {"Home", [&] { Menu(m.MnRTP2); }, m.Picture7, {L"Home", L"Status :", L"Active", L"Scan Now >>"}},
      {"Scan Options", [&] { Click(m.Command13); }, m.Picture3,
       {L"Scan Options", L"Full / System Scan", L"Removable Scan", L"Custom Scan", L"View Result >>"}},
      {"Scan", [&] { Click(m.tkbutton2); }, m.xFrame,
       {L"Scan", L"File Scanned : # file(s)", L"Virus Found : # file(s)", L"Registry Found : # file(s)",
        L"Start S&can", L"<< Back", L"Malware", L"Registry", L"Check ALL", L"FIX Selected", L"FIX All",
        L"Explore..", L"Properties.."}},
      {"Database", [&] { Click(m.Command3); }, m.Picture2,
       {L"Database", L"External Database", L"Internal Database", L"[Internal Database]",
        L"01 - W32/Kikuk [vbs]", L"02 - W32/Sality [exe]", L"03 - Delp.Shortcut", L"04 - FannyBMP",
        L"05 - YuyunVBS", L"06 - BadScript", L"[Total 6 Virus Internal Detect]!"}},
      {"About", [&] { Click(m.Command4); }, m.Picture4, {L"About", L"DELMO Versions", L"Get Full Tools"}},
      {"Tools", [&] { Click(m.Command7); }, m.Picture6,
       {L"Tools", L"QEN Virtual Keyboard", L"QEN Process Manager"}},
  };
  for (const Panel& p : panels) {
    SCOPED_TRACE(p.name);
    p.show();
    // Fatal, because with another panel in front the text check below would only report misleading
    // misses.
    ASSERT_EQ(m.VisiblePanel(), &p.frame);
    EXPECT_EQ(MissingTexts(p.frame.hwnd, p.texts), Texts{});
  }
  // The two result tabs have a "Check ALL" each.
  int checkAll = 0;
  // Each comparison adds 0 or 1. The table names "Check ALL" once, so it alone would not show that
  // both tabs have one. The frame is read by its own handle, though Tools is the visible panel by
  // now.
  for (const std::wstring& t : ShownTexts(m.xFrame.hwnd)) checkAll += t == L"Check ALL";
  EXPECT_EQ(checkAll, 2);
}

// The other windows, each opened as the program opens it and closed again.
TEST(StaticCaptions, EveryOtherWindow) {
  frmMain& m = Main();
  ClearRecords();
  // Fills the hooks that the quarantine row calls; calling an empty std::function would throw.
  RegisterToolWindows();
  struct Window {
    const char* name;
    // Returns the base type so that windows of different classes fit in one table.
    std::function<forms::Form&()> open;
    std::wstring title;
    Texts texts;
  };
  // The quarantine row calls the hook because it returns with the window still open, while the
  // main window's ShowJail() returns only after it has closed. The summary row takes three
  // expected texts from the main window's labels as they read when this table is built, before any
  // window opens.
  const Window windows[] = {
      {"options", [&]() -> forms::Form& { m.ShowOptions(); return forms::Instance<frmOption>(); }, L"Options",
       {L"Scan Option", L"Filter file (by pass file with certain extensions)",
        L"Auto Fix/Delete after Found (registry, virus, attribute)", L"DELMO Heuristic to detect malware",
        L"Scan service, process, start-up and module", L"Scan registry values", L"Enable detect hidden object",
        L"Scan PE File(s)", L"Scan file Multimedia (mp3,mpg,avi,3gp,etc)", L"Scan use Heuristic VBS",
        L"Run at Startup", L"Scan With", L"Context Menu (Scan With DELMO)", L"OK"}},
      {"quarantine", []() -> forms::Form& { otherWindows().ShowJail(); return forms::Instance<frmJail>(); },
       L"Quarantines : # file(s)",
       {L"Quarantine", L"Delete All", L"Restore To..", L"Delete", L"Restore", L"&Exit"}},
      {"process manager", [&]() -> forms::Form& { Click(m.tkbutton5); return forms::Instance<frmProses>(); },
       L"Process Scanning",
       {L"Process Scanning", L"Actions", L"Auto &Refresh", L"&Add Process", L"&Kill Process", L"Re&fresh",
        L"# process(s) run on your computer"}},
      {"keyboard", [&]() -> forms::Form& { Click(m.tkbutton4); return forms::Instance<frmVir>(); },
       L"QEN Virtual Keyboard",
       {L"QEN Virtual Keyboard", L"Protect Your ID From Keylogger", L"Shift", L"Insert", L"Space", L"Delete",
        L"Copy", L"&Exit", L"1", L"2", L"3", L"4", L"5", L"6", L"7", L"8", L"9", L"0", L"-", L"=", L"\\",
        L"Q", L"W", L"E", L"R", L"T", L"Y", L"U", L"I", L"O", L"P", L"[", L"]", L"A", L"S", L"D", L"F",
        L"G", L"H", L"J", L"K", L"L", L";", L"'", L"Z", L"X", L"C", L"V", L"B", L"N", L"M", L",", L".",
        L"/"}},
      {"versions", [&]() -> forms::Form& { Click(m.tkbutton14); return forms::Instance<frmVer>(); },
       L"Get DELMO Versions", {L"Donation", L"Read More >>", L"<< Less"}},
      {"scan summary", []() -> forms::Form& { forms::Instance<frmFinish>().Show(); return forms::Instance<frmFinish>(); },
       L"Report", {L"Result", L"Close", m.lblJum.Caption(), m.lblThreat.Caption(), m.lblReg.Caption()}},
  };
  for (const Window& w : windows) {
    SCOPED_TRACE(w.name);
    // The window must be opened first: its handle is used from here on.
    forms::Form& f = w.open();
    ASSERT_TRUE(IsWindowVisible(f.hwnd));
    // Checked apart from the other texts so that a failure says it was the title.
    EXPECT_EQ(MissingTexts(f.hwnd, {w.title}), Texts{}) << "title";
    EXPECT_EQ(MissingTexts(f.hwnd, w.texts), Texts{});
    // Sent, so the close is handled before the next row opens its window.
    SendMessageW(f.hwnd, WM_CLOSE, 0, 0);
  }
}

}  // namespace
}  // namespace delmo::app::testing
