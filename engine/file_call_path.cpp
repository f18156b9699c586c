#include "engine/file_call_path.h"

#include <windows.h>

#include <string_view>

namespace delmo::engine {
namespace {

// The longest path every call takes in the plain form: CreateDirectoryW keeps room for an 8.3
// name below MAX_PATH.
constexpr std::size_t kLongestPlainPath = MAX_PATH - 13;

bool IsDriveLetter(wchar_t c) { return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z'); }

// Every element a name a listing can return: none empty (bar a closing "\"), "." or "..", and
// no "/" anywhere.
bool ElementsAreNames(std::wstring_view elements) {
  if (elements.find(L'/') != std::wstring_view::npos) return false;
  if (!elements.empty() && elements.back() == L'\\') elements.remove_suffix(1);
  if (elements.empty()) return true;
  for (std::size_t start = 0;;) {
    const std::size_t end = elements.find(L'\\', start);
    const std::wstring_view element = elements.substr(start, end == std::wstring_view::npos ? end : end - start);
    if (element.empty() || element == L"." || element == L"..") return false;
    if (end == std::wstring_view::npos) return true;
    start = end + 1;
  }
}

// The plain form as Win32 reads it.
std::wstring FullPathName(const std::wstring& path) {
  DWORD size = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
  while (size != 0) {
    std::wstring full(size, L'\0');
    const DWORD length = GetFullPathNameW(path.c_str(), size, full.data(), nullptr);
    if (length < size) {
      full.resize(length);
      return full;
    }
    size = length;  // grown meanwhile: the size needed
  }
  return {};
}

bool IsUncPath(const std::wstring& path) {
  return path.size() > 2 && path[0] == L'\\' && path[1] == L'\\' && path[2] != L'?' && path[2] != L'.';
}

// "X:\..." or "\\server\share\..." made of names alone: a path a listing gives.
bool IsListedPath(const std::wstring& path) {
  const bool unc = IsUncPath(path);
  const bool drive = path.size() >= 3 && IsDriveLetter(path[0]) && path[1] == L':' && path[2] == L'\\';
  return (unc || drive) && ElementsAreNames(std::wstring_view(path).substr(unc ? 2 : 3));
}

}  // namespace

bool PlainFormNamesAnotherFile(const std::wstring& path) {
  return IsListedPath(path) && FullPathName(path) != path;
}

std::wstring FileCallPath(const std::wstring& path) {
  if (!IsListedPath(path)) return path;
  if (path.size() <= kLongestPlainPath && FullPathName(path) == path) return path;
  return IsUncPath(path) ? L"\\\\?\\UNC\\" + path.substr(2) : L"\\\\?\\" + path;
}

}  // namespace delmo::engine
