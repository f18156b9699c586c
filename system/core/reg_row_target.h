#pragma once

// What FIX of a registry row acts on, kept with the row (as its key in the result list) so that
// nothing is read back from the texts the row shows: the exact root, key and value name the
// scan found, what the rule wants written, and the program a start-up value names.
// Platform-free.

#include <optional>
#include <string>
#include <string_view>

#include "system/core/reg_rules.h"

namespace delmo::sys {

struct RegRowTarget {
  RegRoot root = RegRoot::None;
  std::wstring key_path;
  std::wstring value_name;  // counted: may hold a NUL; "" is the key's default value
  std::wstring wanted;      // the text a string rule writes, or a DWORD rule's number in decimal
  std::wstring program;     // the data a "Virus Startup" row shows in its brackets
  bool view64 = false;      // found in HKLM's 64-bit view by the 32-bit program on 64-bit Windows
  bool operator==(const RegRowTarget&) const = default;
};

// Every field stored whole: each as its length in decimal, ":" and its characters.
std::wstring EncodeRegRowTarget(const RegRowTarget& target);
// Nothing for a key that is not a whole encoded target (a row no scan made).
std::optional<RegRowTarget> DecodeRegRowTarget(std::wstring_view key);

// A value name as a row shows it: every NUL as "<NUL>", which the list would otherwise end the
// text at.
std::wstring ShownValueName(std::wstring_view name);

}  // namespace delmo::sys
