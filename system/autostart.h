#pragma once

// The program's autostart value: HKLM "SOFTWARE\Microsoft\Windows\CurrentVersion\Run", "DELMO".

#include <string>

namespace delmo::sys {

inline constexpr wchar_t kRunKey[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";
inline constexpr wchar_t kRunValue[] = L"DELMO";

// The running program's path in double quotes, as the Run value holds it.
std::wstring AutoStartCommand();
// Writes the quoted path (REG_SZ with its NUL). True when it was written.
bool EnableAutoStart();
// Empties the value rather than deleting it. True when it was written.
bool DisableAutoStart();

}  // namespace delmo::sys
