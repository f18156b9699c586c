// A tkbutton repainted the way the scan's Start/Stop caption change repaints it (Redraw:
// render the back buffer, InvalidateRect, UpdateWindow), against a standard "Button" of the
// same size repainted with InvalidateRect + UpdateWindow. Rounds of the two alternate.
#include <windows.h>

#include <chrono>
#include <cstdio>

#include "controls/button/tkbutton.h"
#include "forms/property_bag.h"

using delmo::controls::tkbutton;

namespace {

// Each round makes 10000 / 20 = 500 redraws per button. The averages printed at the end divide by
// kRedraws, so kRounds must divide it without remainder.
constexpr int kRedraws = 10000;
constexpr int kRounds = 20;
constexpr int kW = 120, kH = 32;

// Handles what is queued and returns without waiting. Run before the timing starts, it keeps the
// first paints of both buttons out of the figures.
void Drain() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
}

// Times all n calls as one interval, so the clock is read twice per round and not around each
// redraw.
template <class F>
double Seconds(int n, F&& f) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < n; ++i) f();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main() {
  // The host has to be visible: a button inside a hidden parent would get no paint, and there
  // would be nothing to time.
  HWND host = CreateWindowExW(0, L"STATIC", L"bench", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0,
                              300, 100, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  tkbutton ours;
  ours.Create(host, 10, 10, kW, kH);
  ours.ReadProperties(delmo::forms::PropertyBag{});
  ours.SetButtonStyle(2);
  ours.SetCaption(L"Start S&can");
  HWND standard = CreateWindowExW(0, L"BUTTON", L"Start S&can", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON,
                                  150, 10, kW, kH, host, nullptr, GetModuleHandleW(nullptr), nullptr);
  Drain();

  double tOurs = 0, tStandard = 0;
  const int perRound = kRedraws / kRounds;
  // Taking turns spreads a change in the machine's speed during the run over both sums.
  for (int r = 0; r < kRounds; ++r) {
    tOurs += Seconds(perRound, [&] { ours.Redraw(); });
    tStandard += Seconds(perRound, [&] {
      InvalidateRect(standard, nullptr, TRUE);
      // UpdateWindow sends the paint message at once, past the queue, so the painting falls inside
      // the timed interval. InvalidateRect alone would only mark the area.
      UpdateWindow(standard);
    });
    Drain();
  }
  std::printf("button-redraw-vs-pushbutton: %.2f  # %d redraws of a %dx%d tkbutton in style 2 "
              "(%.3f ms each) against a \"Button\" repainted with InvalidateRect + UpdateWindow "
              "(%.3f ms each)\n",
              tOurs / tStandard, kRedraws, kW, kH, tOurs * 1000 / kRedraws,
              tStandard * 1000 / kRedraws);
  DestroyWindow(host);
  return 0;
}
