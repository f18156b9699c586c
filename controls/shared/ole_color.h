#pragma once

#include <windows.h>

#include <cstdint>

namespace delmo::controls {

// An OLE colour as an RGB COLORREF: &H800000nn is system colour nn (GetSysColor), anything
// else keeps its low 24 bits, so a bad value can never reach GDI as a flag word.
inline COLORREF ResolveOleColor(std::int64_t ole) {
  const auto v = static_cast<std::uint32_t>(ole);
  if (v & 0x80000000u) return GetSysColor(static_cast<int>(v & 0xFF));
  return v & 0xFFFFFF;
}

// The OLE value of a system colour index (COLOR_BTNFACE -> &H8000000F).
constexpr std::int64_t SystemOleColor(int index) { return 0x80000000LL | index; }

}  // namespace delmo::controls
