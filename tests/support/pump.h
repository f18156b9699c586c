#pragma once

#include <windows.h>

#include <functional>

namespace delmo::testing {

// Every timeout_ms below is a Windows machine's: it scales with Slowness() (slowness.h).

// Dispatches this thread's messages until none has arrived for quiet_ms (posted messages,
// paints and timers included), or until timeout_ms has passed. Returns false on time-out.
// A message pre_translate answers true for is handled and not dispatched (the program's loop
// gives forms the access keys, Tab, Enter and Esc that way).
bool PumpUntilIdle(unsigned quiet_ms = 50, unsigned timeout_ms = 5000,
                   bool (*pre_translate)(MSG&) = nullptr);

// Dispatches this thread's messages until condition() holds, at most timeout_ms; returns
// whether it holds. What a test waits for is something happening, never a length of time: the
// bound only turns a thing that never happens into a failure instead of a hang.
bool PumpUntil(const std::function<bool()>& condition, unsigned timeout_ms = 10000,
               bool (*pre_translate)(MSG&) = nullptr);

// The same without pumping, for what another process or thread brings about.
bool WaitUntil(const std::function<bool()>& condition, unsigned timeout_ms = 10000);

// Dispatches messages for the given time whatever arrives.
void PumpFor(unsigned ms);

}  // namespace delmo::testing
