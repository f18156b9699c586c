// The pump: YieldPoint is throttled; pumping from inside a pumped handler is safe.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "forms/yield.h"

namespace delmo::forms {
namespace {

// A message-only window whose posted messages run a test's handler.
class Receiver {
 public:
  Receiver() {
    WNDCLASSEXW wc{sizeof(wc)};
    wc.lpfnWndProc = Proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"DELMO.Test.Receiver";
    RegisterClassExW(&wc);
    hwnd = CreateWindowExW(0, wc.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, this);
  }
  ~Receiver() { DestroyWindow(hwnd); }
  void Post(WPARAM what) { PostMessageW(hwnd, WM_APP, what, 0); }

  HWND hwnd{};
  std::function<void(WPARAM)> on_message;

 private:
  static LRESULT CALLBACK Proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_NCCREATE)
      SetWindowLongPtrW(h, GWLP_USERDATA,
                        reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams));
    auto* self = reinterpret_cast<Receiver*>(GetWindowLongPtrW(h, GWLP_USERDATA));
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

TEST(Yield, YieldPointPumpsAboutEveryTenMilliseconds) {
  Receiver r;
  bool pending = false;
  std::vector<double> pumps;
  r.on_message = [&](WPARAM) {
    pending = false;
    pumps.push_back(MillisecondsNow());
  };
  Sleep(20);  // whatever pumped last is long ago
  // A tight loop of at least 1,000 calls over at least 200 ms. The bounds are taken from the time
  // that really passed, so a loaded machine that deschedules the loop does not fail the test.
  long long calls = 0;
  const double start = MillisecondsNow();
  double elapsed = 0;
  while (elapsed < 200 || calls < 1000) {
    if (!pending) {
      r.Post(0);
      pending = true;
    }
    YieldPoint();
    ++calls;
    elapsed = MillisecondsNow() - start;
  }
  ASSERT_GE(pumps.size(), 2u) << "it does pump";
  EXPECT_LE(pumps.size(), static_cast<std::size_t>(elapsed / 10) + 2)
      << "at most one pump per 10 ms, over " << elapsed << " ms";
  // Not held back by a coarse clock (Wine's tick count moves in 10-18 ms steps): most gaps
  // between pumps are close to the interval.
  std::vector<double> gaps;
  for (std::size_t i = 1; i < pumps.size(); ++i) gaps.push_back(pumps[i] - pumps[i - 1]);
  std::nth_element(gaps.begin(), gaps.begin() + gaps.size() / 2, gaps.end());
  EXPECT_LT(gaps[gaps.size() / 2], 10.8) << "median gap between pumps";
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
