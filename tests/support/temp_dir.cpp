/*
 * Gives tests a scratch folder, reads and writes whole files as bytes, and deletes folder trees.
 * TempDir creates its folder in the constructor and passes it to RemoveTree in the destructor, so
 * handles into the folder should be closed before the object goes.
 */
#include "tests/support/temp_dir.h"

#include <windows.h>

#include <atomic>

namespace delmo::testing {

TempDir::TempDir() {
  // Shared by all objects of the process; with the process id it keeps names apart. A folder left
  // by an earlier process with the same id only costs another turn of the loop.
  static std::atomic<unsigned> serial{0};
  wchar_t base[MAX_PATH];
  GetTempPathW(MAX_PATH, base);
  for (;;) {
    path_ = std::wstring(base) + L"delmo-test-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
            std::to_wstring(serial++);
    if (CreateDirectoryW(path_.c_str(), nullptr)) break;
    if (GetLastError() != ERROR_ALREADY_EXISTS) break;
  }
}

TempDir::~TempDir() { RemoveTree(path_); }

std::wstring TempDir::operator/(const std::wstring& name) const { return path_ + L"\\" + name; }

bool WriteFileBytes(const std::wstring& path, const std::string& bytes) {
  HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                         nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  bool ok = WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
            written == bytes.size();
  CloseHandle(h);
  return ok;
}

std::string ReadFileBytes(const std::wstring& path) {
  // Full sharing lets a test read a file that the program still holds open for writing.
  HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return {};
  std::string bytes;
  char chunk[65536];
  DWORD got = 0;
  while (ReadFile(h, chunk, sizeof chunk, &got, nullptr) && got > 0) bytes.append(chunk, got);
  CloseHandle(h);
  return bytes;
}

std::wstring Verbatim(const std::wstring& path) { return L"\\\\?\\" + path; }

bool RemoveTree(const std::wstring& path) {
  // Through the "\\?\" form, so that deep folders and names Win32 would change (a trailing dot
  // or space, a device name) go as well.
  if (path.size() > 2 && path[1] == L':' && path[2] == L'\\') return RemoveTree(Verbatim(path));
  WIN32_FIND_DATAW fd;
  HANDLE find = FindFirstFileW((path + L"\\*").c_str(), &fd);
  if (find != INVALID_HANDLE_VALUE) {
    do {
      std::wstring name = fd.cFileName;
      if (name == L"." || name == L"..") continue;
      std::wstring child = path + L"\\" + name;
      // DeleteFileW refuses a read-only file, so the attributes are cleared first.
      SetFileAttributesW(child.c_str(), FILE_ATTRIBUTE_NORMAL);
      // Links are removed, never followed.
      if ((fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && !(fd.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
        RemoveTree(child);
      else if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        RemoveDirectoryW(child.c_str());
      else
        DeleteFileW(child.c_str());
    } while (FindNextFileW(find, &fd));
    // The search handle must be closed before the folder is removed, as an open one keeps the
    // folder in place.
    FindClose(find);
  }
  SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
  // A folder that was never there counts as gone too: the removal fails, but the attributes cannot
  // be read either.
  return RemoveDirectoryW(path.c_str()) || GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES;
}

}  // namespace delmo::testing
