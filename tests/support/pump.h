#pragma once

#include <windows.h>

#include <functional>

namespace delmo::testing {

// Dispatches this thread's messages until none has arrived for quiet_ms (posted messages,
// paints and timers included), or until timeout_ms has passed. Returns false on time-out.
// A message pre_translate answers true for is handled and not dispatched (the program's loop
// gives forms the access keys, Tab, Enter and Esc that way).
bool PumpUntilIdle(unsigned quiet_ms = 50, unsigned timeout_ms = 5000,
                   bool (*pre_translate)(MSG&) = nullptr);

// Dispatches messages until done() holds, or until timeout_ms has passed; returns done().
bool PumpUntil(const std::function<bool()>& done, unsigned timeout_ms = 5000);

// Dispatches messages for the given time whatever arrives.
void PumpFor(unsigned ms);

}  // namespace delmo::testing
