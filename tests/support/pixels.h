#pragma once

#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

namespace delmo::testing {

// A copy of what a window shows on screen, as COLORREF values (0x00BBGGRR).
struct Pixels {
  int width = 0;
  int height = 0;
  std::vector<COLORREF> data;

  COLORREF at(int x, int y) const { return data[static_cast<size_t>(y) * width + x]; }
  bool empty() const { return data.empty(); }
};

// The client area of a visible window, read from the screen after pending paints are done.
Pixels CaptureClient(HWND hwnd);

// The pixels of a bitmap, top row first; empty for a null or unreadable handle.
Pixels ReadBitmap(HBITMAP bitmap);

// Writes the picture as a 24-bit BMP named name (".bmp" added) into the build's artifacts
// folder (DELMO_ARTIFACTS), for a person to look at. False when it could not be written.
bool SaveArtifact(const Pixels& pixels, const std::wstring& name);
// The same for a plain ASCII name.
bool SaveArtifact(const Pixels& pixels, std::string_view name);

}  // namespace delmo::testing
