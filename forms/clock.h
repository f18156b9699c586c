#pragma once

#include <cstdint>

namespace delmo::forms {

// Time read from the performance counter, which every Windows since NT has: GetTickCount64
// came only with Vista, and GetTickCount wraps after 49 days and moves in 10-18 ms steps.
std::int64_t CounterNow();
std::int64_t CounterPerSecond();

// Milliseconds from a fixed start, never going back.
std::uint64_t Milliseconds();

}  // namespace delmo::forms
