#pragma once

namespace delmo::testing {

// Dispatches this thread's messages until none has arrived for quiet_ms (posted messages,
// paints and timers included), or until timeout_ms has passed. Returns false on time-out.
bool PumpUntilIdle(unsigned quiet_ms = 50, unsigned timeout_ms = 5000);

// Dispatches messages for the given time whatever arrives.
void PumpFor(unsigned ms);

}  // namespace delmo::testing
