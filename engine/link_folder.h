#pragma once
// Folders that are links: a junction, a symbolic link or, under Wine, a Unix link (tag 0).
// What a path through one reaches is not what the path reads.

#include <windows.h>

#include <optional>
#include <string>

namespace delmo::engine {

// The folder itself or the nearest one above it that is such a link (a drive's root is not
// looked at); nothing when none is.
std::optional<std::wstring> LinkAtOrAbove(const std::wstring& folder);

// The folder as the system reaches it, every link on the way followed; nothing where the
// system cannot tell (before Windows Vista).
std::optional<std::wstring> ReachedFolder(const std::wstring& folder);

}  // namespace delmo::engine
