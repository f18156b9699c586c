#pragma once

// Registry values by their whole counted name. A value name may hold a NUL (written through
// the native API, as malware does to hide a value behind a harmless one); the Win32 calls take
// a name only up to its first NUL and would act on that other value. Such names go through
// ntdll's counted-name calls, every other name through the Win32 call as before.

#include <windows.h>

#include <string_view>

namespace delmo::sys {

// On an open key; true when the value was written.
bool SetValueByName(HKEY key, std::wstring_view name, DWORD type, const void* data, DWORD bytes);
// On an open key; true when the value was deleted.
bool DeleteValueByName(HKEY key, std::wstring_view name);
// On an open key; true only when the key is known to hold no value of this name (a value that
// cannot be read counts as there).
bool ValueKnownMissing(HKEY key, std::wstring_view name);

}  // namespace delmo::sys
