#pragma once

// The old runtime's test whether a text reads as a number, as the process manager's
// start-program prompt uses it.

#include <string_view>

namespace delmo::app {

// After trimming spaces: an optional sign, digits with "," separators and at most one ".",
// then an optional exponent ("E" or "D", optional sign, digits); or "&H" with hex digits or
// "&O" with octal digits. "" and a lone sign or point are no number.
bool IsNumeric(std::wstring_view text);

}  // namespace delmo::app
