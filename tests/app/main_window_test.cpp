// The main window loaded but never shown: start-up, tray message, menus, panels, window
// commands.
#include <gtest/gtest.h>

#include "app/row_icons.h"
#include "engine/quarantine.h"
#include "forms/app.h"
#include "tests/app/app_fixture.h"
#include "tests/support/pixels.h"
#include "tests/support/pump.h"

namespace delmo::app::testing {
namespace {

// What later tests change, such as the visible panel, is read from the AtLoad() record and not
// from the live window, so those checks do not depend on test order.
TEST(MainStartUp, StepsLeaveTheWindowReadyAndHidden) {
  frmMain& m = Main();
  AppFakes& f = Fakes();
  EXPECT_FALSE(IsWindowVisible(m.hwnd));
  EXPECT_EQ(f.tray.adds, 2);  // the second add fails harmlessly
  EXPECT_EQ(f.tray.tip, L"DELMO - RealtimeProtection");
  EXPECT_EQ(f.tray.owner, m.hwnd);
  // The tray shows the window's own icon (real-time protection loads once the window shows).
  ASSERT_NE(f.tray.icon, nullptr);
  // Comparing handles proves that the tray uses the very icon the window returns, not a second
  // copy of it.
  EXPECT_EQ(f.tray.icon, reinterpret_cast<HICON>(SendMessageW(m.hwnd, WM_GETICON, ICON_SMALL, 0)));
  EXPECT_EQ(engine::gQuarantineExt, L".qen");
  EXPECT_EQ(AtLoad().quarantine, forms::App::Path() + L"\\Quarantine");
  EXPECT_EQ(AtLoad().lock, ScratchWindows().substr(0, 3) + L"DELMO Lock");
  EXPECT_EQ(AtLoad().panel, &m.Picture7);
  EXPECT_EQ(AtLoad().said, std::vector<std::wstring>{L"Welcome Delmo Antivirus."});  // the last step
  EXPECT_EQ(m.lstScan.ColumnCount(), 1);
  EXPECT_TRUE(m.lstScan.HeaderHide());
  EXPECT_EQ(m.lvResult.GetColumnText(3), L"Status");
  EXPECT_EQ(m.lvReg.GetColumnText(0), L"Registry Name");
  EXPECT_TRUE(m.lvResult.CheckBoxes());
  // Both lists carry the skinned header and check boxes.
  for (controls::ucHyperListNG* list : {&m.lvResult, &m.lvReg}) {
    EXPECT_TRUE(list->HeadersSkinned());
    EXPECT_TRUE(list->CheckBoxesSkinned());
    EXPECT_EQ(list->HeaderHighLite(), 0x94511F);
    EXPECT_EQ(list->HeaderPressed(), 0);
  }
}

TEST(MainStartUp, AStartUpRowEnablesTheFileListTools) {
  const LoadedState& s = AtLoad();  // its service scan found one row
  // The enabled states below follow from this one row, so the test stops here if the scan found a
  // different number.
  ASSERT_EQ(s.rows, 1);
  EXPECT_TRUE(s.ckALL);
  EXPECT_TRUE(s.Check1);
  EXPECT_TRUE(s.Command6);
  EXPECT_TRUE(s.Command8);
  EXPECT_FALSE(s.Command11);  // "FIX Selected" keeps its design state
  // The row made the Scan panel, its lists set up before the row went in.
  frmMain& m = Main();
  EXPECT_TRUE(m.PanelMade(m.xFrame));
  EXPECT_EQ(m.lvResult.ColumnCount(), 4);
  EXPECT_EQ(m.lstScan.ColumnCount(), 1);
}

TEST(MainStartUp, WithoutRowsTheToolsKeepTheirDesignState) {
  // Loads the shared window first, so that the second one is an addition to it and the surface put
  // back at the end already exists.
  Main();
  frmMain second;  // a window of its own, loaded with a start-up scan that finds nothing
  second.LoadForm();
  EXPECT_FALSE(second.PanelMade(second.xFrame)) << "no row asked for the Scan panel";
  // A scan's progress text set before the panel exists is its label's text once it does.
  second.Surface().lblFile().SetCaption(L"Process : (12) - C:\\p.exe");
  second.MakePanel(second.xFrame);  // as the idle window does
  EXPECT_EQ(second.lblFile.Caption(), L"Process : (12) - C:\\p.exe");
  // With the panel made, a new caption may wait for its turn to be drawn, so the label is read
  // only after FlushCaptions.
  second.Surface().lblFile().SetCaption(L"later");
  second.Surface().FlushCaptions();  // drawn at its pace, at the latest when its stage ends
  EXPECT_EQ(second.lblFile.Caption(), L"later");
  EXPECT_EQ(second.lvResult.count(), 0);
  // The list type is spelled out so that pointers to different control classes convert to their
  // common base.
  for (forms::Control* c : std::initializer_list<forms::Control*>{&second.ckALL, &second.Command6, &second.Command8})
    EXPECT_FALSE(c->Enabled());
  // The second window is destroyed when this test ends, so the engine is given the shared window's
  // surface again and keeps no pointer into a dead one.
  engine::SetSurface(&Main().Surface());
}

TEST(MainStartUp, DatabaseDateIsTheProgramFileDate) {
  frmMain& m = Main();
  const std::wstring program = forms::App::Path() + L"\\DELMO Antivirus.exe";
  // The handle stays open without sharing while SetDatabaseDate runs, so the date has to be
  // readable without opening the file for its data.
  HANDLE h = CreateFileW(program.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  struct Case {
    WORD hour, minute, second;
    bool time_shown;
  };
  for (const Case& c : {Case{14, 7, 9, true}, Case{0, 0, 0, false}}) {
    // The third SYSTEMTIME field is the weekday, which the conversions ignore, so 2011, 3, 0, 5 is
    // 5 March and the label reads "5-3-2011", day first and without leading zeros.
    SYSTEMTIME local{2011, 3, 0, 5, c.hour, c.minute, c.second, 0}, utc{};
    // File times are UTC. Converting from local time first makes the expected date hold in
    // whatever time zone the test runs.
    TzSpecificLocalTimeToSystemTime(nullptr, &local, &utc);
    FILETIME ft{};
    SystemTimeToFileTime(&utc, &ft);
    ASSERT_TRUE(SetFileTime(h, nullptr, nullptr, &ft));
    FlushFileBuffers(h);
    m.SetDatabaseDate();
    EXPECT_EQ(m.lblSigB.Caption(), L"5-3-2011");
    wchar_t date[80]{};
    GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &local, nullptr, date, 80);
    // The time's format depends on the user's locale, so for 14:07:09 only the length is checked:
    // more than the date and one separator. At midnight the label is the date alone.
    if (c.time_shown)
      EXPECT_GT(m.lblSigBc.Caption().size(), std::wstring(date).size() + 1);
    else
      EXPECT_EQ(m.lblSigBc.Caption(), date);
  }
  CloseHandle(h);
  DeleteFileW(program.c_str());
}

TEST(MainTray, ButtonReleasesPopTheMenuAndNothingElseDoes) {
  frmMain& m = Main();
  struct Case {
    LPARAM mouse;
    bool pops;
  };
  for (const Case& c : {Case{WM_LBUTTONUP, true}, Case{WM_RBUTTONUP, true}, Case{WM_MOUSEMOVE, false},
                        Case{WM_LBUTTONDOWN, false}, Case{WM_RBUTTONDBLCLK, false}}) {
    // Cleared for each case, so the count covers this one message and not the menus popped by
    // earlier cases.
    ClearRecords();
    SendMessageW(m.hwnd, kTrayMessage, kTrayId, c.mouse);
    EXPECT_EQ(Fakes().popped.size(), c.pops ? 1u : 0u) << c.mouse;
    if (c.pops) {
      EXPECT_EQ(Fakes().popped[0], m.MnSip.handle());
    }
  }
  // A real mouse move at client x 514 is only a mouse move.
  ClearRecords();
  // 514 is the value of WM_LBUTTONUP. The low word of lParam is x here, so a handler that took any
  // message's lParam for a tray event would pop the menu on this move.
  SendMessageW(m.hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(514, 10));
  EXPECT_TRUE(Fakes().popped.empty());
}

TEST(MainMenu, ItemsActWithoutShowingTheWindow) {
  frmMain& m = Main();
  ClearRecords();
  SendMessageW(m.hwnd, WM_COMMAND, m.MnRTP3, 0);
  EXPECT_EQ(m.Label46.Caption(), L"Non-Active");
  EXPECT_EQ(m.Label46.ForeColor(), 0x0000FFu);
  EXPECT_EQ(m.VisiblePanel(), &m.Picture7);
  // Moves away from Picture7, so that the check after the next command proves the command itself
  // brings that panel back.
  m.ShowPanel(m.Picture2);
  SendMessageW(m.hwnd, WM_COMMAND, m.MnRTP2, 0);
  EXPECT_EQ(m.Label46.Caption(), L"Active");
  EXPECT_EQ(m.Label46.ForeColor(), 0x00FF00u);
  EXPECT_EQ(m.VisiblePanel(), &m.Picture7);
  // Five commands are sent but exactly three pages are expected, so the other two must open
  // nothing through the shell.
  for (UINT id : {m.MnCon, m.MnSend, m.MnDon, m.MnV, m.MnCU}) SendMessageW(m.hwnd, WM_COMMAND, id, 0);
  EXPECT_EQ(Fakes().shell.done,
            (std::vector<std::wstring>{L"page https://delmo.example/konsultasi",
                                       L"page https://delmo.example/kirim-sampel",
                                       L"page https://delmo.example/donasi"}));
  EXPECT_FALSE(IsWindowVisible(m.hwnd));
}

TEST(MainMenu, MenuOrderAndCaptions) {
  frmMain& m = Main();
  // The empty strings at positions 2, 5 and 9 are items without text. For them the zeroed buffer
  // stays empty and compares equal.
  const wchar_t* expected[] = {L"Open DELMO Interface", L"RealTime Protection", L"", L"Configuration",
                               L"Tools", L"", L"Send Sample Virus", L"Donate", L"Contact Us", L"",
                               L"Exit Application"};
  ASSERT_EQ(GetMenuItemCount(m.MnSip.handle()), 11);
  for (int i = 0; i < 11; ++i) {
    wchar_t text[64]{};
    GetMenuStringW(m.MnSip.handle(), i, text, 64, MF_BYPOSITION);
    EXPECT_STREQ(text, expected[i]) << i;
  }
}

TEST(MainPanels, ButtonsShowTheirPanel) {
  frmMain& m = Main();
  struct Case {
    CommandButton* button;
    controls::GFXFrameX* panel;
  };
  // No two neighbouring cases name the same panel, so each click after the first has to switch
  // panels to pass.
  for (const Case& c : {Case{&m.Command13, &m.Picture3}, Case{&m.Command3, &m.Picture2},
                        Case{&m.Command4, &m.Picture4}, Case{&m.Command7, &m.Picture6},
                        Case{&m.tkbutton15, &m.Picture3}, Case{&m.tkbutton2, &m.xFrame},
                        Case{&m.cmdRemove, &m.Picture3}}) {
    SendMessageW(c.button->hwnd, BM_CLICK, 0, 0);
    EXPECT_EQ(m.VisiblePanel(), c.panel) << c.button->Caption();
    int shown = 0;
    // Each visible panel adds 1, so a sum of 1 means that the previous panel was hidden as well as
    // the new one shown.
    for (controls::GFXFrameX* p : {&m.Picture7, &m.Picture3, &m.xFrame, &m.Picture2, &m.Picture4, &m.Picture6})
      shown += p->Visible();
    EXPECT_EQ(shown, 1);
  }
  EXPECT_GT(m.lstVirus.ListCount(), 0);  // "Data&base" filled the signature list
}

TEST(RowIcons, SharedPicturesAreDrawnOnceAndKept) {
  for (int i : {-1, kRowIconCount}) EXPECT_EQ(SharedRowIcon(i), nullptr) << i;
  for (int i = 0; i < kRowIconCount; ++i) {
    HBITMAP icon = SharedRowIcon(i);
    BITMAP bm{};
    // GetObjectW returns the size of BITMAP only for a live bitmap handle, so this also catches a
    // null or deleted picture. As the handle is shared, a user that deleted it would break it for
    // the others.
    ASSERT_EQ(GetObjectW(icon, sizeof(bm), &bm), static_cast<int>(sizeof(bm))) << i;
    EXPECT_EQ(bm.bmWidth, 16);
    EXPECT_EQ(SharedRowIcon(i), icon) << "the same picture each time";
  }
  // Three lists were set up from them, and they are still whole.
  EXPECT_NE(GetObjectType(SharedRowIcon(2)), 0u);
}

TEST(MainPanels, CaptionsOfTheDrawnFrames) {
  frmMain& m = Main();
  // Panels are made on demand, so these clicks come before their captions are read.
  for (CommandButton* b : {&m.Command13, &m.Command3, &m.Command4, &m.Command7})  // as a user opens them
    SendMessageW(b->hwnd, BM_CLICK, 0, 0);
  const std::pair<controls::GFXFrameX*, const wchar_t*> panels[] = {
      {&m.Picture7, L"Home"},     {&m.Picture3, L"Scan Options"}, {&m.xFrame, L"Scan"},
      {&m.Picture2, L"Database"}, {&m.Picture4, L"About"},        {&m.Picture6, L"Tools"},
      {&m.fraExternal, L"External Database"}, {&m.fraInternal, L"Internal Database"}};
  for (auto [panel, caption] : panels) EXPECT_EQ(panel->Caption(), caption);
  EXPECT_FALSE(m.fraMenu.ShowTab()) << "the menu frame has no caption tab";
}

// Dark pixels in a label: its text was drawn.
int TextPixels(HWND label) {
  const delmo::testing::Pixels shot = delmo::testing::CaptureClient(label);
  int dark = 0;
  // The three channels add up to between 0 for black and 765 for white. A grey of 60 sums to 180
  // and counts as dark; a grey of 70 sums to 210 and does not.
  for (COLORREF c : shot.data) dark += GetRValue(c) + GetGValue(c) + GetBValue(c) < 200;
  return dark;
}

TEST(MainWindow, TheProgressLineShowsEachFileItIsGiven) {
  frmMain& m = Main();
  m.Show();
  m.ShowPanel(m.xFrame);
  m.lblFile.SetVisible(true);
  struct Case {
    std::wstring text;
    bool drawn;
  };
  // The empty text stands between two others on purpose of order: it passes only if the first
  // text's pixels are erased, and the last case then shows that drawing resumes.
  for (const Case& c : {Case{L"C:\\data\\Ünïcode Ω файл.exe", true}, Case{L"", false},
                        Case{L"E:\\files\\eicar.com", true}}) {
    m.Surface().lblFile().SetCaption(c.text);
    m.Surface().FlushCaptions();  // drawn at its pace, at the latest when its stage ends
    // Lets pending paint messages run, since the capture below counts what is actually drawn.
    delmo::testing::PumpUntilIdle();
    wchar_t shown[MAX_PATH]{};
    GetWindowTextW(m.lblFile.hwnd, shown, MAX_PATH);
    EXPECT_EQ(std::wstring(shown), c.text) << "automation reads the caption";
    EXPECT_EQ(TextPixels(m.lblFile.hwnd) > 0, c.drawn);
  }
  delmo::testing::SaveArtifact(delmo::testing::CaptureClient(m.xFrame.hwnd), "main-scan-panel-progress");
  // The window is shared with the other tests, so the label, the panel and the hidden state are
  // put back.
  m.lblFile.SetVisible(false);
  m.ShowPanel(m.Picture7);
  m.Hide();
}

TEST(MainWindow, CloseIsRefusedAndHideKeepsTheProgram) {
  frmMain& m = Main();
  m.Show();
  delmo::testing::PumpUntilIdle();
  SendMessageW(m.hwnd, WM_CLOSE, 0, 0);
  EXPECT_TRUE(IsWindow(m.hwnd));
  EXPECT_TRUE(IsWindowVisible(m.hwnd));
  SendMessageW(m.tkbutton7.hwnd, BM_CLICK, 0, 0);  // "X"
  EXPECT_FALSE(IsWindowVisible(m.hwnd));
  SendMessageW(m.hwnd, WM_COMMAND, m.MnOp, 0);
  EXPECT_TRUE(IsWindowVisible(m.hwnd));
  // Refusing WM_CLOSE must not hold up a Windows shutdown: answering TRUE here lets the session
  // end.
  EXPECT_EQ(SendMessageW(m.hwnd, WM_QUERYENDSESSION, 0, 0), TRUE);
  m.Hide();
  // 125 seconds are 2 * 60 + 5. The backslash helper adds one only where the path does not already
  // end in it, so a drive root stays as it is.
  EXPECT_EQ(frmMain::FormatElapsed(125), L"2 m 5 s");
  EXPECT_EQ(frmMain::AddTrailingBackslash(L"C:\\x"), L"C:\\x\\");
  EXPECT_EQ(frmMain::AddTrailingBackslash(L"C:\\"), L"C:\\");
}

}  // namespace
}  // namespace delmo::app::testing
