#pragma once

#include <string_view>

namespace delmo::forms {

// The access key of a caption ("Start S&can" -> 'c'), lower case; 0 when it has none.
// "&&" is a literal ampersand.
wchar_t AccessKeyOf(std::wstring_view caption);

}  // namespace delmo::forms
