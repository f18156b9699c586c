#pragma once

// The icon renderer behind the icon heuristic: a file's first icon drawn on a 16x16 white
// 24-bit image; and the hidden-item check.

#include <windows.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/icon_hash.h"

namespace delmo::engine {

struct IconImage {
  enum class Status { NoIcon, Drawn, Failed } status = Status::NoIcon;
  std::array<std::uint8_t, kIconPixelBytes> bottomUpBgr{};
};

// Small icon first, else the large one (a 32x32 icon keeps its top-left quarter), drawn at
// (0, 0) in its own size. Program files are read through the open file (their first icon group,
// the entry the system picks for the small size); anything else, or a program file the reader
// does not handle, goes through the shell's extractor. Without a handle the path is opened.
IconImage RenderFileIcon(const std::wstring& path, HANDLE file = nullptr);
// The same image, always through the shell's extractor (slow under Wine: about 350 us a file).
IconImage RenderFileIconBySystem(const std::wstring& path);

// Reports a hidden file or folder: with ck2 at 1 clears its attributes ("Normalize"), at 0 adds
// a ghosted "Wait to Normalize" row, at 2 does nothing.
void CheckHiddenItem(const std::wstring& path, bool is_folder);

}  // namespace delmo::engine
