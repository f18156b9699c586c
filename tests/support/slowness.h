#pragma once

// How much longer than on a Windows machine things take where the tests run: 1, or the factor in
// DELMO_SLOWNESS (the i686 build's tests run 32-bit Wine under emulation, many times slower).
// The bounds of every wait below scale with it; what a test waits for stays a condition.

namespace delmo::testing {

unsigned Slowness();
// A bound of ms milliseconds on a Windows machine, here.
unsigned Patience(unsigned ms);

}  // namespace delmo::testing
