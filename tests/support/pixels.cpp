/*
 * Turns windows and bitmaps into plain COLORREF arrays and writes such arrays as BMP files. Both
 * readers go through 32-bit DIB pixels in top-down order and convert each with DibPixelToColor, so
 * their results can be compared directly. On failure they return an empty Pixels, which
 * SaveArtifact refuses.
 */
#include "tests/support/pixels.h"

#include "controls/shared/dib_section.h"

namespace delmo::testing {

Pixels CaptureClient(HWND hwnd) {
  Pixels out;
  // Paints what is still invalid first, or the copy would show old content.
  UpdateWindow(hwnd);
  RECT rc;
  if (!GetClientRect(hwnd, &rc) || rc.right <= 0 || rc.bottom <= 0) return out;
  const int w = rc.right, h = rc.bottom;
  HDC window_dc = GetDC(hwnd);
  HDC mem = CreateCompatibleDC(window_dc);
  DWORD* bits = nullptr;
  HBITMAP dib = delmo::controls::CreateDib32Section(w, h, &bits);
  if (dib) {
    HGDIOBJ old = SelectObject(mem, dib);
    BitBlt(mem, 0, 0, w, h, window_dc, 0, 0, SRCCOPY);
    // GDI may batch drawing, so the copy must be flushed before the bits are read directly.
    GdiFlush();
    out.width = w;
    out.height = h;
    out.data.resize(static_cast<size_t>(w) * h);
    for (size_t i = 0; i < out.data.size(); ++i) out.data[i] = delmo::controls::DibPixelToColor(bits[i]);
    // A bitmap still selected into a device context cannot be deleted, so the old one goes back
    // first.
    SelectObject(mem, old);
  }
  if (dib) DeleteObject(dib);
  DeleteDC(mem);
  ReleaseDC(hwnd, window_dc);
  return out;
}

Pixels ReadBitmap(HBITMAP bitmap) {
  Pixels out;
  BITMAP bm{};
  if (!bitmap || !GetObjectW(bitmap, sizeof(bm), &bm) || bm.bmWidth <= 0 || bm.bmHeight <= 0) return out;
  // The negative height asks for the top row first, whatever the bitmap's own row order is.
  BITMAPINFO bi = delmo::controls::DibInfo(bm.bmWidth, -bm.bmHeight);
  std::vector<DWORD> raw(static_cast<size_t>(bm.bmWidth) * bm.bmHeight);
  HDC screen = GetDC(nullptr);
  const int rows = GetDIBits(screen, bitmap, 0, bm.bmHeight, raw.data(), &bi, DIB_RGB_COLORS);
  ReleaseDC(nullptr, screen);
  // Size and data are set only after a full read, so a partial one leaves the result empty.
  if (rows != bm.bmHeight) return out;
  out.width = bm.bmWidth;
  out.height = bm.bmHeight;
  out.data.reserve(raw.size());
  for (DWORD p : raw) out.data.push_back(delmo::controls::DibPixelToColor(p));
  return out;
}

bool SaveArtifact(const Pixels& pixels, const std::wstring& name) {
  wchar_t folder[MAX_PATH]{};
  if (pixels.empty() || !GetEnvironmentVariableW(L"DELMO_ARTIFACTS", folder, MAX_PATH)) return false;
  CreateDirectoryW(folder, nullptr);
  const std::wstring path = std::wstring(folder) + L"\\" + name + L".bmp";
  // BMP rows are padded to a multiple of 4 bytes: a width of 5 needs 15 bytes and gets 16.
  const int stride = (pixels.width * 3 + 3) & ~3;
  BITMAPFILEHEADER file{};
  BITMAPINFOHEADER info{};
  info.biSize = sizeof(info);
  info.biWidth = pixels.width;
  info.biHeight = -pixels.height;  // top-down rows
  info.biPlanes = 1;
  info.biBitCount = 24;
  info.biCompression = BI_RGB;
  info.biSizeImage = static_cast<DWORD>(stride * pixels.height);
  file.bfType = 0x4D42;  // "BM"
  // The pixels follow the two headers directly, at 14 + 40 = 54 bytes.
  file.bfOffBits = sizeof(file) + sizeof(info);
  file.bfSize = file.bfOffBits + info.biSizeImage;
  std::vector<BYTE> rows(info.biSizeImage, 0);
  for (int y = 0; y < pixels.height; ++y) {
    for (int x = 0; x < pixels.width; ++x) {
      const COLORREF c = pixels.at(x, y);
      BYTE* p = &rows[static_cast<size_t>(y) * stride + static_cast<size_t>(x) * 3];
      // A 24-bit BMP stores blue first, then green, then red.
      p[0] = GetBValue(c);
      p[1] = GetGValue(c);
      p[2] = GetRValue(c);
    }
  }
  HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const bool ok = WriteFile(h, &file, sizeof(file), &written, nullptr) &&
                  WriteFile(h, &info, sizeof(info), &written, nullptr) &&
                  WriteFile(h, rows.data(), info.biSizeImage, &written, nullptr);
  CloseHandle(h);
  return ok;
}

bool SaveArtifact(const Pixels& pixels, std::string_view name) {
  // Widens char by char without decoding, which is right for ASCII only.
  return SaveArtifact(pixels, std::wstring(name.begin(), name.end()));
}

}  // namespace delmo::testing
