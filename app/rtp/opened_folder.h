#pragma once

// The files directly in a folder a shell window shows.

#include <optional>
#include <string>
#include <vector>

namespace delmo::app::rtp {

// Full paths of the files (hidden and system ones included, no folders) directly in the folder,
// in the file system's order. Nothing when the text names no existing folder: a web address,
// "Closed-IE", a file, a blank text. A relative text is taken against the current folder.
std::optional<std::vector<std::wstring>> OpenedFolderFiles(const std::wstring& text);

}  // namespace delmo::app::rtp
