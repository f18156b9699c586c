#pragma once

// Case rules of the registry and start-up scans, over the system's own case tables.

#include <string>
#include <string_view>

namespace delmo::sys {

std::wstring UpperCase(std::wstring_view text);
std::wstring LowerCase(std::wstring_view text);
// Equal but for case, over the system's case table: texts and paths alike.
bool EqualsIgnoreCase(std::wstring_view a, std::wstring_view b);

}  // namespace delmo::sys
