#pragma once

// How long a window goes without taking a message while a command runs on its thread: a watcher
// thread sends it a message every 2 ms and times each answer. A window that pumps answers within
// its yield's period.

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

namespace delmo::bench {

struct Freeze {
  double longestMs = 0;
  double totalMs = 0;
  bool operator<(const Freeze& other) const { return longestMs < other.longestMs; }
};

// Runs the command while a second thread keeps sending the window a message.
template <class Command>
Freeze Watch(HWND window, Command command) {
  using Clock = std::chrono::steady_clock;
  const auto ms = [](Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
  std::atomic<bool> running{true}, ended{false};
  double longest = 0;
  std::thread watcher([&] {
    while (running) {
      const auto sent = Clock::now();
      DWORD_PTR answer = 0;
      SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, 600'000, &answer);
      longest = std::max(longest, ms(Clock::now() - sent));
      Sleep(2);
    }
    ended = true;
  });
  const auto start = Clock::now();
  command();
  const double total = ms(Clock::now() - start);
  running = false;
  // A message sent as the command ended is answered here.
  MSG msg;
  while (!ended) {
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    Sleep(1);
  }
  watcher.join();
  return {longest, total};
}

}  // namespace delmo::bench
