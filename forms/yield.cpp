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
LONGLONG g_last_pump = 0;

LONGLONG Interval() {
  static const LONGLONG ticks = CounterPerSecond() * kYieldIntervalMs / 1000;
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
  if (now - g_last_pump < Interval()) return;
  g_last_pump = now;
  DoEvents();
}

int RunMessageLoop() {
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) Deliver(msg);
  return static_cast<int>(msg.wParam);
}

}  // namespace delmo::forms
