/*
 * Converts a picture to bottom-up 24-bit BMP rows and writes them behind their two headers. The
 * name is used as given, so the caller supplies the extension.
 */
#include "tests/support/bitmap_file.h"

#include <windows.h>

#include <cstdint>
#include <vector>

namespace delmo::testing {

bool WriteArtifactBmp(const Pixels& picture, const std::wstring& name) {
  if (picture.empty()) return false;
  // The empty wide literal in front makes the joined literal wide even if the macro's own is
  // narrow.
  const std::wstring dir = L"" DELMO_ARTIFACTS_DIR;
  CreateDirectoryW(dir.c_str(), nullptr);
  const int stride = (picture.width * 3 + 3) & ~3;
  // Starts zeroed, so the padding is zero: a width of 3 uses 9 bytes of a 12-byte row.
  std::vector<uint8_t> body(static_cast<size_t>(stride) * picture.height);
  for (int y = 0; y < picture.height; ++y) {
    uint8_t* row = body.data() + static_cast<size_t>(picture.height - 1 - y) * stride;  // bottom-up
    for (int x = 0; x < picture.width; ++x) {
      const COLORREF c = picture.at(x, y);
      row[x * 3] = GetBValue(c);
      row[x * 3 + 1] = GetGValue(c);
      row[x * 3 + 2] = GetRValue(c);
    }
  }
  // biCompression stays at the zero from the braces, which is BI_RGB, uncompressed.
  BITMAPINFOHEADER info{};
  info.biSize = sizeof(info);
  info.biWidth = picture.width;
  info.biHeight = picture.height;
  info.biPlanes = 1;
  info.biBitCount = 24;
  info.biSizeImage = static_cast<DWORD>(body.size());
  BITMAPFILEHEADER file{};
  file.bfType = 0x4D42;
  file.bfOffBits = sizeof(file) + sizeof(info);
  file.bfSize = file.bfOffBits + info.biSizeImage;
  // CREATE_ALWAYS replaces a picture of the same name left by an earlier run.
  HANDLE h = CreateFileW((dir + L"\\" + name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  bool ok = WriteFile(h, &file, sizeof(file), &written, nullptr) &&
            WriteFile(h, &info, sizeof(info), &written, nullptr) &&
            WriteFile(h, body.data(), static_cast<DWORD>(body.size()), &written, nullptr);
  CloseHandle(h);
  return ok;
}

}  // namespace delmo::testing
