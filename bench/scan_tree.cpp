/*
 * Builds, reads and deletes the file tree that the scan benchmarks measure against. MakeTree
 * writes contents computed purely from folder and file numbers, so each run gets the same bytes,
 * and returns the paths in creation order. Floor takes such a list and does the bare open, read
 * and close for each path. RemoveTree works from the directory itself, not from that list.
 */
#include "bench/scan_tree.h"

#include <windows.h>

namespace delmo::bench {

namespace {

std::string Contents(int folder, int file) {
  static const char* const kinds[] = {"MZ", "<html>", "Set x = WScript.CreateObject(1)\r\n", "text "};
  const int kind = file % 4;
  // Folder 1, file 1 gives 64 + 131 + 977 = 1,172 bytes.
  const size_t size = 64 + static_cast<size_t>((folder * 131 + file * 977) % 12'000);
  std::string bytes = kinds[kind];
  bytes.reserve(size);
  for (size_t i = bytes.size(); i < size; ++i) bytes.push_back(static_cast<char>((i * 31 + folder * 7 + file) & 0x7F));
  return bytes;
}

const wchar_t* Extension(int file) {
  static const wchar_t* const ext[] = {L".exe", L".htm", L".vbs", L".txt"};
  return ext[file % 4];
}

}  // namespace

std::vector<std::wstring> MakeTree(const std::wstring& root) {
  std::vector<std::wstring> files;
  CreateDirectoryW(root.c_str(), nullptr);
  for (int f = 0; f < kFolders; ++f) {
    // Integer division puts 25 folders under each parent: folder 60 becomes d2\s60.
    const std::wstring folder = root + L"\\d" + std::to_wstring(f / 25) + L"\\s" + std::to_wstring(f);
    // Repeated for each of the 25 folders; once the parent exists the call just fails and changes
    // nothing.
    CreateDirectoryW((root + L"\\d" + std::to_wstring(f / 25)).c_str(), nullptr);
    CreateDirectoryW(folder.c_str(), nullptr);
    for (int i = 0; i < kFilesPerFolder; ++i) {
      const std::wstring path = folder + L"\\f" + std::to_wstring(i) + Extension(i);
      const std::string bytes = Contents(f, i);
      HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
      DWORD written = 0;
      WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
      CloseHandle(h);
      files.push_back(path);
    }
  }
  return files;
}

void RemoveTree(const std::wstring& folder) {
  WIN32_FIND_DATAW entry;
  HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &entry);
  if (find != INVALID_HANDLE_VALUE) {
    do {
      const std::wstring name = entry.cFileName;
      // Following these two entries would recurse into the same folder or climb out of it.
      if (name == L"." || name == L"..") continue;
      const std::wstring full = folder + L"\\" + name;
      if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) RemoveTree(full); else DeleteFileW(full.c_str());
    } while (FindNextFileW(find, &entry));
    FindClose(find);
  }
  RemoveDirectoryW(folder.c_str());
}

void Floor(const std::vector<std::wstring>& files) {
  char window[410];
  for (const std::wstring& path : files) {
    HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) continue;
    LARGE_INTEGER size{};
    GetFileSizeEx(h, &size);
    // Larger files are read from offset 3,999, smaller ones from the start, so a 5,000-byte file
    // includes the cost of a seek.
    if (size.QuadPart > 4'400) {
      LARGE_INTEGER at{};
      at.QuadPart = 3'999;
      SetFilePointerEx(h, at, nullptr, FILE_BEGIN);
    }
    DWORD read = 0;
    ReadFile(h, window, sizeof window, &read, nullptr);
    CloseHandle(h);
  }
}


}  // namespace delmo::bench
