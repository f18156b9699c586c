#pragma once

// Case rules of the registry and start-up scans, over the system's own case tables.

#include <string>
#include <string_view>

namespace delmo::sys {

std::wstring UpperCase(std::wstring_view text);
std::wstring LowerCase(std::wstring_view text);
// Equal when both are upper-cased.
bool EqualsIgnoreCase(std::wstring_view a, std::wstring_view b);

}  // namespace delmo::sys
