#include "forms/yield.h"

#include "forms/clock.h"
#include "forms/form.h"

namespace delmo::forms {

namespace {
// Throttle of YieldPoint. An empty pump costs ~40 us under Wine, but during a scan each pump
// also repaints the captions that changed: at 5 ms the scan took half as long again. The
// performance counter costs ~0.1 us a read; the tick count is cheaper but moves in 10-18 ms
// steps under Wine, which let a Stop wait up to 18 ms for its pump.
constexpr LONGLONG kYieldIntervalMs = 10;
// Between those pumps the queue is looked at (one cheap call) every 2 ms: a click, a key, a
// posted or a sent message waiting is answered then, and only the repaints wait for the pump.
constexpr LONGLONG kLookIntervalMs = 2;
constexpr UINT kAnswerAtOnce = QS_INPUT | QS_POSTMESSAGE | QS_SENDMESSAGE | QS_HOTKEY;
LONGLONG g_last_pump = 0;
LONGLONG g_last_look = 0;

LONGLONG Ticks(LONGLONG ms) { return CounterPerSecond() * ms / 1000; }
LONGLONG Interval() {
  static const LONGLONG ticks = Ticks(kYieldIntervalMs);
  return ticks;
}
LONGLONG LookInterval() {
  static const LONGLONG ticks = Ticks(kLookIntervalMs);
  return ticks;
}

void Deliver(MSG& msg) {
  if (PreTranslate(msg)) return;
  TranslateMessage(&msg);
  DispatchMessageW(&msg);
}
}  // namespace

bool PreTranslate(MSG& msg) {
  if (!msg.hwnd) return false;
  Form* form = Form::FromWindow(GetAncestor(msg.hwnd, GA_ROOT));
  return form && form->PreTranslate(msg);
}

void DoEvents() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      // Leave the quit for the loop that owns it.
      PostQuitMessage(static_cast<int>(msg.wParam));
      return;
    }
    Deliver(msg);
  }
}

void YieldPoint() {
  const LONGLONG now = CounterNow();
  if (now - g_last_pump < Interval()) {
    if (now - g_last_look < LookInterval()) return;
    g_last_look = now;
    if (HIWORD(GetQueueStatus(kAnswerAtOnce)) == 0) return;
  }
  g_last_pump = g_last_look = now;
  DoEvents();
}

namespace {
struct PendingClose {
  HANDLE handle;
  BOOL closed = FALSE;
};

DWORD WINAPI CloseOnItsOwn(void* pending) {
  auto* close = static_cast<PendingClose*>(pending);
  close->closed = CloseHandle(close->handle);
  return 0;
}
}  // namespace

bool CloseAnswering(HANDLE handle) {
  PendingClose close{handle};
  const HANDLE closer = CreateThread(nullptr, 0, CloseOnItsOwn, &close, 0, nullptr);
  if (!closer) return CloseHandle(handle) != 0;
  while (MsgWaitForMultipleObjects(1, &closer, FALSE, INFINITE, QS_ALLINPUT) != WAIT_OBJECT_0) DoEvents();
  CloseHandle(closer);
  return close.closed != 0;
}

int RunMessageLoop() {
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) Deliver(msg);
  return static_cast<int>(msg.wParam);
}

}  // namespace delmo::forms
