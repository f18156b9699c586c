#pragma once

// The thin layer over the registry that the scans, the fixer and the options dialog use.
// Key paths are relative to the root, without a leading "\"; a value name of "" is the key's
// default value. Writes and deletes take the whole counted name, a NUL in it included. Readers
// open keys with the platform's default rights, writers create every missing level. A root of
// nullptr fails without a call.

#include <windows.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "system/core/reg_row_target.h"
#include "system/core/reg_rules.h"

namespace delmo::sys {

// The predefined handle of a root; nullptr for RegRoot::None.
HKEY RootHandle(RegRoot root);
// HKEY_LOCAL_MACHINE in the 64-bit view (KEY_WOW64_64KEY), which a 32-bit program on 64-bit
// Windows does not see otherwise. A root for this layer's calls only (DeleteRegKey refuses it),
// not a handle of Windows.
HKEY LocalMachine64();
// The root of what a registry row keeps for FIX, in the view the scan found it in.
HKEY RootHandle(const RegRowTarget& target);

// A REG_SZ value's text with every NUL removed; "" for any other type, a missing key or value,
// or a failed read.
std::wstring GetRegString(HKEY root, std::wstring_view key, std::wstring_view name);
// Stores the text as REG_SZ with its terminating NUL. True when the value was written.
bool SetRegString(HKEY root, std::wstring_view key, std::wstring_view name, std::wstring_view text);
// A REG_DWORD value, or the number a 4-byte REG_BINARY value holds; 0 for any other type or
// size, a missing value or a failed read.
std::int32_t GetRegDword(HKEY root, std::wstring_view key, std::wstring_view name);
// True when the value was written.
bool SetRegDword(HKEY root, std::wstring_view key, std::wstring_view name, std::int32_t value);
// Deletes a key that has no subkeys. True when it was deleted.
bool DeleteRegKey(HKEY root, std::wstring_view key);
// True when the value was deleted.
bool DeleteRegValue(HKEY root, std::wstring_view key, std::wstring_view name);
// False only when the key or the value is known to be missing; a key or value that cannot be
// read counts as there.
bool RegValueExists(HKEY root, std::wstring_view key, std::wstring_view name);
// The key opens for reading.
bool RegKeyExists(HKEY root, std::wstring_view key);

// One value of a key as the start-up and useless-value scans see it: a string (REG_SZ,
// REG_EXPAND_SZ, REG_MULTI_SZ) less its terminating NUL, when it has one; any other type read as
// UTF-16 text less its last character.
struct RegValueText {
  std::wstring name;
  std::wstring data;
};
// Every value of the key, in the registry's order; empty when the key cannot be opened.
std::vector<RegValueText> EnumRegValues(HKEY root, std::wstring_view key);

// The repairs the scans make go through this, so a test can make the registry refuse them.
class RegistryWriter {
 public:
  virtual ~RegistryWriter() = default;
  virtual bool SetString(HKEY root, std::wstring_view key, std::wstring_view name,
                         std::wstring_view text) = 0;
  virtual bool SetDword(HKEY root, std::wstring_view key, std::wstring_view name,
                        std::int32_t value) = 0;
  virtual bool DeleteValue(HKEY root, std::wstring_view key, std::wstring_view name) = 0;
};
// The writer in use: the registry itself unless a test installed another.
RegistryWriter& Writer();
// Installs a writer (nullptr goes back to the registry); returns the previous one.
RegistryWriter* SetWriter(RegistryWriter* writer);

}  // namespace delmo::sys
