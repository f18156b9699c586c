// The process manager against real child processes in the test prefix.
#include <gtest/gtest.h>
#include <windows.h>
#include <shlwapi.h>

#include <memory>

#include "tests/app/click.h"
#include "app/frm_proses.h"
#include "app/kill_proc.h"
#include "app/vb_numeric.h"
#include "forms/settings.h"
#include "tests/support/id_reuse.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/pixels.h"
#include "tests/support/pump.h"
#include "tests/support/slowness.h"
#include "tests/support/temp_dir.h"
#include "tests/support/start_process.h"

namespace delmo::app {
namespace {

// Both texts are compared in full, so any change of wording in the window has to be made here too.
// One refused kill shows the second text four times.
constexpr wchar_t kQuestion[] = L"Should I kill this process for you, master?";
constexpr wchar_t kKillError[] = L"Path not found!";

std::wstring BesideTest(const std::wstring& name) {
  wchar_t self[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring folder(self);
  return folder.substr(0, folder.rfind(L'\\') + 1) + name;
}

// A snapshot that fails counts as "not listed", so a caller that polls simply asks again.
bool Listed(DWORD id) {
  const auto all = killproc::SnapshotProcesses();
  if (all)
    for (const auto& p : *all)
      if (p.id == id) return true;
  return false;
}

// A copy of the sleeping fixture under a name of the test's choice, running until the test ends.
class Sleeper {
 public:
  // The window is tested by file name, so the fixture is copied under the wanted name before it
  // starts. A start that fails raises no assertion here; it shows up later, when the test looks
  // for the row.
  Sleeper(const delmo::testing::TempDir& dir, const std::wstring& name) : path_(dir / name) {
    // FALSE lets the copy replace a file that an earlier, ended Sleeper of the same name left, as
    // the repeated ender.exe does.
    CopyFileW(BesideTest(L"delmo_fixture_sleeper.exe").c_str(), path_.c_str(), FALSE);
    STARTUPINFOW si{};
    si.cb = sizeof(si);
    // The quotes keep a path with a space in it, such as DELMO Advanced.exe, together as one
    // argument.
    std::wstring command = L"\"" + path_ + L"\"";
    // Waits until a snapshot shows the new process, so that a Refresh clicked right after the
    // constructor can list it.
    if (delmo::testing::CreateProcessRetrying(path_.c_str(), command, FALSE, nullptr, si, info_))
      delmo::testing::WaitUntil([this] { return Listed(info_.dwProcessId); }, 10000);
  }
  // Sleepers are locals that go before the TempDir does; Windows does not delete the file of a
  // program that still runs.
  ~Sleeper() { delmo::testing::EndAndLetGo(info_, 0); }
  DWORD id() const { return info_.dwProcessId; }
  // A timeout of 0 only polls: WAIT_TIMEOUT means that the process handle is not signalled yet, so
  // the process has not ended.
  bool Running() const { return WaitForSingleObject(info_.hProcess, 0) == WAIT_TIMEOUT; }
  DWORD ExitCodeAfterEnd() const {
    WaitForSingleObject(info_.hProcess, delmo::testing::Patience(5000));
    DWORD code = 0;
    GetExitCodeProcess(info_.hProcess, &code);
    return code;
  }
  // Ends it and lets go of its handles, so that nothing of the test keeps its ID.
  void End() { delmo::testing::EndAndLetGo(info_, 7); }

 private:
  std::wstring path_;
  PROCESS_INFORMATION info_{};
};

class ProcessManagerTest : public ::testing::Test {
 protected:
  // The form is one shared instance, so each test opens it here and closes it in TearDown. Opening
  // reads the stored auto refresh setting and closing stores it again, so a changed check box
  // would carry over into the next test.
  void SetUp() override { pm.Show(); }
  // Sent, not posted: the window has handled the close before the next test shows it again.
  void TearDown() override { SendMessageW(pm.hwnd, WM_CLOSE, 0, 0); }

  // Entry i of gProcessIds belongs to row i of lstProg, so the index found here is also the list
  // box row. An ID that is not listed gives -1.
  int RowOf(DWORD id) {
    for (size_t i = 0; i < pm.gProcessIds.size(); ++i)
      if (pm.gProcessIds[i] == id) return static_cast<int>(i);
    return -1;
  }
  // Selects the row as a click on it does.
  bool Select(DWORD id) {
    const int row = RowOf(id);
    if (row < 0) return false;
    HWND list = pm.lstProg.hwnd;
    // LB_SETCURSEL moves the selection without notifying the parent. The LBN_SELCHANGE that a real
    // click causes is therefore sent by hand, with the control's ID in the low word and the code
    // in the high word.
    SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(row), 0);
    SendMessageW(GetParent(list), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(list), LBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(list));
    return true;
  }
  void Click(tkbutton& b) { app::testing::ClickCentre(b.hwnd); }

  delmo::testing::TempDir tmp;
  frmProses& pm = forms::Instance<frmProses>();
};

TEST_F(ProcessManagerTest, ListsInLowerCaseAndKillsOnlyAfterYes) {
  struct Case {
    int answer;
    bool killed;
  };
  // The answer's number goes into the file name: IDYES is 6, so Delmo-Sleeper-6.EXE must be listed
  // as delmo-sleeper-6.exe, and IDNO gives 7. The two rounds thus never share a name.
  for (const Case& c : {Case{IDYES, true}, Case{IDNO, false}}) {
    SCOPED_TRACE(c.answer == IDYES ? "Yes" : "No");
    Sleeper child(tmp, L"Delmo-Sleeper-" + std::to_wstring(c.answer) + L".EXE");
    Click(pm.cmdRefresh);
    ASSERT_TRUE(Select(child.id()));
    EXPECT_EQ(pm.lblSel.Caption(), L"delmo-sleeper-" + std::to_wstring(c.answer) + L".exe");
    EXPECT_EQ(pm.lblIndex.Caption(), std::to_wstring(RowOf(child.id())));
    // Lets the window finish its pending painting before its picture is taken.
    delmo::testing::PumpUntilIdle();
    delmo::testing::SaveArtifact(delmo::testing::CaptureClient(pm.hwnd), L"process_manager");
    EXPECT_EQ(pm.lblStats.Caption(), std::to_wstring(pm.lstProg.ListCount()) + L" process(s) run on your computer");

    delmo::testing::ScriptedPrompts prompts;
    // The answer has to be in place before the click, because the question is asked while the
    // click is handled.
    prompts.boxes = {c.answer};
    Click(pm.cmdKill);

    // An exact match of the whole list: a kill that succeeds shows no further box. It is an ASSERT
    // because the next lines index the first entry.
    ASSERT_EQ(prompts.Texts(), std::vector<std::wstring>{kQuestion});
    EXPECT_EQ(prompts.asked[0].title, L"I'm about to kill delmo-sleeper-" + std::to_wstring(c.answer) + L".exe");
    EXPECT_EQ(prompts.asked[0].flags, static_cast<UINT>(MB_YESNO | MB_ICONQUESTION));
    if (c.killed) {
      // STILL_ACTIVE (259) is what GetExitCodeProcess reports for a process that has not ended,
      // and the kill is expected to pass that same code on.
      EXPECT_EQ(child.ExitCodeAfterEnd(), static_cast<DWORD>(STILL_ACTIVE)) << "ends with the code it had";
    } else {
      EXPECT_TRUE(child.Running());
    }
    // The pick is dropped and Kill goes grey after either answer, so a second kill needs a fresh
    // list and a new selection.
    EXPECT_EQ(pm.lblSel.Caption(), L"");
    EXPECT_EQ(pm.lblIndex.Caption(), L"");
    EXPECT_FALSE(pm.cmdKill.Enabled()) << "until Refresh";
    Click(pm.cmdRefresh);
    EXPECT_TRUE(pm.cmdKill.Enabled());
  }
}

// A program started under the ID the ended one had, when Wine hands it out again (a few tries).
std::unique_ptr<Sleeper> StartUnderId(const delmo::testing::TempDir& dir, const std::wstring& name, DWORD id) {
  std::unique_ptr<Sleeper> started;
  // Up to three starts are tried, and the loop also stops once the ID cannot be made the next one.
  // The new Sleeper is built before the assignment ends the one from the try before.
  for (int attempt = 0; attempt < 3 && delmo::testing::MakeIdNextToGo(id); ++attempt) {
    started = std::make_unique<Sleeper>(dir, name);
    if (started->id() == id) return started;
  }
  // Reached with null only if no try was made. The result is thus never null, but its ID may
  // differ from the wanted one, so a caller that depends on the ID must compare it.
  if (!started) started = std::make_unique<Sleeper>(dir, name);
  return started;
}

// The row's program ended after the rows were listed, and another program may have started
// since, under its ID too; the row still shows the ended one (no refresh in between).
TEST_F(ProcessManagerTest, AProcessThatEndedBeforeTheKillGivesFourErrorsAndKillsNothing) {
  struct Case {
    const char* what;
    const wchar_t* after;  // the program started once the row's program ended
    bool same_id;          // started under the ended program's ID when Wine hands it out
    bool before_click;     // ended, and the other started, before the row was clicked
  };
  const Case cases[] = {
      {"another program", L"bystander.exe", false, false},
      {"a new copy of the same program under its ID", L"ender.exe", true, false},
      {"a new copy under its ID before the row was clicked", L"ender.exe", true, true},
  };
  // With the timer on, a refresh could remove the ended program's row before the click on Kill,
  // and the stale row is what this test is about.
  pm.chkRefresh.SetValue(0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Sleeper child(tmp, L"ender.exe");
    Click(pm.cmdRefresh);
    const DWORD id = child.id();
    // In the last case the row is clicked only after the ID has a new owner. The ID alone then
    // looks valid, and the kill must still notice that this is not the program that was listed.
    if (!c.before_click) ASSERT_TRUE(Select(id));
    child.End();
    // A program started after the rows were listed must not be killed.
    auto bystander = c.same_id ? StartUnderId(tmp, c.after, id) : std::make_unique<Sleeper>(tmp, c.after);
    if (c.before_click) {
      // This case proves nothing unless the ID really was reused, so a different ID stops the test
      // here.
      ASSERT_EQ(bystander->id(), id) << "Wine did not hand the ID out again";
      ASSERT_TRUE(Select(id));
    }

    delmo::testing::ScriptedPrompts prompts;
    prompts.boxes = {IDYES};
    Click(pm.cmdKill);

    // One Yes leads to five boxes, the question and then the error four times, while the bystander
    // stays alive.
    EXPECT_EQ(prompts.Texts(), (std::vector<std::wstring>{kQuestion, kKillError, kKillError, kKillError, kKillError}));
    EXPECT_EQ(prompts.asked.back().title, L"Vorlin");
    EXPECT_EQ(prompts.asked.back().flags, static_cast<UINT>(MB_ICONHAND));
    EXPECT_TRUE(bystander->Running());
  }
  // Set back before TearDown closes the window, since closing stores the check box for the next
  // opening.
  pm.chkRefresh.SetValue(1);
}

// The auto refresh lets go of a picked program once it ended and its row went: nothing of the
// window keeps its ID, and Kill fails as for any program that ended. A picked program that
// still runs stays held through the refreshes, and Kill ends it.
TEST_F(ProcessManagerTest, AutoRefreshLetsGoOfAPickWhoseProgramEnded) {
  pm.chkRefresh.SetValue(1);
  for (const bool ends : {false, true}) {
    SCOPED_TRACE(ends ? "ended" : "still running");
    const std::wstring name = ends ? L"ended.exe" : L"running.exe";
    Sleeper picked(tmp, name);
    Click(pm.cmdRefresh);
    ASSERT_TRUE(Select(picked.id()));
    const DWORD id = picked.id();
    if (ends) picked.End();
    // Listed by a refresh that came after the end.
    Sleeper later(tmp, L"later.exe");
    // Pumping lets the window's timer fire. The later program was started after the picked one
    // ended, so its row proves that a refresh has run since then.
    ASSERT_TRUE(delmo::testing::PumpUntil([&] { return RowOf(later.id()) >= 0; }, 10000));
    // The row must be there exactly when the program still runs.
    EXPECT_EQ(RowOf(id) >= 0, !ends);
    if (ends) {
      // Windows keeps a process ID reserved while any handle to the process is open, so a free ID
      // shows that the window has closed its own.
      EXPECT_TRUE(delmo::testing::WaitUntil([id] { return delmo::testing::IdFree(id); }, 2000))
          << "the ended program is still held";
    }
    // The label keeps the picked name even when its row is gone, so Kill still has a target to ask
    // about.
    EXPECT_EQ(pm.lblSel.Caption(), name);

    delmo::testing::ScriptedPrompts prompts;
    prompts.boxes = {IDYES};
    Click(pm.cmdKill);
    if (ends) {
      EXPECT_EQ(prompts.Texts(), (std::vector<std::wstring>{kQuestion, kKillError, kKillError, kKillError, kKillError}));
    } else {
      EXPECT_EQ(prompts.Texts(), std::vector<std::wstring>{kQuestion});
      EXPECT_EQ(picked.ExitCodeAfterEnd(), static_cast<DWORD>(STILL_ACTIVE));
    }
    EXPECT_TRUE(later.Running());
  }
}

// Covers three kinds of spared process: one with a DELMO program's name, one with a system
// process's name, and the process that runs the window itself.
TEST_F(ProcessManagerTest, SparedProcessesAskNothingAndStayAlive) {
  Sleeper advanced(tmp, L"DELMO Advanced.exe");
  Sleeper critical(tmp, L"lsass.exe");
  Click(pm.cmdRefresh);
  for (DWORD id : {advanced.id(), critical.id(), GetCurrentProcessId()}) {
    ASSERT_TRUE(Select(id));
    delmo::testing::ScriptedPrompts prompts;
    // Yes is scripted although no question is expected: if one did come, it would be recorded and
    // the checks below would fail.
    prompts.boxes = {IDYES};
    Click(pm.cmdKill);
    EXPECT_TRUE(prompts.asked.empty()) << pm.lblSel.Caption();
  }
  EXPECT_TRUE(advanced.Running());
  EXPECT_TRUE(critical.Running());
  DWORD id = critical.id();
  killproc::Kill_Process(id);  // refused quietly by the kill itself too
  EXPECT_TRUE(critical.Running());
}

TEST_F(ProcessManagerTest, AutoRefreshListsNewProgramsAndKeepsTheSelection) {
  pm.chkRefresh.SetValue(1);
  Sleeper first(tmp, L"first.exe");
  Click(pm.cmdRefresh);
  ASSERT_TRUE(Select(first.id()));
  Sleeper second(tmp, L"second.exe");
  // It started after the manual refresh, so it has no row yet. That makes its later appearance the
  // work of the timer.
  EXPECT_EQ(RowOf(second.id()), -1);
  // The next automatic refresh lists it.
  EXPECT_TRUE(delmo::testing::PumpUntil([&] { return RowOf(second.id()) >= 0; }, 10000));
  EXPECT_EQ(pm.lblSel.Caption(), L"first.exe");

  // The kill still takes the remembered program, wherever the refresh put it.
  delmo::testing::ScriptedPrompts prompts;
  prompts.boxes = {IDYES};
  Click(pm.cmdKill);
  EXPECT_EQ(first.ExitCodeAfterEnd(), static_cast<DWORD>(STILL_ACTIVE));
  EXPECT_TRUE(second.Running());
}

TEST_F(ProcessManagerTest, AddProcessStartsOnlyWhatIsNotBlankOrANumber) {
  const std::wstring sleeper = BesideTest(L"delmo_fixture_sleeper.exe");
  // In typed, nullopt stands for Cancel, as opposed to an empty text confirmed with OK. An error
  // means a second box after the input box.
  struct Case {
    std::optional<std::wstring> typed;
    bool started;
    bool error;
  };
  // Numbers in exponent or hexadecimal form, such as 1e3 and &H1F, are passed over like 123, while
  // spaces before a valid path do not stop the start.
  const Case cases[] = {
      {std::nullopt, false, false}, {L"", false, false},          {L"   ", false, false},
      {L"123", false, false},       {L"1e3", false, false},        {L"&H1F", false, false},
      {sleeper, true, false},       {L"  " + sleeper, true, false}, {tmp / L"missing.exe", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.typed.value_or(L"<cancel>")));
    delmo::testing::ScriptedPrompts prompts;
    prompts.inputs = {c.typed};
    Click(pm.cmdAdd);
    ASSERT_GE(prompts.asked.size(), 1u);
    EXPECT_EQ(prompts.asked[0].text, L"Enter Appliction to run:\r\nExample: C:\\Windows\\System32\\dxdiag.exe");
    int sleepers = 0;
    // Each comparison adds 0 or 1. Refresh is not clicked in between, so adding a program has to
    // bring the list up to date by itself.
    for (int i = 0; i < pm.lstProg.ListCount(); ++i) sleepers += pm.lstProg.List(i) == L"delmo_fixture_sleeper.exe";
    EXPECT_EQ(sleepers, c.started ? 1 : 0);
    // The input box is itself recorded as the first prompt, so 1 means that no error box followed.
    EXPECT_EQ(prompts.asked.size(), c.error ? 2u : 1u);
    if (c.error) {
      EXPECT_EQ(prompts.asked[1].title, L"DELMO");
      EXPECT_FALSE(prompts.asked[1].text.empty());
    }
    // No Sleeper owns these processes, so they are ended here. One left running would make the
    // next case count 2 copies where it expects 1.
    for (size_t i = 0; i < pm.gProcessIds.size(); ++i)
      if (pm.lstProg.List(static_cast<int>(i)) == L"delmo_fixture_sleeper.exe") {
        HANDLE h = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, pm.gProcessIds[i]);
        TerminateProcess(h, 0);
        // TerminateProcess returns before the process is gone; the wait keeps it out of the next
        // case's list.
        WaitForSingleObject(h, delmo::testing::Patience(5000));
        CloseHandle(h);
      }
  }
}

TEST(ProcessManagerSettings, AutoRefreshIsReadAtOpeningAndSavedAtClosing) {
  auto& pm = forms::Instance<frmProses>();
  struct Case {
    std::optional<std::wstring> stored;
    bool on;
  };
  // A missing, blank or non-numeric value counts as on. Among the numbers here only 1 does, so 2
  // means off.
  const Case cases[] = {{std::nullopt, true}, {L"", true}, {L"1", true},
                        {L"0", false},        {L"2", false}, {L"abc", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.stored.value_or(L"<missing>")));
    // A missing value is made by deleting it from the registry, because storing an empty text is a
    // case of its own.
    if (c.stored)
      forms::SaveSetting(L"Settings", L"AutoRefresh", *c.stored);
    else
      SHDeleteValueW(HKEY_CURRENT_USER, L"Software\\DELMO Antivirus\\Settings", L"AutoRefresh");
    pm.Show();
    EXPECT_EQ(pm.chkRefresh.Value(), c.on ? 1 : 0);
    EXPECT_EQ(pm.timProcesses.Enabled(), c.on);
    SendMessageW(pm.hwnd, WM_CLOSE, 0, 0);
    // Closing writes the state as plain 1 or 0, whatever was stored before: abc becomes 1 and 2
    // becomes 0.
    EXPECT_EQ(forms::GetSetting(L"Settings", L"AutoRefresh"), c.on ? L"1" : L"0");
  }
  // Ticked by the user before closing: the next opening has the timer on.
  forms::SaveSetting(L"Settings", L"AutoRefresh", L"0");
  pm.Show();
  pm.chkRefresh.SetValue(1);
  EXPECT_TRUE(pm.timProcesses.Enabled());
  SendMessageW(pm.hwnd, WM_CLOSE, 0, 0);
  // Closing stops the timer although the box is still ticked; the next opening starts it again
  // from the stored setting.
  EXPECT_FALSE(pm.timProcesses.Enabled());
  pm.Show();
  EXPECT_TRUE(pm.timProcesses.Enabled());
  SendMessageW(pm.hwnd, WM_CLOSE, 0, 0);
}

TEST(ProcessManagerSettings, TheScreenSaverFlagComesBackWhenTheWindowCloses) {
  auto& pm = forms::Instance<frmProses>();
  // open starts as FALSE, so a query that fails cannot pass for a flag that was set.
  BOOL before = TRUE, open = FALSE, after = TRUE;
  SystemParametersInfoW(SPI_GETSCREENSAVERRUNNING, 0, &before, 0);
  pm.Show();
  SystemParametersInfoW(SPI_GETSCREENSAVERRUNNING, 0, &open, 0);
  SendMessageW(pm.hwnd, WM_CLOSE, 0, 0);
  SystemParametersInfoW(SPI_GETSCREENSAVERRUNNING, 0, &after, 0);
  EXPECT_TRUE(open);
  EXPECT_EQ(after, before);
}

TEST(ProcessManagerRules, IsNumericFollowsTheOldRules) {
  struct Case {
    const wchar_t* text;
    bool numeric;
  };
  // Spaces around the number, a sign, grouping commas and an exponent with E or D are accepted. &H
  // and &O need at least one digit of their own base, so &O8 fails, and 1e fails for want of
  // exponent digits.
  const Case cases[] = {
      {L"123", true},   {L" 12 ", true},  {L"-1.5", true},  {L"+3", true},    {L"1,234", true},
      {L"1e3", true},   {L"2D-4", true},  {L"&H1F", true},  {L"&o17", true},  {L".5", true},
      {L"", false},     {L"   ", false},  {L"-", false},    {L".", false},    {L"1.2.3", false},
      {L"&H", false},   {L"&O8", false},  {L"&HG", false},  {L"1e", false},   {L"12a", false},
      {L"C:\\x.exe", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsNumeric(c.text), c.numeric) << ::testing::PrintToString(std::wstring(c.text));
}

TEST(ProcessManagerRules, ProhibitedProgramsAreKilledAndReported) {
  delmo::testing::TempDir tmp;
  struct Case {
    const char* what;
    std::vector<std::wstring> list;
    short screensavers;
    const wchar_t* name;
    bool prohibited;
  };
  // The first case has the switch on and a .scr name, yet nothing is killed: an empty list turns
  // off the screen saver rule as well. Names are compared without regard to case.
  const Case cases[] = {
      {"empty list", {}, 1, L"saver.scr", false},
      {"name in another case", {L"other.exe", L"BAD.EXE"}, 0, L"bad.exe", true},
      {"not listed", {L"other.exe"}, 0, L"bad.exe", false},
      {"screen saver with the switch", {L"other.exe"}, 1, L"saver.scr", true},
      {"screen saver without it", {L"other.exe"}, 0, L"saver.scr", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Sleeper child(tmp, c.name);
    // This switch is a global, so every case sets it and the test puts it back to 0 at the end.
    killproc::gKillScreensavers = c.screensavers;
    delmo::testing::ScriptedPrompts prompts;
    EXPECT_EQ(killproc::CheckProhibitedApp(c.name, c.list, child.id()), c.prohibited);
    // Running only polls, so a prohibited program must already have ended when CheckProhibitedApp
    // returns.
    EXPECT_EQ(child.Running(), !c.prohibited);
    if (c.prohibited) {
      ASSERT_EQ(prompts.asked.size(), 1u);
      EXPECT_EQ(prompts.asked[0].title, L"Application is Prohibited");
      EXPECT_EQ(prompts.asked[0].flags, static_cast<UINT>(MB_SYSTEMMODAL | MB_ICONINFORMATION));
    } else {
      EXPECT_TRUE(prompts.asked.empty());
    }
  }
  killproc::gKillScreensavers = 0;
}

}  // namespace
}  // namespace delmo::app
