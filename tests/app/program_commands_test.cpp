// The real program's "Up&date" and "Scan With DELMO" (a start with " -S <path>"), driven from
// outside: boxes answered, rows read across processes, processes and tray icon watched.
#include <gtest/gtest.h>
#include <windows.h>
#include <shellapi.h>
#include <tlhelp32.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "forms/clock.h"
#include "tests/app/program_driver.h"
#include "tests/support/pixels.h"
#include "tests/support/removable_drive.h"
#include "tests/support/remote_window.h"
#include "tests/support/slowness.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace delmo::testing;
using namespace delmo::app::testing;

constexpr DWORD kStartMs = 60000;
constexpr DWORD kScanMs = 120000;

bool TrayIconOf(HWND main) {
  NOTIFYICONDATAW probe{};
  probe.cbSize = sizeof(probe);
  probe.hWnd = main;
  probe.uID = 1;
  return Shell_NotifyIconW(NIM_MODIFY, &probe) != FALSE;
}

bool Exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// The end steps after "Scan Finished" enable "FIX All" (rows found) without a pump before the
// window is idle again: once it is enabled, the next path handed over meets an idle window.
bool EndStepsDone(HWND main) {
  return WaitUntil([&] {
    HWND fix_all = FindControl(main, L"FIX All");
    return fix_all && IsWindowEnabled(fix_all);
  }, kStartMs);
}

std::wstring Quoted(const std::wstring& path) { return L"\"" + path + L"\""; }

std::wstring NotScanned(const std::wstring& path) {
  return L"DELMO is not responding. This path was not scanned : " + path;
}

std::wstring CancelledWait(const std::wstring& path) {
  return L"The wait for DELMO was cancelled. This path was not scanned : " + path;
}

// The window's thread is in the system's modal loop of a move (which takes every message of the
// thread, thread messages too).
bool InMoveLoop(HWND window) {
  GUITHREADINFO info{};
  info.cbSize = sizeof(info);
  return GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info) && (info.flags & GUI_INMOVESIZE);
}

// The program started without arguments, and its main window once it shows (else nullptr).
struct RunningProgram {
  StartedProcess process;
  HWND main;
  explicit RunningProgram(const std::wstring& exe)
      : process(exe), main(process.ok ? WaitForTopLevel(pid(), nullptr, kMainTitle, kStartMs) : nullptr) {}
  DWORD pid() const { return process.pi.dwProcessId; }
  // Its window's thread stops, as in a program that hangs.
  bool Hang() { return SuspendThread(process.pi.hThread) != static_cast<DWORD>(-1); }
  void Resume() { ResumeThread(process.pi.hThread); }
};

// The window a second start shows while its path has not been taken for a while.
HWND WaitingWindow(DWORD pid) { return WaitForTopLevel(pid, L"DELMO.Form", L"DELMO", kStartMs); }

// A second start with " -S <path>" as the Explorer verb makes it; it ends with 0.
struct SecondStart {
  StartedProcess process;
  SecondStart(const std::wstring& exe, const std::wstring& path) : process(exe, L"-S " + Quoted(path)) {}
  bool Ended() { return WaitForSingleObject(process.pi.hProcess, Patience(kStartMs)) == WAIT_OBJECT_0 && process.ExitCode() == 0; }
};

// What a second start says once its wait has ended: the text of its box (answered), "" when it
// ended without one.
std::wstring WhatItSaid(SecondStart& second) {
  const DWORD pid = second.process.pi.dwProcessId;
  bool box = false;
  const bool done = WaitUntil([&] {
    box = TopLevel(pid, L"#32770", nullptr) != nullptr;
    return box || WaitForSingleObject(second.process.pi.hProcess, 0) == WAIT_OBJECT_0;
  }, kStartMs);
  if (!done) return L"<still waiting>";
  return box ? AnswerBox(pid, kStartMs) : L"";
}

// Busy for a few microseconds: how closely the user's Cancel follows the program's recovery.
void SpinMicroseconds(int us) {
  const std::int64_t end = delmo::forms::CounterNow() + us * delmo::forms::CounterPerSecond() / 1'000'000;
  while (delmo::forms::CounterNow() < end) continue;
}

// Every thread of a process but one, suspended while the object holds them.
class HeldThreads {
 public:
  HeldThreads(DWORD pid, DWORD spared_thread) {
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return;
    THREADENTRY32 entry{};
    entry.dwSize = sizeof(entry);
    for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry)) {
      if (entry.th32OwnerProcessID != pid || entry.th32ThreadID == spared_thread) continue;
      HANDLE thread = OpenThread(THREAD_SUSPEND_RESUME, FALSE, entry.th32ThreadID);
      if (thread && SuspendThread(thread) != static_cast<DWORD>(-1)) threads_.push_back(thread);
      else if (thread) CloseHandle(thread);
    }
    CloseHandle(snapshot);
  }
  ~HeldThreads() { Release(); }
  HeldThreads(const HeldThreads&) = delete;
  HeldThreads& operator=(const HeldThreads&) = delete;
  std::size_t count() const { return threads_.size(); }
  void Release() {
    for (HANDLE thread : threads_) {
      ResumeThread(thread);
      CloseHandle(thread);
    }
    threads_.clear();
  }

 private:
  std::vector<HANDLE> threads_;
};

// Clicks "Up&date" and answers the box that says the program ends for the update.
void ClickUpdate(const StartedProcess& program, HWND main) {
  HWND update = FindControl(main, L"Up&date");
  ASSERT_NE(update, nullptr);
  PostMessageW(update, BM_CLICK, 0, 0);
  EXPECT_EQ(AnswerBox(program.pi.dwProcessId), L"DELMO exit to facilitate Updating");
}

TEST(ProgramUpdate, SaysSoStartsTheUpdaterRemovesTheTrayIconAndEnds) {
  TempDir home;
  const std::wstring exe = InstallProgram(home);
  ASSERT_FALSE(exe.empty());
  const std::wstring updater = home / L"DELMO Updater.exe";
  ASSERT_TRUE(CopyFileW(L"Z:" DELMO_UPDATER_FIXTURE_PATH, updater.c_str(), FALSE));
  StartedProcess program(exe);
  ASSERT_TRUE(program.ok);
  HWND main = WaitForTopLevel(program.pi.dwProcessId, nullptr, kMainTitle, kStartMs);
  ASSERT_NE(main, nullptr);
  EXPECT_TRUE(TrayIconOf(main));
  ClickUpdate(program, main);
  ASSERT_EQ(WaitForSingleObject(program.pi.hProcess, Patience(kStartMs)), WAIT_OBJECT_0);
  EXPECT_EQ(program.ExitCode(), 0u);
  EXPECT_FALSE(TrayIconOf(main));
  EXPECT_TRUE(WaitUntil([&] { return Exists(updater + L".ran"); }, kStartMs)) << "the updater never ran";
}

// The box that names the updater's file when it is missing or does not start.
std::wstring NotStarted(const std::wstring& updater) { return L"The updater could not be started : " + updater; }

// The window's thread takes messages again and no box of the program shows. Two round trips: a
// box's own loop may show it only once it first finds no message waiting.
bool NoBoxShows(DWORD pid, HWND main) {
  for (int trip = 0; trip < 2; ++trip) {
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutW(main, WM_NULL, 0, 0, SMTO_NORMAL, Patience(kStartMs), &result)) return false;
  }
  return TopLevel(pid, L"#32770", nullptr) == nullptr;
}

// Clicks "Up&date", answers the boxes that follow, which must be these and no more, and sees the
// program run on: alive, its window shown, its tray icon there.
void UpdateRunsOn(const RunningProgram& program, const std::vector<std::wstring>& boxes) {
  HWND update = FindControl(program.main, L"Up&date");
  ASSERT_NE(update, nullptr);
  PostMessageW(update, BM_CLICK, 0, 0);
  for (const std::wstring& text : boxes) EXPECT_EQ(AnswerBox(program.pid(), kStartMs), text);
  EXPECT_TRUE(NoBoxShows(program.pid(), program.main)) << "a box more";
  EXPECT_EQ(WaitForSingleObject(program.process.pi.hProcess, 0), static_cast<DWORD>(WAIT_TIMEOUT)) << "it ended";
  EXPECT_TRUE(IsWindowVisible(program.main));
  EXPECT_TRUE(TrayIconOf(program.main));
}

// Removes what a case leaves beside the program once it has ended: a drive's root outlives it.
struct LeftBeside {
  std::wstring folder;  // ends in a backslash
  ~LeftBeside() {
    for (const wchar_t* name : {L"DELMO Antivirus.exe", L"DELMO Updater.exe", L"Quarantine"}) {
      const std::wstring path = folder + name;
      DeleteFileW(path.c_str());
      RemoveTree(path);
    }
  }
};

// For the program in a folder of its own and in the removable drive's root ("E:\\", where its
// folder keeps the root's backslash): installs it, lets prepare set up the updater's name beside
// it, starts it and hands it to check with the updater's path. What it leaves there goes after.
void AtBothPlaces(const std::function<void(const std::wstring& updater)>& prepare,
                  const std::function<void(const RunningProgram&, const std::wstring& updater)>& check) {
  const auto root = RemovableDriveRoot();
  ASSERT_TRUE(root.has_value()) << "E: is not a removable drive here";
  TempDir home;
  for (const std::wstring& folder : {home.path() + L"\\", *root}) {
    SCOPED_TRACE(folder);
    const LeftBeside left{folder};
    const std::wstring exe = folder + L"DELMO Antivirus.exe", updater = folder + L"DELMO Updater.exe";
    ASSERT_TRUE(InstallProgramAs(exe));
    prepare(updater);
    RunningProgram program(exe);
    ASSERT_NE(program.main, nullptr);
    check(program, updater);
  }
}

// No updater beside the program (nothing of that name, or a folder of that name): no promise to
// end, only the box that names the file looked for, and the program runs on in the tray, click
// after click.
TEST(ProgramUpdate, WithoutTheUpdaterSaysSoAndRunsOn) {
  AtBothPlaces([](const std::wstring&) {}, [](const RunningProgram& program, const std::wstring& updater) {
    UpdateRunsOn(program, {NotStarted(updater)});
    ASSERT_TRUE(CreateDirectoryW(updater.c_str(), nullptr));
    UpdateRunsOn(program, {NotStarted(updater)});
  });
}

// An updater's file that is there but does not start (a few bytes of text, no program): the
// promise to end, then the box that names the file, and the program runs on.
TEST(ProgramUpdate, AnUpdaterThatDoesNotStartIsNamedAfterThePromiseAndTheProgramRunsOn) {
  AtBothPlaces([](const std::wstring& updater) { EXPECT_TRUE(WriteFileBytes(updater, "not a program\r\n")); },
               [](const RunningProgram& program, const std::wstring& updater) {
                 UpdateRunsOn(program, {L"DELMO exit to facilitate Updating", NotStarted(updater)});
               });
}

class ScanWithDelmo : public ::testing::Test {
 protected:
  void SetUp() override {
    exe = InstallProgram(home);
    ASSERT_FALSE(exe.empty());
    folder = data / L"folder";
    CreateDirectoryW(folder.c_str(), nullptr);
    CreateDirectoryW((folder + L"\\inner").c_str(), nullptr);
    found = folder + L"\\inner\\eicar.com";
    alone = data / L"alone.com";
    beside = data / L"beside.com";
    ASSERT_TRUE(WriteFileBytes(found, kEicar));
    ASSERT_TRUE(WriteFileBytes(alone, kEicar));
    ASSERT_TRUE(WriteFileBytes(beside, kEicar));
  }
  // The rows under the test's data folder (the drive-root check of every scan may add rows of
  // what other tests left in a drive's root).
  std::vector<ResultRow> DataRows(HANDLE process, HWND main) const {
    std::vector<ResultRow> rows;
    for (const ResultRow& r : ResultRows(process, main))
      if (r.path.rfind(data.path(), 0) == 0) rows.push_back(r);
    return rows;
  }
  // The program's only row under the data folder is the test file at path.
  ::testing::AssertionResult OnlyRowIs(const RunningProgram& program, const std::wstring& path) const {
    const std::vector<ResultRow> rows = DataRows(program.process.pi.hProcess, program.main);
    if (rows == std::vector<ResultRow>{{L"EICAR-Test-File", path}}) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "want only " << path << ", the rows are:\n" << Describe(rows);
  }
  TempDir home, data;
  std::wstring exe, folder, found, alone, beside;
};

// The program runs in the tray; each second start hands its path over.
TEST_F(ScanWithDelmo, ASecondStartHandsItsPathToTheRunningProgram) {
  StartedProcess program(exe);
  ASSERT_TRUE(program.ok);
  const DWORD pid = program.pi.dwProcessId;
  HWND main = WaitForTopLevel(pid, nullptr, kMainTitle, kStartMs);
  ASSERT_NE(main, nullptr);
  HWND hide = FindControl(main, L"X");
  ASSERT_NE(hide, nullptr);
  SendMessageW(hide, BM_CLICK, 0, 0);
  ASSERT_FALSE(IsWindowVisible(main));

  // A folder: the window comes back on its "Scan" panel, and the folder is walked.
  {
    SecondStart second(exe, folder);
    EXPECT_EQ(AnswerBox(pid, kScanMs), L"Scan Finished");
    EXPECT_TRUE(second.Ended());
  }
  ASSERT_TRUE(EndStepsDone(main));
  EXPECT_TRUE(IsWindowVisible(main));
  EXPECT_NE(FindControl(main, L"Start S&can"), nullptr);
  std::vector<ResultRow> rows = DataRows(program.pi.hProcess, main);
  EXPECT_EQ(rows, (std::vector<ResultRow>{{L"EICAR-Test-File", found}})) << Describe(rows);
  SaveArtifact(CaptureClient(main), "scan-with-delmo-folder");

  // A file: scanned alone, its neighbour is not.
  {
    SecondStart second(exe, alone);
    EXPECT_EQ(AnswerBox(pid, kScanMs), L"Scan Finished");
    EXPECT_TRUE(second.Ended());
  }
  ASSERT_TRUE(EndStepsDone(main));
  rows = DataRows(program.pi.hProcess, main);
  EXPECT_EQ(rows, (std::vector<ResultRow>{{L"EICAR-Test-File", alone}})) << Describe(rows);

  // A path that does not exist: the second start says so.
  {
    const std::wstring missing = data / L"gone";
    SecondStart second(exe, missing);
    EXPECT_EQ(AnswerBox(second.process.pi.dwProcessId, kStartMs), L"Path not found : " + missing);
    EXPECT_TRUE(second.Ended());
  }

  // A path while a scan runs is refused with a box. The scan is held at its last step, its
  // "Scan Finished" box, so the path surely meets it running.
  HWND scan = FindControl(main, L"&Scan");
  ASSERT_NE(scan, nullptr);
  SendMessageW(scan, BM_CLICK, 0, 0);
  SendMessageW(FindControl(main, L"Full / System Scan"), BM_CLICK, 0, 0);
  HWND start = FindControl(main, L"Start S&can");
  ASSERT_NE(start, nullptr);
  PostMessageW(start, BM_CLICK, 0, 0);
  ASSERT_NE(WaitForTopLevel(pid, L"#32770", L"Report", kScanMs), nullptr);
  {
    SecondStart second(exe, alone);
    EXPECT_EQ(AnswerBox(second.process.pi.dwProcessId, kStartMs),
              L"DELMO is busy. Scan this path again when the current scan has finished : " + alone);
    EXPECT_TRUE(second.Ended());
  }
  EXPECT_EQ(AnswerBox(pid, kScanMs), L"Scan Finished");
  rows = DataRows(program.pi.hProcess, main);
  EXPECT_TRUE(rows.empty()) << Describe(rows);  // the refused file was not scanned

  // A second start without " -S " stays silent, and the program runs on.
  {
    StartedProcess silent(exe);
    ASSERT_EQ(WaitForSingleObject(silent.pi.hProcess, Patience(kStartMs)), WAIT_OBJECT_0);
    EXPECT_EQ(silent.ExitCode(), 0u);
  }
  EXPECT_EQ(WaitForSingleObject(program.pi.hProcess, 0), static_cast<DWORD>(WAIT_TIMEOUT));
}

// The second start runs on another desktop than the program (Wine starts a program outside its
// virtual desktop on the default one): it finds the running window all the same.
TEST_F(ScanWithDelmo, ASecondStartOnAnotherDesktopHandsItsPathOver) {
  StartedProcess program(exe);
  ASSERT_TRUE(program.ok);
  const DWORD pid = program.pi.dwProcessId;
  HWND main = WaitForTopLevel(pid, nullptr, kMainTitle, kStartMs);
  ASSERT_NE(main, nullptr);
  HDESK other = CreateDesktopW(L"DelmoSecondStart", nullptr, nullptr, 0, GENERIC_ALL, nullptr);
  ASSERT_NE(other, nullptr) << GetLastError();
  {
    StartedProcess second(exe, L"-S " + Quoted(folder), L"DelmoSecondStart");
    ASSERT_TRUE(second.ok);
    EXPECT_EQ(AnswerBox(pid, kScanMs), L"Scan Finished");
    EXPECT_EQ(WaitForSingleObject(second.pi.hProcess, Patience(kStartMs)), WAIT_OBJECT_0);
  }
  CloseDesktop(other);
  const std::vector<ResultRow> rows = DataRows(program.pi.hProcess, main);
  EXPECT_EQ(rows, (std::vector<ResultRow>{{L"EICAR-Test-File", found}})) << Describe(rows);
}

// The program does not answer (its window's thread held): the second start says that it waits,
// and for which path. Cancel ends the wait, and the path is not scanned even once the program
// answers again; a path that the program takes closes the waiting window by itself.
TEST_F(ScanWithDelmo, ASecondStartThatWaitsForABusyProgramSaysSoAndCanBeCancelled) {
  RunningProgram program(exe);
  ASSERT_NE(program.main, nullptr);
  ASSERT_TRUE(program.Hang());
  {
    SecondStart cancelled(exe, folder);
    HWND waiting = WaitingWindow(cancelled.process.pi.dwProcessId);
    ASSERT_NE(waiting, nullptr) << "no word while the program does not answer";
    EXPECT_NE(FindControl(waiting, L"Waiting for DELMO to take this path for scanning :"), nullptr);
    EXPECT_NE(FindControl(waiting, folder), nullptr);
    SaveArtifact(CaptureClient(waiting), "scan-with-delmo-waiting");
    HWND cancel = FindControl(waiting, L"Cancel");
    ASSERT_NE(cancel, nullptr);
    PostMessageW(cancel, BM_CLICK, 0, 0);
    EXPECT_EQ(AnswerBox(cancelled.process.pi.dwProcessId, kStartMs), CancelledWait(folder));
    EXPECT_TRUE(cancelled.Ended());
  }
  {
    SecondStart taken(exe, alone);
    HWND waiting = WaitingWindow(taken.process.pi.dwProcessId);
    ASSERT_NE(waiting, nullptr);
    program.Resume();
    EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(waiting); }, kStartMs)) << "the waiting window stays";
    EXPECT_EQ(AnswerBox(program.pid(), kScanMs), L"Scan Finished");
    EXPECT_TRUE(taken.Ended());
  }
  EXPECT_TRUE(OnlyRowIs(program, alone));
}

// The user cancels just as the hung program answers again, a few microseconds apart, try after
// try: whatever became of the path, the second start says so. Not taken: "cancelled", and the
// next path handed over is the one the program scans. Taken: the second start ends without a
// box, and the program scans the path.
TEST_F(ScanWithDelmo, ACancelAsTheProgramAnswersAgainSaysWhatBecameOfThePath) {
  RunningProgram program(exe);
  ASSERT_NE(program.main, nullptr);
  int taken = 0, not_taken = 0;
  for (const int delay_us : {0, 0, 0, 5, 5, 5, 20, 20, 20, 50, 50, 50}) {
    SCOPED_TRACE("Cancel " + std::to_string(delay_us) + " us after the program answers again");
    ASSERT_TRUE(program.Hang());
    SecondStart second(exe, folder);
    HWND waiting = WaitingWindow(second.process.pi.dwProcessId);
    ASSERT_NE(waiting, nullptr);
    HWND cancel = FindControl(waiting, L"Cancel");
    ASSERT_NE(cancel, nullptr);
    program.Resume();
    SpinMicroseconds(delay_us);
    PostMessageW(cancel, BM_CLICK, 0, 0);

    const std::wstring said = WhatItSaid(second);
    if (said.empty()) {
      ++taken;
      EXPECT_EQ(second.process.ExitCode(), 0u);
      EXPECT_EQ(AnswerBox(program.pid(), kScanMs), L"Scan Finished");
      EXPECT_TRUE(OnlyRowIs(program, found));
    } else {
      ++not_taken;
      ASSERT_EQ(said, CancelledWait(folder));
      EXPECT_TRUE(second.Ended());
      SecondStart next(exe, alone);
      EXPECT_EQ(AnswerBox(program.pid(), kScanMs), L"Scan Finished");
      ASSERT_TRUE(OnlyRowIs(program, alone))
          << "the second start said the path was not scanned, and the program scanned it";
      EXPECT_TRUE(next.Ended());
    }
    ASSERT_TRUE(EndStepsDone(program.main));
  }
  std::printf("Cancels as the program answered again: %d took the path, %d did not\n", taken, not_taken);
}

// The program takes the path just before the user cancels, and its answer is late to arrive: the
// second start's threads other than its window's, the one that waits for the answer among them,
// are held until the waiting window has gone. The second start still hears the answer, and says
// nothing, as the path was taken.
TEST_F(ScanWithDelmo, AnAnswerThatArrivesJustAfterTheCancelIsWhatTheSecondStartGoesBy) {
  RunningProgram program(exe);
  ASSERT_NE(program.main, nullptr);
  ASSERT_TRUE(program.Hang());
  SecondStart second(exe, folder);
  HWND waiting = WaitingWindow(second.process.pi.dwProcessId);
  ASSERT_NE(waiting, nullptr);
  HWND cancel = FindControl(waiting, L"Cancel");
  ASSERT_NE(cancel, nullptr);
  HeldThreads asking(second.process.pi.dwProcessId, second.process.pi.dwThreadId);
  ASSERT_GT(asking.count(), 0u);
  program.Resume();
  // The program's thread takes sent messages in order: once this one is answered, so is the path.
  DWORD_PTR result = 0;
  ASSERT_TRUE(SendMessageTimeoutW(program.main, WM_NULL, 0, 0, SMTO_NORMAL, Patience(kStartMs), &result));
  PostMessageW(cancel, BM_CLICK, 0, 0);
  ASSERT_TRUE(WaitUntil([&] { return !IsWindow(waiting); }, kStartMs)) << "the Cancel did not close the window";
  asking.Release();
  EXPECT_EQ(WhatItSaid(second), L"");
  EXPECT_TRUE(second.Ended());
  EXPECT_EQ(AnswerBox(program.pid(), kScanMs), L"Scan Finished");
  EXPECT_TRUE(OnlyRowIs(program, found));
}

// The second start's thread is asked to quit while it waits (as a session's end asks): it ends
// at once, with no box to hold it, and with the quit's exit code.
TEST_F(ScanWithDelmo, AQuitWhileASecondStartWaitsEndsItWithNoBox) {
  RunningProgram program(exe);
  ASSERT_NE(program.main, nullptr);
  ASSERT_TRUE(program.Hang());
  SecondStart second(exe, folder);
  ASSERT_NE(WaitingWindow(second.process.pi.dwProcessId), nullptr);
  constexpr UINT kQuitCode = 7;
  ASSERT_TRUE(PostThreadMessageW(second.process.pi.dwThreadId, WM_QUIT, kQuitCode, 0));
  constexpr DWORD kFewSecondsMs = 10000;
  EXPECT_EQ(WaitForSingleObject(second.process.pi.hProcess, Patience(kFewSecondsMs)), WAIT_OBJECT_0)
      << (TopLevel(second.process.pi.dwProcessId, L"#32770", nullptr) ? "a box holds it" : "it still waits");
  EXPECT_EQ(second.process.ExitCode(), kQuitCode);
}

// The program answers while the user moves the waiting window (a keyboard move, ended with Esc):
// once the move ends, the second start ends at once, with no box, and the path was scanned. The
// answer comes during the move; the program then comes to the front for its scan, which under
// Wine may end the move before the Esc does.
TEST_F(ScanWithDelmo, AnAnswerThatComesWhileTheWaitingWindowIsMovedEndsTheWait) {
  RunningProgram program(exe);
  ASSERT_NE(program.main, nullptr);
  ASSERT_TRUE(program.Hang());
  SecondStart second(exe, folder);
  HWND waiting = WaitingWindow(second.process.pi.dwProcessId);
  ASSERT_NE(waiting, nullptr);
  PostMessageW(waiting, WM_SYSCOMMAND, SC_MOVE, 0);
  ASSERT_TRUE(WaitUntil([&] { return InMoveLoop(waiting); }, kStartMs)) << "the move did not begin";
  program.Resume();
  EXPECT_EQ(AnswerBox(program.pid(), kScanMs), L"Scan Finished");
  PostMessageW(waiting, WM_KEYDOWN, VK_ESCAPE, 0);
  constexpr DWORD kFewSecondsMs = 10000;
  EXPECT_EQ(WaitForSingleObject(second.process.pi.hProcess, Patience(kFewSecondsMs)), WAIT_OBJECT_0)
      << "the second start still waits (or shows a box) after the move";
  EXPECT_EQ(second.process.ExitCode(), 0u);
  EXPECT_TRUE(OnlyRowIs(program, found));
}

// The user ends a hung program while a second start waits for it, and the second start says
// that its path was not scanned: with that box open, DELMO starts as usual.
TEST_F(ScanWithDelmo, AProgramThatEndsWhileASecondStartWaitsLeavesTheNextStartItsWindow) {
  RunningProgram program(exe);
  ASSERT_NE(program.main, nullptr);
  ASSERT_TRUE(program.Hang());
  SecondStart second(exe, folder);
  ASSERT_NE(WaitingWindow(second.process.pi.dwProcessId), nullptr);
  TerminateProcess(program.process.pi.hProcess, 1);
  ASSERT_EQ(WaitForSingleObject(program.process.pi.hProcess, Patience(kStartMs)), WAIT_OBJECT_0);
  ASSERT_NE(WaitForTopLevel(second.process.pi.dwProcessId, L"#32770", L"DELMO", kStartMs), nullptr);

  EXPECT_NE(RunningProgram(exe).main, nullptr) << "the start ended while the second start said its path was not scanned";
  EXPECT_EQ(AnswerBox(second.process.pi.dwProcessId, kStartMs), NotScanned(folder));
  EXPECT_TRUE(second.Ended());
}

// Explorer starts one second start per selected file. The program that held the instance mark
// ends before its window exists (this test holds the mark, then lets go): each second start says
// so within a few seconds, and then DELMO starts as usual.
TEST_F(ScanWithDelmo, SecondStartsWithNoProgramBehindThemEachSaySoAtOnce) {
  InstanceMark mark;
  ASSERT_TRUE(mark.held()) << "a program of an earlier test still runs";
  const std::wstring paths[] = {folder, alone, beside};
  std::deque<SecondStart> starts;
  for (const std::wstring& path : paths) starts.emplace_back(exe, path);
  for (SecondStart& start : starts) ASSERT_NE(WaitingWindow(start.process.pi.dwProcessId), nullptr);
  mark.Release();
  constexpr DWORD kFewSecondsMs = 10000;
  for (std::size_t i = 0; i < starts.size(); ++i) {
    EXPECT_EQ(AnswerBox(starts[i].process.pi.dwProcessId, kFewSecondsMs), NotScanned(paths[i]));
    EXPECT_TRUE(starts[i].Ended());
  }
  EXPECT_NE(RunningProgram(exe).main, nullptr);
}

// Windows of another program with the main window's caption, on a thread of this process that
// answers them, topmost so that a search meets them before the program's own: one of another
// class that answers every message with 1 (as a folder window named after the program), one of
// the program's own class that leaves every message to the default handler.
class ForeignMainWindows {
 public:
  ForeignMainWindows() {
    HANDLE made = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    thread_ = std::thread([this, made] { Run(made); });
    WaitForSingleObject(made, Patience(kStartMs));
    CloseHandle(made);
  }
  ~ForeignMainWindows() {
    PostThreadMessageW(thread_id_, WM_QUIT, 0, 0);
    thread_.join();
  }
  int made() const { return made_; }
  // The paths handed to the window of another class.
  int requests_to_other_class() const { return requests_; }

 private:
  static LRESULT CALLBACK AnswersOne(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg != WM_COPYDATA) return DefWindowProcW(h, msg, wp, lp);
    ++requests_;
    return 1;
  }
  void Run(HANDLE made) {
    thread_id_ = GetCurrentThreadId();
    MSG msg;
    PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE);  // the queue for the quit message
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    const std::pair<const wchar_t*, WNDPROC> kinds[] = {{L"DELMO.Test.Folder", AnswersOne},
                                                         {L"DELMO.Form", DefWindowProcW}};
    std::vector<HWND> windows;
    for (const auto& [cls, proc] : kinds) {
      WNDCLASSW wc{};
      wc.lpfnWndProc = proc;
      wc.hInstance = instance;
      wc.lpszClassName = cls;
      RegisterClassW(&wc);
      HWND w = CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, cls, kMainTitle, WS_POPUP | WS_VISIBLE, 0, 0, 16,
                               16, nullptr, nullptr, instance, nullptr);
      if (w) windows.push_back(w);
    }
    made_ = static_cast<int>(windows.size());
    SetEvent(made);
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
    for (HWND w : windows) DestroyWindow(w);
  }
  std::thread thread_;
  DWORD thread_id_ = 0;
  int made_ = 0;
  static inline std::atomic<int> requests_{0};
};

TEST_F(ScanWithDelmo, AWindowOfAnotherProgramWithTheMainCaptionDoesNotTakeThePath) {
  ForeignMainWindows foreign;
  ASSERT_EQ(foreign.made(), 2);
  RunningProgram program(exe);
  ASSERT_NE(program.main, nullptr);
  {
    SecondStart second(exe, folder);
    EXPECT_EQ(AnswerBox(program.pid(), kScanMs), L"Scan Finished");
    EXPECT_TRUE(second.Ended());
  }
  // Asked, a hung window of another program would hold the hand-over for the whole wait.
  EXPECT_EQ(foreign.requests_to_other_class(), 0);
  EXPECT_TRUE(OnlyRowIs(program, found));
}

// No program runs: the first start reads its own path once its start-up is done.
TEST_F(ScanWithDelmo, AFirstStartScansItsOwnPathAfterItsStartUp) {
  StartedProcess program(exe, L"-S " + Quoted(folder));
  ASSERT_TRUE(program.ok);
  const DWORD pid = program.pi.dwProcessId;
  EXPECT_EQ(AnswerBox(pid, kScanMs), L"Scan Finished");
  HWND main = TopLevel(pid, nullptr, kMainTitle);
  ASSERT_NE(main, nullptr);
  const std::vector<ResultRow> rows = DataRows(program.pi.hProcess, main);
  EXPECT_EQ(rows, (std::vector<ResultRow>{{L"EICAR-Test-File", found}})) << Describe(rows);
}

TEST_F(ScanWithDelmo, AFirstStartWithAMissingPathSaysSo) {
  const std::wstring missing = data / L"gone";
  StartedProcess program(exe, L"-S " + Quoted(missing));
  ASSERT_TRUE(program.ok);
  EXPECT_EQ(AnswerBox(program.pi.dwProcessId, kScanMs), L"Path not found : " + missing);
  EXPECT_NE(WaitForTopLevel(program.pi.dwProcessId, nullptr, kMainTitle, kStartMs), nullptr);
}

}  // namespace
