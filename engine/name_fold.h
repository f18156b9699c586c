#pragma once
// Names and paths in the form the file system compares them: each UTF-16 unit upper-cased on
// its own, as NTFS and Wine's lookup of a name do (no unit is dropped, joined or expanded, unlike
// a linguistic comparison). Two names that fold alike name the same file.

#include <string>
#include <string_view>

namespace delmo::engine {

std::wstring FileSystemFold(std::wstring_view name);

}  // namespace delmo::engine
