/*
 * Scales the time limits of tests by a factor that is read from the environment once per process.
 */
#include "tests/support/slowness.h"

#include <windows.h>

#include <algorithm>

namespace delmo::testing {

unsigned Slowness() {
  static const unsigned factor = [] {
    wchar_t text[16]{};
    if (!GetEnvironmentVariableW(L"DELMO_SLOWNESS", text, 16)) return 1u;
    const unsigned long value = wcstoul(text, nullptr, 10);
    return value >= 1 && value <= 100 ? static_cast<unsigned>(value) : 1u;
  }();
  return factor;
}

unsigned Patience(unsigned ms) {
  if (ms == INFINITE) return ms;
  // Multiplied in 64 bits and capped at INFINITE - 1, so a scaled bound cannot wrap or become an
  // endless wait.
  return static_cast<unsigned>(std::min<unsigned long long>(1ull * ms * Slowness(), INFINITE - 1));
}

}  // namespace delmo::testing
