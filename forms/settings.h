#pragma once

#include <string>
#include <string_view>

namespace delmo::forms {

// Per-user settings under HKEY_CURRENT_USER\Software\DELMO Antivirus\<section>, kept as text.

// The stored text, or def when the section or key is missing or not text.
std::wstring GetSetting(std::wstring_view section, std::wstring_view key, std::wstring_view def = {});
// Stores the text, creating the section; false when the registry refuses.
bool SaveSetting(std::wstring_view section, std::wstring_view key, std::wstring_view value);

}  // namespace delmo::forms
