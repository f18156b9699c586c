#pragma once

// The registry rule scans: three rule texts ("REG" resources 1 to 3) checked against the live
// registry, each finding a row of lvReg, repaired at once when asked; and the scan for unknown
// values under the policy keys, which the scan driver leaves off.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scan_surface.h"
#include "system/core/reg_rules.h"

namespace delmo::sys {

// The rule tables of the latest load of each text.
struct RegRuleTables {
  std::vector<StringDeleteRule> string_delete;
  std::vector<StringResetRule> string_reset;
  std::vector<DwordResetRule> dword_reset;
};
extern RegRuleTables gRegRules;

// Resource ids of the three texts, type "REG".
inline constexpr int kRegStringDelId = 1;
inline constexpr int kRegStringSetId = 2;
inline constexpr int kRegDwordSetId = 3;

// The bytes of a "REG" resource of the running program; "" when it is missing.
std::string LoadRuleText(int id);

// Each loader parses a text into gRegRules, adds the lines it split to gRegRuleCount and
// returns the number of rules to check.
std::int32_t LoadRegStringDelDb(std::string_view text);
std::int32_t LoadRegStringSetDb(std::string_view text);
std::int32_t LoadRegDwordSetDb(std::string_view text);

// Each scan loads its text, then checks every rule in order, yielding once per rule and
// showing "Registry -> " & path on the label. With fix, a finding is repaired at once; its row
// reads "Fixed" with the repaired icon only when the repair worked, else "Waiting".
void ScanRegStringDel(std::string_view text, engine::Caption& label, bool fix);
void ScanRegStringSet(std::string_view text, engine::Caption& label, bool fix);
void ScanRegDwordSet(std::string_view text, engine::Caption& label, bool fix);

// "Useless Reg Value" rows for every named value under the two policy keys of HKCU and HKLM
// but the three kept ones; deleted with fix. Returns the number found (gRegistryFound is left
// to the caller). Neither yields nor touches the status label.
std::int32_t ScanUselessPolicyValues(bool fix);

// The three rule scans on the built-in texts, in order; then, with useless, the useless-value
// scan, whose findings are added to gRegistryFound.
void ScanRegistry(engine::Caption& label, bool fix, bool useless);

}  // namespace delmo::sys
