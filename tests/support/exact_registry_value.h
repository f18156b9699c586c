#pragma once

#include <windows.h>

#include <string>

namespace delmo::testing {

// Stores a value's bytes exactly as given, through NtSetValueKey, creating the key: a string
// without its terminating NUL, an odd byte count. (RegSetValueExW under Wine adds the NUL to a
// string that lacks one when one follows it in memory.) `view` is 0 or a KEY_WOW64_* flag.
bool PutExactValue(HKEY root, const std::wstring& key, const std::wstring& name, DWORD type,
                   const std::string& bytes, REGSAM view = 0);

}  // namespace delmo::testing
