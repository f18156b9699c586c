#include "app/scan_hand_over.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cwchar>
#include <functional>
#include <iterator>
#include <memory>
#include <thread>
#include <vector>

#include "app/frm_main.h"
#include "app/hand_over_window.h"
#include "app/scan_request.h"
#include "forms/app.h"
#include "forms/clock.h"
#include "forms/form.h"
#include "forms/yield.h"

namespace delmo::app {

namespace {

// How long a second start looks for the running instance's window (it may still be starting)
// and waits for its answer (its start-up scans pump only now and then). A slow machine takes
// minutes for either (32-bit Wine under emulation shows the window after about five), so the
// bounds are wide; the search ends early when no instance runs any more.
constexpr DWORD kFindWindowMs = 15 * 60'000;
constexpr DWORD kAnswerMs = 15 * 60'000;
constexpr DWORD kFindWindowStepMs = 100;
constexpr DWORD kInstanceCheckMs = 2'000;
// Past this the user hears from the hand-over: a window says it waits, with Cancel.
constexpr UINT kShowWaitingAfterMs = 10'000;

// What the worker thread needs, and its answer; shared, as the waiting thread may end the wait
// before the worker. The answer is kept here and an event of the job's own says it is there: a
// thread message could be taken and dropped by a modal loop of the waiting thread (the user
// moving the waiting window, or its system menu), and the wait would never hear of it.
struct HandOverJob {
  std::wstring path;
  HWND sender = nullptr;  // the waiting window: gone once the start stopped waiting
  std::atomic<bool> stop{false};
  std::atomic<LRESULT> answer{0};  // written before `answered` is set
  const HANDLE answered = CreateEventW(nullptr, TRUE, FALSE, nullptr);

  HandOverJob() = default;
  HandOverJob(const HandOverJob&) = delete;
  HandOverJob& operator=(const HandOverJob&) = delete;
  ~HandOverJob() {
    if (answered) CloseHandle(answered);
  }
  bool HasAnswer() const { return WaitForSingleObject(answered, 0) == WAIT_OBJECT_0; }
};

// The running instance's main windows: our window class and the main window's caption, in
// another process, on any desktop of this window station. The second start may run on another
// desktop than the first (Wine starts a program outside its virtual desktop on the default one),
// and a window lookup sees only its own desktop.
struct MainSearch {
  DWORD self = GetCurrentProcessId();
  std::vector<HWND> found;
};

bool HasClass(HWND w, const wchar_t* name) {
  wchar_t cls[64]{};
  GetClassNameW(w, cls, static_cast<int>(std::size(cls)));
  return std::wcscmp(cls, name) == 0;
}

BOOL CALLBACK MatchRunningMain(HWND w, LPARAM lp) {
  auto& search = *reinterpret_cast<MainSearch*>(lp);
  wchar_t caption[std::size(kMainCaption) + 1]{};
  // The stored caption, read without a message to a window that may be busy.
  InternalGetWindowText(w, caption, static_cast<int>(std::size(caption)));
  DWORD pid = 0;
  GetWindowThreadProcessId(w, &pid);
  if (pid != search.self && std::wcscmp(caption, kMainCaption) == 0 && HasClass(w, forms::kFormClass) &&
      std::find(search.found.begin(), search.found.end(), w) == search.found.end())
    search.found.push_back(w);
  return TRUE;
}

BOOL CALLBACK SearchDesktop(LPWSTR name, LPARAM lp) {
  HDESK desktop = OpenDesktopW(name, 0, FALSE, DESKTOP_READOBJECTS | DESKTOP_ENUMERATE);
  if (!desktop) return TRUE;
  EnumDesktopWindows(desktop, MatchRunningMain, lp);
  CloseDesktop(desktop);
  return TRUE;
}

// This thread's desktop first, then every other one.
std::vector<HWND> RunningMains() {
  MainSearch search;
  EnumDesktopWindows(GetThreadDesktop(GetCurrentThreadId()), MatchRunningMain, reinterpret_cast<LPARAM>(&search));
  EnumDesktopsW(GetProcessWindowStation(), SearchDesktop, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// One window's answer to the path; 0 when it gives none within the wait.
LRESULT Ask(HWND main, const HandOverJob& job) {
  DWORD pid = 0;
  GetWindowThreadProcessId(main, &pid);
  AllowSetForegroundWindow(pid);  // the running window comes to the front for its scan
  COPYDATASTRUCT data{};
  data.dwData = kScanRequestTag;
  data.cbData = static_cast<DWORD>((job.path.size() + 1) * sizeof(wchar_t));
  data.lpData = const_cast<wchar_t*>(job.path.c_str());
  DWORD_PTR answer = 0;
  // No SMTO_ABORTIFHUNG: a window that has not pumped for five seconds counts as hung, which a
  // slow machine's start-up scans reach; the bound alone ends a wait for a window that never answers.
  if (!SendMessageTimeoutW(main, WM_COPYDATA, reinterpret_cast<WPARAM>(job.sender), reinterpret_cast<LPARAM>(&data),
                           SMTO_NORMAL, kAnswerMs, &answer))
    return 0;
  return static_cast<LRESULT>(answer);
}

// The running instance's answer, or 0: no instance runs any more, none answered as ours within
// the wait, or the waiting thread stopped it. A window that answers otherwise is not ours (a
// window of another program with our caption and class): the search goes on past it.
LRESULT AskRunningInstance(const HandOverJob& job) {
  std::vector<HWND> asked;
  const std::uint64_t start = forms::Milliseconds();
  std::uint64_t checked = 0;
  for (std::uint64_t now = start; now - start < kFindWindowMs && !job.stop; now = forms::Milliseconds()) {
    for (HWND main : RunningMains()) {
      if (std::find(asked.begin(), asked.end(), main) != asked.end()) continue;
      asked.push_back(main);
      const LRESULT answer = Ask(main, job);
      if (IsScanRequestAnswer(answer)) return answer;
      if (job.stop) return 0;
    }
    if (now - checked >= kInstanceCheckMs) {
      if (!forms::App::InstanceRuns()) return 0;
      checked = now;
    }
    Sleep(kFindWindowStepMs);
  }
  return 0;
}

// How long a Cancel still waits for an answer already under way: a running instance that took
// the path answers at once, as nothing slow follows its check that the waiting window is there.
constexpr DWORD kAnswerUnderWayMs = 2'000;

// Why a pump ended.
enum class PumpEnd { Signalled, Stopped, Quit, TimedOut };

// Runs this thread's messages until the event is set (or cannot be waited on), *stopped turns
// true, WM_QUIT comes, or timeout_ms pass. The quit is posted again for the loop that owns it:
// the process is being asked to end. `take` sees each message first; true keeps it from dispatch.
PumpEnd PumpUntil(HANDLE event, DWORD timeout_ms, const bool* stopped = nullptr,
                  const std::function<bool(const MSG&)>& take = nullptr) {
  const auto stop = [stopped] { return stopped && *stopped; };
  const std::uint64_t start = forms::Milliseconds();
  while (!stop()) {
    DWORD left = INFINITE;
    if (timeout_ms != INFINITE) {
      const std::uint64_t gone = forms::Milliseconds() - start;
      if (gone >= timeout_ms) return PumpEnd::TimedOut;
      left = static_cast<DWORD>(timeout_ms - gone);
    }
    const DWORD woke = MsgWaitForMultipleObjectsEx(1, &event, left, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    if (woke == WAIT_OBJECT_0 || woke == WAIT_FAILED) return PumpEnd::Signalled;
    if (woke == WAIT_TIMEOUT) return PumpEnd::TimedOut;
    MSG msg;
    while (!stop() && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) {
        PostQuitMessage(static_cast<int>(msg.wParam));
        return PumpEnd::Quit;
      }
      if (take && take(msg)) continue;
      if (!forms::PreTranslate(msg)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
      }
    }
  }
  return PumpEnd::Stopped;
}

// How a wait ended: the running instance's answer (0 for none), the user's Cancel with no answer,
// or a quit of this process.
struct WaitEnd {
  LRESULT answer = 0;
  bool cancelled = false;
  bool quit = false;
};

// Runs the hand-over on a worker thread while this thread pumps: the waiting window shows after
// kShowWaitingAfterMs. Its Cancel first closes the window, the request's sender: from then on a
// running instance refuses the path. An answer already under way, from an instance that took the
// path just before, still decides what happened to it. The window is gone when this returns.
WaitEnd WaitForAnswer(const std::wstring& path) {
  auto job = std::make_shared<HandOverJob>();
  if (!job->answered) return {};
  job->path = path;
  bool cancelled = false;
  PumpEnd end = PumpEnd::Signalled;
  {
    HandOverWindow window(path);
    window.LoadForm();  // hidden: it goes with the request as the sender
    job->sender = window.hwnd;
    window.Cancel = [&cancelled] { cancelled = true; };
    // The job, and with it the event, lives as long as the worker that sets it.
    std::thread([job] {
      job->answer = AskRunningInstance(*job);
      SetEvent(job->answered);
    }).detach();

    const UINT_PTR timer = SetTimer(nullptr, 0, kShowWaitingAfterMs, nullptr);
    end = PumpUntil(job->answered, INFINITE, &cancelled, [&](const MSG& msg) {
      if (msg.hwnd || msg.message != WM_TIMER || msg.wParam != timer) return false;
      KillTimer(nullptr, timer);
      window.Show();
      return true;
    });
    KillTimer(nullptr, timer);
    job->stop = true;  // a worker still looking stops; one still sending is left to the process's end
  }
  if (end == PumpEnd::Quit) return {0, false, true};
  if (end == PumpEnd::Stopped) {
    // An answer under way arrives within this; the worker's 0 once told to stop is none.
    if (PumpUntil(job->answered, kAnswerUnderWayMs) == PumpEnd::Quit) return {0, false, true};
  }
  if (job->HasAnswer() && IsScanRequestAnswer(job->answer)) return {job->answer, false};
  return {0, cancelled};
}

}  // namespace

void HandOverScanPath(const std::wstring& path) {
  // The user asked for a scan: a path that was not taken is worth a word.
  const WaitEnd end = WaitForAnswer(path);
  if (end.quit) return;  // the process is being asked to end: no box holds it
  if (end.cancelled) return RefuseScanPath(nullptr, CancelledText(path));
  switch (static_cast<ScanRequestAnswer>(end.answer)) {
    case ScanRequestAnswer::Accepted: break;
    case ScanRequestAnswer::Busy: RefuseScanPath(nullptr, BusyText(path)); break;
    case ScanRequestAnswer::Missing: RefuseScanPath(nullptr, MissingPathText(path)); break;
    default: RefuseScanPath(nullptr, NoAnswerText(path)); break;  // no answer within the wait, or no instance
  }
}

}  // namespace delmo::app
