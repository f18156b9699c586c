/*
 * Converts between the host's bar-separated text and the NUL-separated lists of the file dialog,
 * and turns a dialog's result buffer into full paths.
 */
#include "controls/dialog/dialog_rules.h"

#include <algorithm>

namespace delmo::controls {

std::wstring BarsToNuls(std::wstring_view host) {
  std::wstring out(host);
  std::replace(out.begin(), out.end(), L'|', L'\0');
  return out;
}

std::wstring StoreFileFilter(std::wstring_view host) {
  std::wstring out = BarsToNuls(host);
  // One NUL is enough here, because the string's own terminator supplies the second that ends a
  // filter list.
  if (!out.empty() && out.back() != L'\0') out.push_back(L'\0');
  return out;
}

std::wstring NulsToBars(std::wstring_view stored) {
  std::wstring out(stored);
  std::replace(out.begin(), out.end(), L'\0', L'|');
  return out;
}

std::vector<std::wstring> SplitOpenResult(std::wstring_view buffer, unsigned file_offset) {
  std::vector<std::wstring> paths;
  const std::wstring_view first = buffer.substr(0, buffer.find(L'\0'));
  if (first.empty()) return paths;
  // For "C:\Docs", NUL, "a.txt" the offset is 8 and character 7 is the NUL, so names follow a
  // folder. In a single path a backslash stands there instead.
  const bool folder_and_names = file_offset > 0 && file_offset <= buffer.size() && buffer[file_offset - 1] == L'\0';
  if (!folder_and_names) {
    paths.emplace_back(first);
    return paths;
  }
  std::wstring folder(first);
  // A drive root such as "C:\" already ends in a backslash.
  if (folder.back() != L'\\') folder.push_back(L'\\');
  for (size_t pos = file_offset; pos < buffer.size() && buffer[pos] != L'\0';) {
    size_t end = buffer.find(L'\0', pos);
    if (end == std::wstring_view::npos) end = buffer.size();
    paths.push_back(folder + std::wstring(buffer.substr(pos, end - pos)));
    pos = end + 1;
  }
  return paths;
}

std::wstring JoinPaths(const std::vector<std::wstring>& paths) {
  std::wstring out;
  for (size_t i = 0; i < paths.size(); ++i) {
    if (i) out.push_back(L'|');
    out += paths[i];
  }
  return out;
}

}  // namespace delmo::controls
