// The scan's progress line: caption changes of a visible UniLabel with a pump every 10 ms (as
// the scan yields), against the same on a plain "Static" control through SetWindowTextW.
// Rounds of the two sides alternate, so both see the same machine state.
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>

#include "controls/label/uni_label.h"
#include "forms/property_bag.h"
#include "forms/yield.h"

using delmo::controls::UniLabel;

namespace {

constexpr int kSets = 20000;
constexpr int kRounds = 4;

void Drain() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
}

// Seconds for n caption sets through set, yielding after each as a scan does.
double Timed(int first, int n, const std::function<void(const std::wstring&)>& set) {
  Drain();
  const auto start = std::chrono::steady_clock::now();
  for (int i = first; i < first + n; ++i) {
    set(L"C:\\Users\\user\\Documents\\folder " + std::to_wstring(i % 97) + L"\\file " + std::to_wstring(i) + L".exe");
    delmo::forms::YieldPoint();
  }
  Drain();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main() {
  HWND host = CreateWindowExW(0, L"STATIC", L"bench", WS_POPUP | WS_VISIBLE, 0, 0, 640, 120, nullptr, nullptr,
                              GetModuleHandleW(nullptr), nullptr);
  UniLabel label;
  label.Create(host, 10, 10, 600, 30);
  delmo::forms::PropertyBag bag;
  bag.WriteProperty(L"Alignment", std::int64_t{0});
  label.ReadProperties(bag);
  HWND plain = CreateWindowExW(0, L"Static", L"", WS_CHILD | WS_VISIBLE | SS_LEFT, 10, 60, 600, 30, host, nullptr,
                               GetModuleHandleW(nullptr), nullptr);
  SendMessageW(plain, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);

  double ours = 0, system = 0;
  const int per_round = kSets / kRounds;
  for (int r = 0; r < kRounds; ++r) {
    ours += Timed(r * per_round, per_round, [&](const std::wstring& s) { label.Caption(s); });
    system += Timed(r * per_round, per_round, [&](const std::wstring& s) { SetWindowTextW(plain, s.c_str()); });
  }
  std::printf("label-caption-vs-static: %.2f  # %d UniLabel.Caption sets (%.2f us each) against SetWindowTextW on a "
              "Static (%.2f us each), visible, pumped every 10 ms; goal at most 1.5\n",
              ours / system, kSets, ours / kSets * 1e6, system / kSets * 1e6);
  DestroyWindow(host);
  return 0;
}
