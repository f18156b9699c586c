/*
 * Tells whether a folder path passes through a link, and where a folder really lies once links are
 * followed. The first walks up the path text, the second asks the system about an opened handle,
 * where nothing returned means failure, not the absence of a link.
 */
#include "engine/link_folder.h"

#include "engine/file.h"
#include "engine/file_call_path.h"
#include "engine/file_helpers.h"
#include "forms/system_function.h"

namespace delmo::engine {
namespace {

// "\\?\C:\..." and "\\?\UNC\server\..." as the user writes them.
std::wstring WithoutLongPrefix(const std::wstring& path) {
  // Tested first, as the shorter prefix matches too and would leave "UNC\server\...".
  if (path.rfind(L"\\\\?\\UNC\\", 0) == 0) return L"\\\\" + path.substr(8);
  if (path.rfind(L"\\\\?\\", 0) == 0) return path.substr(4);
  return path;
}

}  // namespace

std::optional<std::wstring> LinkAtOrAbove(const std::wstring& folder) {
  // Nearest link wins; the walk ends at a drive or a trailing backslash, so "C:\a\" itself is
  // never checked.
  for (std::optional<std::wstring> at = folder; at && !at->empty() && at->back() != L':' && at->back() != L'\\';
       at = GetParentFolder(*at)) {
    if (IsLinkAt(*at)) return at;
  }
  return std::nullopt;
}

std::optional<std::wstring> ReachedFolder(const std::wstring& folder) {
  using FinalPath = DWORD(WINAPI*)(HANDLE, LPWSTR, DWORD, DWORD);
  static const auto finalPath = forms::SystemFunction<FinalPath>(L"kernel32.dll", "GetFinalPathNameByHandleW");
  if (!finalPath) return std::nullopt;
  const FileHandle opened(CreateFileW(FileCallPath(folder).c_str(), FILE_READ_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!opened) return std::nullopt;
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = finalPath(opened.get(), path.data(), static_cast<DWORD>(path.size()), 0);
    if (length == 0) return std::nullopt;
    // A 300-character path returns 301 for the 260 buffer, then 300 on the second pass, which
    // fits.
    if (length < path.size()) {
      path.resize(length);
      return WithoutLongPrefix(path);
    }
    path.resize(length);  // the size needed, its terminating null included
  }
}

}  // namespace delmo::engine
