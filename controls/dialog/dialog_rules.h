#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace delmo::controls {

// Filters: the host separates parts with "|", the dialog wants NUL.
// "Text|*.txt" -> "Text\0*.txt\0"; one NUL is appended unless the text already ends in one;
// an empty filter stays empty (the dialog then gets no filter at all).
std::wstring StoreFileFilter(std::wstring_view host);
// Bars into NULs, nothing appended (the custom filter).
std::wstring BarsToNuls(std::wstring_view host);
// NULs back into bars ("Text\0*.txt\0" -> "Text|*.txt|").
std::wstring NulsToBars(std::wstring_view stored);

// The chosen paths in a file dialog's result buffer. file_offset is the dialog's nFileOffset:
// when the character before it is a NUL the buffer holds a folder and then names, each ended by
// NUL, the list ended by a second NUL; otherwise it holds one path. An empty buffer gives none.
std::vector<std::wstring> SplitOpenResult(std::wstring_view buffer, unsigned file_offset);

// Paths joined by "|", as the host reads a multiple choice.
std::wstring JoinPaths(const std::vector<std::wstring>& paths);

}  // namespace delmo::controls
