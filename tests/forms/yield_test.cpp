// The pump: YieldPoint repaints at most every 10 ms and answers waiting messages sooner;
// pumping from inside a pumped handler is safe.
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <vector>

#include "forms/yield.h"

namespace delmo::forms {
namespace {

// A window of a class registered here for a test object, which the window carries (SelfOf).
HWND MakeTestWindow(void* self, const wchar_t* cls, WNDPROC proc, DWORD ex_style, DWORD style, int side,
                    HWND parent) {
  WNDCLASSEXW wc{sizeof(wc)};
  wc.lpfnWndProc = proc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = cls;
  RegisterClassExW(&wc);
  return CreateWindowExW(ex_style, cls, L"", style, 0, 0, side, side, parent, nullptr, wc.hInstance, self);
}

// The object a window of MakeTestWindow carries: kept at WM_NCCREATE, nullptr before.
template <class T>
T* SelfOf(HWND h, UINT msg, LPARAM lp) {
  if (msg == WM_NCCREATE)
    SetWindowLongPtrW(h, GWLP_USERDATA,
                      reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams));
  return reinterpret_cast<T*>(GetWindowLongPtrW(h, GWLP_USERDATA));
}

// A message-only window whose posted messages run a test's handler.
class Receiver {
 public:
  Receiver() { hwnd = MakeTestWindow(this, L"DELMO.Test.Receiver", Proc, 0, 0, 0, HWND_MESSAGE); }
  ~Receiver() { DestroyWindow(hwnd); }
  void Post(WPARAM what) { PostMessageW(hwnd, WM_APP, what, 0); }

  HWND hwnd{};
  std::function<void(WPARAM)> on_message;

 private:
  static LRESULT CALLBACK Proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    auto* self = SelfOf<Receiver>(h, msg, lp);
    if (msg == WM_APP && self && self->on_message) {
      self->on_message(wp);
      return 0;
    }
    return DefWindowProcW(h, msg, wp, lp);
  }
};

double MillisecondsNow() {
  LARGE_INTEGER count, frequency;
  QueryPerformanceCounter(&count);
  QueryPerformanceFrequency(&frequency);
  return count.QuadPart * 1000.0 / frequency.QuadPart;
}

// A small shown window that counts its repaints: what the 10 ms throttle is for (a scan's
// captions change per file; they are repainted at the pump).
class Canvas {
 public:
  Canvas() {
    hwnd = MakeTestWindow(this, L"DELMO.Test.Canvas", Proc, WS_EX_TOOLWINDOW, WS_POPUP | WS_VISIBLE, 20, nullptr);
    DoEvents();
  }
  ~Canvas() { DestroyWindow(hwnd); }
  void Invalidate() {
    InvalidateRect(hwnd, nullptr, FALSE);
    painted = false;
  }

  HWND hwnd{};
  bool painted = false;
  int paints = 0;

 private:
  static LRESULT CALLBACK Proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    auto* self = SelfOf<Canvas>(h, msg, lp);
    if (msg == WM_PAINT && self) {
      PAINTSTRUCT ps;
      BeginPaint(h, &ps);
      EndPaint(h, &ps);
      self->painted = true;
      ++self->paints;
      return 0;
    }
    return DefWindowProcW(h, msg, wp, lp);
  }
};

TEST(Yield, YieldPointRepaintsAboutEveryTenMilliseconds) {
  Canvas c;
  Sleep(20);  // whatever pumped last is long ago
  c.paints = 0;
  // A tight loop of at least 1,000 calls over at least 200 ms. The bounds are taken from the time
  // that really passed, so a loaded machine that deschedules the loop does not fail the test.
  long long calls = 0;
  const double start = MillisecondsNow();
  double elapsed = 0;
  while (elapsed < 200 || calls < 1000) {
    if (c.painted || calls == 0) c.Invalidate();
    YieldPoint();
    ++calls;
    elapsed = MillisecondsNow() - start;
  }
  ASSERT_GE(c.paints, 2) << "it does pump";
  EXPECT_LE(c.paints, static_cast<int>(elapsed / 10) + 2) << "at most one repaint per 10 ms, over " << elapsed << " ms";
}

// The interval is measured, not read off a coarse clock (Wine's tick count moves in 10-18 ms
// steps, so 8 ms could read as one whole step): a yield less than 10 ms after the last pump
// never repaints, one more than 10 ms after it always does. Each round is judged by bounds on
// the time that really passed, so a loaded machine only moves a round out of judgement; rounds
// go on until both kinds were judged a few times (a busy machine needs more rounds, never fails
// for it).
TEST(Yield, YieldPointRepaintsByTheTimeThatReallyPassed) {
  Canvas c;
  int early = 0, late = 0;
  for (int round = 0; round < 2000 && (early < 5 || late < 5); ++round) {
    for (const double wait : {8.0, 10.5}) {
      Sleep(20);
      const double before = MillisecondsNow();
      YieldPoint();  // long after the last one: pumps, and the interval starts inside this call
      const double after = MillisecondsNow();
      while (MillisecondsNow() - after < wait) {
      }
      c.Invalidate();
      const double yield_start = MillisecondsNow();
      YieldPoint();
      const double most = MillisecondsNow() - before, least = yield_start - after;
      if (most < 10) {
        ++early;
        EXPECT_FALSE(c.painted) << "repainted at most " << most << " ms after the last pump";
      } else if (least >= 10) {
        ++late;
        EXPECT_TRUE(c.painted) << "no repaint at least " << least << " ms after the last pump";
      }
      DoEvents();  // whatever was not pumped
    }
  }
  EXPECT_GT(early, 0);
  EXPECT_GT(late, 0);
}

// A message that waits (a click, a posted or a sent one) does not wait for the 10 ms pump: a
// yield 2 ms or more after the last look answers it. Judged on the time that really passed, as
// above.
TEST(Yield, AWaitingMessageIsAnsweredBeforeTheNextRepaint) {
  Receiver r;
  bool handled = false;
  r.on_message = [&](WPARAM) { handled = true; };
  int judged = 0;
  for (int round = 0; round < 2000 && judged < 5; ++round) {
    Sleep(20);
    YieldPoint();  // pumps: the interval and the look start here
    const double after = MillisecondsNow();
    while (MillisecondsNow() - after < 3) {
    }
    r.Post(0);
    handled = false;
    const double yield_start = MillisecondsNow();
    YieldPoint();
    const double least = yield_start - after, most = MillisecondsNow() - after;
    if (least >= 2 && most < 10) {
      ++judged;
      EXPECT_TRUE(handled) << "a posted message waited " << least << " ms past the last look";
    }
    DoEvents();
  }
  EXPECT_GT(judged, 0);
}

TEST(Yield, DoEventsRunsEverythingPending) {
  Receiver r;
  std::vector<WPARAM> seen;
  r.on_message = [&](WPARAM w) { seen.push_back(w); };
  for (WPARAM i = 0; i < 50; ++i) r.Post(i);
  DoEvents();
  ASSERT_EQ(seen.size(), 50u);
  EXPECT_EQ(seen.front(), 0u);
  EXPECT_EQ(seen.back(), 49u);
}

TEST(Yield, AHandlerMayPumpAgain) {
  Receiver r;
  std::vector<int> order;
  r.on_message = [&](WPARAM w) {
    if (w == 1) {
      order.push_back(1);
      r.Post(2);  // e.g. a Stop click arriving during a scan
      DoEvents();  // the scan yields
      order.push_back(-1);
      Sleep(15);
      r.Post(3);
      YieldPoint();  // a throttled yield deep inside
      order.push_back(-2);
    } else {
      order.push_back(static_cast<int>(w));
    }
  };
  r.Post(1);
  DoEvents();
  EXPECT_EQ(order, (std::vector<int>{1, 2, -1, 3, -2}));
}

TEST(Yield, DoEventsLeavesTheQuitForTheMainLoop) {
  PostQuitMessage(7);
  DoEvents();
  MSG msg;
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 7u);
}

}  // namespace
}  // namespace delmo::forms
