#include "forms/yield.h"

#include "forms/form.h"

namespace delmo::forms {

namespace {
// Throttle of YieldPoint: a pump costs ~40 us under Wine, the clock ~2 ns. A Stop click and
// a peer reading the caption it changed may each wait for a pump, so two intervals stay well
// under the 20 ms a Stop must take at most.
constexpr ULONGLONG kYieldIntervalMs = 5;
ULONGLONG g_last_pump = 0;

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
  ULONGLONG now = GetTickCount64();
  if (now - g_last_pump < kYieldIntervalMs) return;
  g_last_pump = now;
  DoEvents();
}

int RunMessageLoop() {
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) Deliver(msg);
  return static_cast<int>(msg.wParam);
}

}  // namespace delmo::forms
