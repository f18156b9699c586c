// Every window that can be closed and opened again: what a user changed before closing is gone
// at the next opening, which shows the window as its first opening did. The exceptions are the
// program's settings and what a window that only hides keeps.
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>

#include "app/frm_finish.h"
#include "app/frm_jail.h"
#include "app/frm_option.h"
#include "app/frm_proses.h"
#include "app/frm_ver.h"
#include "app/frm_vir.h"
#include "app/kill_proc.h"
#include "app/rtp/frm_rtp.h"
#include "app/tool_windows.h"
#include "engine/file_helpers.h"
#include "engine/quarantine.h"
#include "tests/app/app_fixture.h"
#include "tests/app/click.h"
#include "tests/app/window_state.h"
#include "tests/support/temp_dir.h"

namespace delmo::app {
namespace {

using testing::ClickCentre;
using testing::LineIndex;
using testing::WindowState;

void Close(forms::Form& f) { SendMessageW(f.hwnd, WM_CLOSE, 0, 0); }

// A user's click on a list box row.
void ClickRow(forms::ListBox& list, int row) {
  RECT r{};
  SendMessageW(list.hwnd, LB_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&r));
  const LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  SendMessageW(list.hwnd, WM_LBUTTONDOWN, MK_LBUTTON, at);
  SendMessageW(list.hwnd, WM_LBUTTONUP, 0, at);
}

// A row the process manager would ask about (not this program, not a critical process).
int KillableRow(frmProses& p) {
  for (int i = 0; i < p.lstProg.ListCount(); ++i)
    if (!killproc::IsSpared(p.gProcessIds[static_cast<size_t>(i)], p.lstProg.List(i))) return i;
  return -1;
}

// The process list follows the machine, not the window: its rows and count are left out of
// both states, found by their places in the current window's state.
void LeaveOutProcesses(WindowState& expected, WindowState& now, frmProses& p) {
  const std::size_t rows = LineIndex(now, p.lstProg), count = LineIndex(now, p.lblStats);
  for (WindowState* state : {&expected, &now}) {
    std::wstring& list = (*state)[rows].text;
    list = list.substr(0, list.find(L" items="));
    std::wstring& stats = (*state)[count].text;
    const auto open = stats.find(L'"');
    stats.replace(open + 1, stats.find(L' ', open) - open - 1, L"<n>");
  }
}

// A scanner that finds every file of a folder infected, so the alert shows without the engine.
engine::ScanFileResult EverythingInfected(const std::wstring&) { return {true, true, 68}; }

// Opens a window through the main window's hook for it.
template <class F>
std::function<forms::Form&()> Opening(std::function<void()> OtherWindows::*show) {
  return [show]() -> forms::Form& {
    (otherWindows().*show)();
    return forms::Instance<F>();
  };
}

struct ReopenCase {
  const char* window;
  std::function<forms::Form&()> open;  // as the program opens it
  std::function<void(forms::Form&)> change;
  std::function<void(forms::Form&)> close;
  // What must differ from the first opening: the expected state, the state before closing and
  // the state after reopening. Nothing by default.
  std::function<void(WindowState& expected, const WindowState& before, const WindowState& now)> keep;
  bool changeShows = true;  // false: the change is outside the window
};

TEST(WindowReopen, EveryOpeningAfterACloseStartsFromTheFirstOpeningsState) {
  frmMain& main = testing::Main();
  testing::ClearRecords();
  const std::wstring scannedBefore = main.lblJum.Caption();
  RegisterToolWindows();
  delmo::testing::TempDir dir;

  // A quarantined file, so the quarantine window has a row to select.
  const std::wstring victim = dir / L"victim.exe";
  ASSERT_TRUE(delmo::testing::WriteFileBytes(victim, "MZ quarantined for the window"));
  ASSERT_TRUE(engine::QuarantineFile(victim, engine::gQuarantineDir, L"W32/Reopen"));
  // A folder the alert window is shown for.
  const std::wstring alerted = dir / L"alerted";
  CreateDirectoryW(alerted.c_str(), nullptr);
  ASSERT_TRUE(delmo::testing::WriteFileBytes(alerted + L"\\hit.com", "x"));
  frmRTP::SetFileScanner(EverythingInfected);
  // The options as an OK stored them.
  const bool hadSettings = engine::FileExists(SettingsPath());
  testing::Options().SaveConfig(SettingsPath());

  const ReopenCase cases[] = {
      {"process manager, killing nothing then closed",
       Opening<frmProses>(&OtherWindows::ShowProcessManager),
       [](forms::Form& f) {
         auto& p = static_cast<frmProses&>(f);
         const int row = KillableRow(p);
         ASSERT_GE(row, 0);
         ClickRow(p.lstProg, row);
         ASSERT_FALSE(p.lblSel.Caption().empty());
         testing::Fakes().prompts.on_box = nullptr;
         struct AnswerNo : testing::FakePrompts {
           int MsgBox(HWND, std::wstring_view, UINT, std::wstring_view) override { return IDNO; }
         } no;
         forms::SetPrompts(&no);
         ClickCentre(p.cmdKill.hwnd);  // "No": nothing killed, Kill Process greyed
         forms::SetPrompts(&testing::Fakes().prompts);
         ASSERT_FALSE(p.cmdKill.Enabled());
         ClickRow(p.lstProg, row);  // selected again: the labels name it
       },
       Close,
       {}},
      {"versions, wide on its second page",
       Opening<frmVer>(&OtherWindows::ShowVersions),
       [](forms::Form& f) {
         auto& v = static_cast<frmVer&>(f);
         ClickCentre(v.Command2.hwnd);
         ClickCentre(v.Command1.hwnd);
       },
       Close,
       {}},
      {"keyboard, typed in and shifted, closed from its title bar",
       Opening<frmVir>(&OtherWindows::ShowKeyboard),
       [](forms::Form& f) {
         auto& k = static_cast<frmVir&>(f);
         for (tkbutton* b : {&k.MyButton[0], &k.cmdInsert, &k.MyButton[1], &k.cmdShift}) ClickCentre(b->hwnd);
       },
       Close,
       {}},
      {"keyboard, its Exit only hides",
       Opening<frmVir>(&OtherWindows::ShowKeyboard),
       [](forms::Form& f) {
         auto& k = static_cast<frmVir&>(f);
         for (tkbutton* b : {&k.MyButton[2], &k.cmdShift}) ClickCentre(b->hwnd);
       },
       [](forms::Form& f) { ClickCentre(static_cast<frmVir&>(f).Command1.hwnd); },
       [](WindowState& expected, const WindowState& before, const WindowState&) { expected = before; }},
      {"options, boxes ticked then closed: the stored settings come back",
       [] () -> forms::Form& {
         forms::Instance<frmMain>().ShowOptions();
         return forms::Instance<frmOption>();
       },
       [](forms::Form& f) {
         auto& o = static_cast<frmOption&>(f);
         for (forms::CheckBox* b : {&o.ck4, &o.ck1, &o.ck6}) SendMessageW(b->hwnd, BM_CLICK, 0, 0);
       },
       Close,
       {}},
      {"quarantine, a row selected and a column narrowed",
       Opening<frmJail>(&OtherWindows::ShowJail),
       [](forms::Form& f) {
         auto& j = static_cast<frmJail&>(f);
         ASSERT_GT(j.LvJail.count(), 0);
         j.LvJail.ItemSelected(0, true);
         j.LvJail.ColumnWidth(1, 40);
       },
       [](forms::Form& f) { ClickCentre(static_cast<frmJail&>(f).Command5.hwnd); },
       {}},
      {"alert, switched to Indonesian, a row selected, then its Exit",
       [&alerted] () -> forms::Form& {
         testing::Options().ck2.SetValue(0);  // the alerted file stays for the next opening
         auto& rtp = LoadRealTimeProtection();  // as the program does once its window shows
         rtp.OnLocation(L"");
         rtp.OnLocation(alerted);
         return rtp;
       },
       [](forms::Form& f) {
         auto& rtp = static_cast<frmRTP&>(f);
         ClickCentre(rtp.Image1.hwnd);
         rtp.lvResult.ItemSelected(0, true);
       },
       [](forms::Form& f) { ClickCentre(static_cast<frmRTP&>(f).tkbutton1.hwnd); },
       // The window stays loaded for the whole run, so its advice keeps the language chosen.
       [](WindowState& expected, const WindowState& before, const WindowState&) {
         const std::size_t advice = LineIndex(before, forms::Instance<frmRTP>().Label3);
         expected[advice] = before[advice];
       }},
      {"scan summary, the main counters changed meanwhile",
       [] () -> forms::Form& {
         auto& s = forms::Instance<frmFinish>();
         s.Show();
         return s;
       },
       [&main](forms::Form&) { main.lblJum.Caption(L"File Scanned : 7 file(s)"); },
       Close,
       // Each opening copies the main window's counters anew.
       [](WindowState& expected, const WindowState&, const WindowState& now) {
         auto& s = forms::Instance<frmFinish>();
         EXPECT_EQ(s.Label1.Caption(), L"File Scanned : 7 file(s)");
         const std::size_t scanned = LineIndex(now, s.Label1);
         expected[scanned] = now[scanned];
       },
       false},
  };

  for (const ReopenCase& c : cases) {
    SCOPED_TRACE(c.window);
    forms::Form& first = c.open();
    ASSERT_TRUE(IsWindowVisible(first.hwnd));
    WindowState expected = testing::DescribeWindow(first.hwnd);
    c.change(first);
    const WindowState before = testing::DescribeWindow(first.hwnd);
    if (c.changeShows) {
      EXPECT_NE(before, expected) << "the change changed nothing";
    }
    c.close(first);
    ASSERT_FALSE(IsWindowVisible(first.hwnd));

    forms::Form& again = c.open();
    ASSERT_TRUE(IsWindowVisible(again.hwnd));
    WindowState now = testing::DescribeWindow(again.hwnd);
    if (auto* p = dynamic_cast<frmProses*>(&again)) LeaveOutProcesses(expected, now, *p);
    if (c.keep) c.keep(expected, before, now);
    ASSERT_EQ(now.size(), expected.size());
    for (std::size_t i = 0; i < now.size(); ++i) EXPECT_EQ(now[i].text, expected[i].text) << "line " << i;
    c.close(again);
  }

  // Every window unloaded again: the next test opens each as designed.
  for (forms::Form* f : std::initializer_list<forms::Form*>{&forms::Instance<frmProses>(), &forms::Instance<frmVer>(),
                                                            &forms::Instance<frmVir>(), &forms::Instance<frmFinish>()})
    Close(*f);
  frmRTP::SetFileScanner(nullptr);
  main.lblJum.Caption(scannedBefore);
  if (!hadSettings) engine::ForceDeleteFile(SettingsPath());
  auto& jail = forms::Instance<frmJail>();
  for (int32_t i = 0; i < jail.LvJail.count(); ++i)
    if (jail.LvJail.SubItemText(i, 1) == victim)
      engine::ForceDeleteFile(engine::gQuarantineDir + L"\\" + jail.LvJail.SubItemText(i, 3));
}

}  // namespace
}  // namespace delmo::app
