#pragma once

#include <windows.h>

namespace delmo::testing {

// Dispatches this thread's messages until none has arrived for quiet_ms (posted messages,
// paints and timers included), or until timeout_ms has passed. Returns false on time-out.
// A message pre_translate answers true for is handled and not dispatched (the program's loop
// gives forms the access keys, Tab, Enter and Esc that way).
bool PumpUntilIdle(unsigned quiet_ms = 50, unsigned timeout_ms = 5000,
                   bool (*pre_translate)(MSG&) = nullptr);

// Dispatches messages until done() is true (checked after each round) or timeout_ms has
// passed. Returns done()'s last answer.
template <class Done>
bool PumpUntil(Done done, unsigned timeout_ms = 10000);
bool PumpOnce(unsigned wait_ms);  // dispatches what is pending, then waits up to wait_ms for more

// Dispatches messages for the given time whatever arrives.
void PumpFor(unsigned ms);

template <class Done>
bool PumpUntil(Done done, unsigned timeout_ms) {
  const ULONGLONG start = GetTickCount64();
  while (!done()) {
    if (GetTickCount64() - start >= timeout_ms) return done();
    PumpOnce(5);
  }
  return true;
}

}  // namespace delmo::testing
