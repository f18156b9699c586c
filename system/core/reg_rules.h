#pragma once

// The registry rule texts ("REG" resources 1 to 3) and the root-key name tables. Platform-free:
// the texts are parsed from memory, roots are the predefined key numbers, never handles.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace delmo::sys {

// The predefined root keys by their numbers; None is what an unknown hive name gives, and every
// registry call on it fails.
enum class RegRoot : std::uint32_t {
  None = 0,
  ClassesRoot = 0x80000000u,
  CurrentUser = 0x80000001u,
  LocalMachine = 0x80000002u,
  Users = 0x80000003u,
};

// "HKCR", "HKCU", "HKLM", "HKU"; case-sensitive, anything else gives None.
RegRoot RootKeyFromShortName(std::wstring_view name);
// The short names or "HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE",
// "HKEY_USERS"; case-sensitive.
RegRoot RootKeyFromName(std::wstring_view name);
// The long name, or "" for None.
std::wstring_view RootKeyName(RegRoot root);

// A path abbreviation of the rule texts ("SMWC", "CD", ...), compared case-sensitively; an
// unknown one (and "False") gives "".
std::wstring ExpandPathAbbrev(std::wstring_view abbreviation);
// "" for "False" in any case, else the field.
std::wstring FalseToEmpty(std::wstring_view field);
// A leading "WIN\" (any case) becomes windows_folder, keeping the rest from its "\" on.
std::wstring ExpandWinPrefix(std::wstring_view field, std::wstring_view windows_folder);

// The rule texts are ANSI (code page 1252): one character per byte.
std::wstring DecodeAnsi(std::string_view bytes);

// The rule lines of a text: what follows the "[Mulai Database]" line, split on CR, each line
// less the LF of its line break. Trailing NULs of the text are dropped first, so the last rule
// ends where its text does. A text without the marker has no lines.
std::vector<std::wstring> SplitRuleLines(std::string_view text);

struct StringDeleteRule {
  RegRoot root = RegRoot::None;
  std::wstring key_path;
  std::wstring value_name;
  std::wstring bad_value;
  std::wstring description;
};

struct StringResetRule {
  RegRoot root = RegRoot::None;
  std::wstring key_path;
  std::wstring value_name;
  std::wstring wanted;
};

struct DwordResetRule {
  RegRoot root = RegRoot::None;
  std::wstring key_path;
  std::wstring value_name;
  std::int32_t wanted = 0;
};

// One parsed text: the rules to check and the number of lines split (what the rule count grows
// by; the string-reset text's closing placeholder line is counted but never becomes a rule).
template <class Rule>
struct ParsedRules {
  std::vector<Rule> rules;
  std::int32_t lines = 0;
};

// REG 1: hive~abbreviation~extra path~value name~bad value~description.
ParsedRules<StringDeleteRule> ParseStringDeleteRules(std::string_view text,
                                                     std::wstring_view windows_folder);
// REG 2: hive~abbreviation~extra path~value name~wanted text; the last line is the placeholder.
ParsedRules<StringResetRule> ParseStringResetRules(std::string_view text,
                                                   std::wstring_view windows_folder);
// REG 3: hive~abbreviation~extra path~value name~wanted number.
ParsedRules<DwordResetRule> ParseDwordResetRules(std::string_view text);

// A wanted number: optional spaces and sign, decimal digits, within 32 bits; anything else is 0.
std::int32_t ParseRuleNumber(std::wstring_view field);

}  // namespace delmo::sys
