#include "tests/support/pump.h"

#include <windows.h>

namespace delmo::testing {

namespace {
bool DispatchPending(bool (*pre_translate)(MSG&) = nullptr) {
  bool any = false;
  MSG msg;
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
  ULONGLONG start = GetTickCount64();
  ULONGLONG last_message = start;
  for (;;) {
    // Quiet counts from the end of a dispatch: one can run a modal loop (a menu) for long.
    const bool any = DispatchPending(pre_translate);
    const ULONGLONG now = GetTickCount64();
    if (any) last_message = now;
    if (now - last_message >= quiet_ms) return true;
    if (now - start >= timeout_ms) return false;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
  }
}

bool PumpOnce(unsigned wait_ms) {
  const bool any = DispatchPending();
  MsgWaitForMultipleObjects(0, nullptr, FALSE, wait_ms, QS_ALLINPUT);
  return any;
}

void PumpFor(unsigned ms) {
  ULONGLONG end = GetTickCount64() + ms;
  while (GetTickCount64() < end) {
    DispatchPending();
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
  }
}

}  // namespace delmo::testing
