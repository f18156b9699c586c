#pragma once
// The path that file calls are given for a path as listed (a folder joined with the names a
// listing returned). Rows, captions and stored paths keep the listed form the user knows.

#include <string>

namespace delmo::engine {

// The path itself where Win32 reads it as the same file; its "\\?\" form where Win32 would
// read another one (a name ending in a dot or a space loses it, a device name such as "con" or
// "nul.txt" names the device) or where it is longer than the plain form may be. Paths that
// are not listed ones (relative, "/" or "." and ".." elements, already "\\?\" or "\\.\") are
// returned unchanged: Win32 must still read them its own way.
std::wstring FileCallPath(const std::wstring& path);

// A listed path whose plain form Win32 reads as another file or device (what FileCallPath
// turns into the "\\?\" form for that reason, not for its length). For calls that read paths
// their own way whatever form they get.
bool PlainFormNamesAnotherFile(const std::wstring& path);

}  // namespace delmo::engine
