/*
 * Lays a picture out as 24-bit BMP rows in a byte string, describes it in the two headers and
 * writes all three through one Win32 file handle. The headers take their sizes from the finished
 * rows, so the rows are built first.
 */
#include "tests/support/bitmap_artifact.h"

#include <windows.h>

#include <string>

namespace delmo::testing {

bool SaveArtifact(const Pixels& pixels, const std::wstring& name) {
  if (pixels.empty()) return false;
  const std::wstring folder = DELMO_ARTIFACTS_DIR;
  // The result is not looked at, since the call also fails when the folder already exists. A
  // folder that is really missing shows up when the file is created.
  CreateDirectoryW(folder.c_str(), nullptr);
  const int stride = (pixels.width * 3 + 3) & ~3;
  std::string rows(static_cast<size_t>(stride) * pixels.height, '\0');
  for (int y = 0; y < pixels.height; ++y) {
    char* row = &rows[static_cast<size_t>(pixels.height - 1 - y) * stride];  // bottom-up
    for (int x = 0; x < pixels.width; ++x) {
      const COLORREF c = pixels.at(x, y);
      // BMP stores each pixel as blue, green, red.
      row[x * 3 + 0] = static_cast<char>(GetBValue(c));
      row[x * 3 + 1] = static_cast<char>(GetGValue(c));
      row[x * 3 + 2] = static_cast<char>(GetRValue(c));
    }
  }
  BITMAPINFOHEADER info{};
  info.biSize = sizeof(info);
  info.biWidth = pixels.width;
  info.biHeight = pixels.height;
  info.biPlanes = 1;
  info.biBitCount = 24;
  info.biCompression = BI_RGB;
  info.biSizeImage = static_cast<DWORD>(rows.size());
  BITMAPFILEHEADER file{};
  file.bfType = 0x4D42;  // "BM"
  file.bfOffBits = sizeof(file) + sizeof(info);
  file.bfSize = file.bfOffBits + info.biSizeImage;
  HANDLE h = CreateFileW((folder + L"\\" + name + L".bmp").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  // The chain stops at the first write that fails, and the handle is closed either way.
  bool ok = WriteFile(h, &file, sizeof(file), &written, nullptr) && WriteFile(h, &info, sizeof(info), &written, nullptr) &&
            WriteFile(h, rows.data(), static_cast<DWORD>(rows.size()), &written, nullptr);
  CloseHandle(h);
  return ok;
}

}  // namespace delmo::testing
