// The list's conversions between its texts and ANSI bytes (the HL20 file, the A notifications),
// in the system's ANSI code page; characters it lacks are lost, as the old file format did.
#pragma once

#include <string>
#include <string_view>

namespace delmo::controls {

std::wstring FromAnsi(std::string_view s);
std::string ToAnsi(std::wstring_view s);

}  // namespace delmo::controls
