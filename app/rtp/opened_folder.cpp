#include "app/rtp/opened_folder.h"

#include <windows.h>

namespace delmo::app::rtp {

std::optional<std::vector<std::wstring>> OpenedFolderFiles(const std::wstring& text) {
  if (text.find_first_not_of(L' ') == std::wstring::npos) return std::nullopt;
  const DWORD need = GetFullPathNameW(text.c_str(), 0, nullptr, nullptr);
  if (need == 0) return std::nullopt;
  std::wstring folder(need, L'\0');
  const DWORD got = GetFullPathNameW(text.c_str(), need, folder.data(), nullptr);
  if (got == 0 || got >= need) return std::nullopt;
  folder.resize(got);
  const DWORD attributes = GetFileAttributesW(folder.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) return std::nullopt;
  if (folder.back() != L'\\') folder += L'\\';

  std::vector<std::wstring> files;
  WIN32_FIND_DATAW found;
  const HANDLE find = FindFirstFileExW((folder + L"*").c_str(), FindExInfoBasic, &found,
                                       FindExSearchNameMatch, nullptr, 0);
  if (find == INVALID_HANDLE_VALUE) return files;
  do {
    if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) files.push_back(folder + found.cFileName);
  } while (FindNextFileW(find, &found));
  FindClose(find);
  return files;
}

}  // namespace delmo::app::rtp
