#pragma once

// Whether this program is the 32-bit one running on 64-bit Windows.

namespace delmo::sys {

// True for a 32-bit program under WOW64; false for the 64-bit program, on 32-bit Windows and
// where the system cannot tell.
bool RunningUnderWow64();

}  // namespace delmo::sys
