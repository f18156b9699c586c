#include "app/rtp/opened_folder.h"

#include <windows.h>

#include "engine/file_call_path.h"

namespace delmo::app::rtp {

namespace {

// The folder as the rows will show it: a full path as given (a name ending in a dot or a
// space is part of it), a relative text taken against the current folder.
std::wstring ShownFolder(const std::wstring& text) {
  if (engine::FileCallPath(text) != text) return text;  // Win32 would read another folder
  const DWORD need = GetFullPathNameW(text.c_str(), 0, nullptr, nullptr);
  if (need == 0) return {};
  std::wstring folder(need, L'\0');
  const DWORD got = GetFullPathNameW(text.c_str(), need, folder.data(), nullptr);
  if (got == 0 || got >= need) return {};
  folder.resize(got);
  return folder;
}

}  // namespace

std::optional<std::vector<std::wstring>> OpenedFolderFiles(const std::wstring& text) {
  if (text.find_first_not_of(L' ') == std::wstring::npos) return std::nullopt;
  std::wstring folder = ShownFolder(text);
  if (folder.empty()) return std::nullopt;
  const DWORD attributes = GetFileAttributesW(engine::FileCallPath(folder).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) return std::nullopt;
  if (folder.back() != L'\\') folder += L'\\';

  std::vector<std::wstring> files;
  WIN32_FIND_DATAW found;
  const HANDLE find = FindFirstFileExW(engine::FileCallPath(folder + L"*").c_str(), FindExInfoBasic, &found,
                                       FindExSearchNameMatch, nullptr, 0);
  if (find == INVALID_HANDLE_VALUE) return files;
  do {
    if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) files.push_back(folder + found.cFileName);
  } while (FindNextFileW(find, &found));
  FindClose(find);
  return files;
}

}  // namespace delmo::app::rtp
