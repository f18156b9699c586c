#include "tests/support/pump.h"

#include <windows.h>

namespace delmo::testing {

namespace {
bool DispatchPending() {
  bool any = false;
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
    any = true;
  }
  return any;
}
}  // namespace

bool PumpUntilIdle(unsigned quiet_ms, unsigned timeout_ms) {
  ULONGLONG start = GetTickCount64();
  ULONGLONG last_message = start;
  for (;;) {
    ULONGLONG now = GetTickCount64();
    if (DispatchPending()) last_message = now;
    if (now - last_message >= quiet_ms) return true;
    if (now - start >= timeout_ms) return false;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
  }
}

void PumpFor(unsigned ms) {
  ULONGLONG end = GetTickCount64() + ms;
  while (GetTickCount64() < end) {
    DispatchPending();
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
  }
}

}  // namespace delmo::testing
