/*
 * Reads the performance counter and converts it to milliseconds; the frequency is fixed at boot,
 * so one query is enough.
 */
#include "forms/clock.h"

#include <windows.h>

namespace delmo::forms {

std::int64_t CounterNow() {
  LARGE_INTEGER count;
  QueryPerformanceCounter(&count);
  return count.QuadPart;
}

std::int64_t CounterPerSecond() {
  static const std::int64_t frequency = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return f.QuadPart;
  }();
  return frequency;
}

std::uint64_t Milliseconds() {
  // With 10,000,000 ticks a second, a count of 25,000,000 gives 2 * 1000 + 5,000,000 * 1000 /
  // 10,000,000 = 2500.
  const std::int64_t count = CounterNow(), frequency = CounterPerSecond();
  // Split so that count * 1000 cannot overflow after a long uptime.
  return static_cast<std::uint64_t>(count / frequency * 1000 + count % frequency * 1000 / frequency);
}

}  // namespace delmo::forms
