#pragma once
// The locale the runner started this test program under: US English, or the one a test declared
// with LOCALES runs under (cmake/DelmoTargets.cmake), which Wine takes the code page from.

#include <string>

namespace delmo::testing {

// "" when GetACP and GetUserDefaultLCID give what this run's locale should; else what differs.
std::string RunLocaleMismatch();

}  // namespace delmo::testing
