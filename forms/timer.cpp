#include <set>

#include "forms/controls.h"

namespace delmo::forms {

namespace {
constexpr wchar_t kTimerClass[] = L"DELMO.Timers";

// Timers that may tick; a WM_TIMER of a timer gone meanwhile is dropped.
std::set<Timer*>& LiveTimers() {
  static std::set<Timer*> timers;
  return timers;
}

// Timers whose Tick runs now. Kept apart from the timers themselves, so a handler that stops,
// restarts or destroys its own timer leaves nothing stale behind.
std::set<Timer*>& TickingTimers() {
  static std::set<Timer*> timers;
  return timers;
}
}  // namespace

LRESULT CALLBACK Timer::Proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg != WM_TIMER) return DefWindowProcW(h, msg, wp, lp);
  auto* timer = reinterpret_cast<Timer*>(wp);
  if (!LiveTimers().count(timer) || TickingTimers().count(timer) || !timer->Tick) return 0;
  TickingTimers().insert(timer);
  try {
    auto tick = timer->Tick;  // the handler may replace it
    tick();
  } catch (...) {
    // Never let an exception leave a window procedure.
  }
  TickingTimers().erase(timer);
  return 0;
}

HWND Timer::Window() {
  static const HWND window = [] {
    WNDCLASSEXW wc{sizeof(wc)};
    wc.lpfnWndProc = Proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = kTimerClass;
    RegisterClassExW(&wc);
    return CreateWindowExW(0, kTimerClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
  }();
  return window;
}

Timer::~Timer() {
  LiveTimers().erase(this);
  TickingTimers().erase(this);  // a new timer at this address starts idle
  if (running_) KillTimer(Window(), reinterpret_cast<UINT_PTR>(this));
}

void Timer::SetInterval(UINT ms) {
  interval_ = ms;
  Apply();
}

void Timer::SetEnabled(bool enabled) {
  enabled_ = enabled;
  Apply();
}

void Timer::Apply() {
  HWND window = Window();
  if (!window) return;
  UINT_PTR id = reinterpret_cast<UINT_PTR>(this);
  if (enabled_ && interval_ > 0) {
    running_ = SetTimer(window, id, interval_, nullptr) != 0;  // restarts the count
    if (running_) LiveTimers().insert(this);
  } else {
    if (running_) KillTimer(window, id);
    running_ = false;
    LiveTimers().erase(this);
  }
}

}  // namespace delmo::forms
