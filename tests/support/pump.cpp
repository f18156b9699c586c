/*
 * Message loops with a time limit for tests that drive windows on their own thread. Each pumping
 * loop empties the queue, checks its end condition and then sleeps until a message arrives or 5 ms
 * pass. WaitUntil is the exception: it only sleeps and dispatches nothing.
 */
#include "tests/support/pump.h"

#include <windows.h>
#include "forms/clock.h"
#include "tests/support/slowness.h"

namespace delmo::testing {

namespace {
bool DispatchPending(bool (*pre_translate)(MSG&) = nullptr) {
  bool any = false;
  MSG msg;
  // The null window takes in messages of all this thread's windows and those posted to the thread
  // itself.
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    any = true;
    if (pre_translate && pre_translate(msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return any;
}
}  // namespace

bool PumpUntilIdle(unsigned quiet_ms, unsigned timeout_ms, bool (*pre_translate)(MSG&)) {
  std::uint64_t start = forms::Milliseconds();
  std::uint64_t last_message = start;
  for (;;) {
    // Quiet counts from the end of a dispatch: one can run a modal loop (a menu) for long.
    const bool any = DispatchPending(pre_translate);
    const std::uint64_t now = forms::Milliseconds();
    if (any) last_message = now;
    if (now - last_message >= quiet_ms) return true;
    if (now - start >= Patience(timeout_ms)) return false;
    // The 5 ms cap lets the time checks run even when no message comes.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
  }
}

bool PumpUntil(const std::function<bool()>& condition, unsigned timeout_ms, bool (*pre_translate)(MSG&)) {
  const std::uint64_t end = forms::Milliseconds() + Patience(timeout_ms);
  for (;;) {
    DispatchPending(pre_translate);
    // Tested before the deadline, so a condition that already holds succeeds even with a time-out
    // of 0.
    if (condition()) return true;
    if (forms::Milliseconds() >= end) return false;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
  }
}

bool WaitUntil(const std::function<bool()>& condition, unsigned timeout_ms) {
  const std::uint64_t end = forms::Milliseconds() + Patience(timeout_ms);
  for (;;) {
    if (condition()) return true;
    if (forms::Milliseconds() >= end) return false;
    Sleep(5);
  }
}

void PumpFor(unsigned ms) {
  // Taken as given, without the scaling by Patience that the other time limits get.
  std::uint64_t end = forms::Milliseconds() + ms;
  while (forms::Milliseconds() < end) {
    DispatchPending();
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
  }
}

}  // namespace delmo::testing
