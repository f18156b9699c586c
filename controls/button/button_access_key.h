#pragma once

#include <string_view>

namespace delmo::controls {

// The button's access key: the character after the first "&", lower case, 0 for none. Only one
// escaped "&&" before it is skipped; a second one, or a caption ending in its "&", gives none.
wchar_t ButtonAccessKey(std::wstring_view caption);

}  // namespace delmo::controls
