/*
 * Packs a picture into an uncompressed 24-bit BMP in memory, then writes file header, info header
 * and pixel rows in that order. An empty picture returns false before any folder or file is made.
 */
#include "tests/support/artifacts.h"

#include <windows.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace delmo::testing {

bool SaveArtifact(const Pixels& pixels, std::string_view name) {
  if (pixels.empty()) return false;
  const char* root = std::getenv("DELMO_ARTIFACTS");
  std::string dir = root && *root ? root : "artifacts";
  CreateDirectoryA(dir.c_str(), nullptr);
  const std::string path = dir + "\\" + std::string(name) + ".bmp";

  // BMP rows fill whole groups of 4 bytes: a width of 5 needs 15 bytes and gets (15 + 3) & ~3 =
  // 16.
  const int row = (pixels.width * 3 + 3) & ~3;
  BITMAPFILEHEADER file{};
  BITMAPINFOHEADER info{};
  info.biSize = sizeof(info);
  info.biWidth = pixels.width;
  info.biHeight = pixels.height;  // bottom-up
  info.biPlanes = 1;
  info.biBitCount = 24;
  info.biCompression = BI_RGB;
  info.biSizeImage = static_cast<DWORD>(row * pixels.height);
  file.bfType = 0x4D42;  // "BM"
  file.bfOffBits = sizeof(file) + sizeof(info);
  file.bfSize = file.bfOffBits + info.biSizeImage;

  std::vector<unsigned char> bits(info.biSizeImage);
  for (int y = 0; y < pixels.height; ++y) {
    // Picture row 0 is the top one and goes last in the buffer, as a positive height demands.
    unsigned char* out = &bits[static_cast<size_t>(pixels.height - 1 - y) * row];
    for (int x = 0; x < pixels.width; ++x) {
      const COLORREF c = pixels.at(x, y);
      out[x * 3 + 0] = GetBValue(c);
      out[x * 3 + 1] = GetGValue(c);
      out[x * 3 + 2] = GetRValue(c);
    }
  }
  std::ofstream f(path, std::ios::binary);
  f.write(reinterpret_cast<const char*>(&file), sizeof(file));
  f.write(reinterpret_cast<const char*>(&info), sizeof(info));
  f.write(reinterpret_cast<const char*>(bits.data()), static_cast<std::streamsize>(bits.size()));
  // A failed open or write leaves the stream in a failed state, which becomes false here.
  return static_cast<bool>(f);
}

}  // namespace delmo::testing
