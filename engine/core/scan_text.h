#pragma once

// Byte-text rules shared by the scanners: file contents are bytes, upper-cased by one fixed
// cp1252 table, never sent through a code page.

#include <cstdint>
#include <string>
#include <string_view>

namespace delmo::engine {

// cp1252 upper case: a-z and E0-FE except F7 lose 0x20; 9A, 9C, 9E lose 0x10; FF becomes 9F.
char UpperAnsiByte(char c);
// The bytes without NULs, upper-cased (what the original's RemoveNulls + UCase gave).
std::string UpperNoNulls(std::string_view bytes);

// Attribute values of an item that malware hid (hidden alone or with read-only, system,
// directory or archive in these combinations); 38 (hidden, system, archive) is not one.
bool IsHiddenItemAttributes(std::uint32_t attributes);

// The walk's extension list, verbatim (with its repeats, ".DB" and "TML" standing for ".db"
// and ".html").
inline constexpr wchar_t kWalkExtensionList[] =
    L"SYS LNK VBE HTM HTT EXE DLL VBS VMX TML .DB COM SCR BAT INF TML CMD TXT PIF MSI SIS JAR "
    L"VMX HTM CPL VIR BMP HTML";

}  // namespace delmo::engine
