#pragma once

// The icon renderer behind the icon heuristic: a file's first icon drawn on a 16x16 white
// 24-bit image; and the hidden-item check.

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
// (0, 0) in its own size.
IconImage RenderFileIcon(const std::wstring& path);

// Reports a hidden file or folder: with ck2 at 1 clears its attributes ("Normalize"), at 0 adds
// a ghosted "Wait to Normalize" row, at 2 does nothing.
void CheckHiddenItem(const std::wstring& path, bool is_folder);

}  // namespace delmo::engine
