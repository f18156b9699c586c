#pragma once

#include <string_view>

namespace delmo::controls {

// Whether needle occurs in hay, case ignored under the user's locale. Windows from Vista on
// search with FindNLSString, found at run time; XP lacks it, so there the search falls back to
// LocaleContainsByCompare. An empty needle is found nowhere, as FindNLSString answers.
bool LocaleContains(std::wstring_view hay, std::wstring_view needle);

// The search XP can do: CompareStringW of the needle against every window of its length.
bool LocaleContainsByCompare(std::wstring_view hay, std::wstring_view needle);

}  // namespace delmo::controls
