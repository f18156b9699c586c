/*
 * Checks the registry against three rule tables and, on request, lists policy values that are not
 * among the kept names. Each rule scan loads its text into a shared table, walks it through
 * CheckRules, reads the live value and hands a mismatch to Report, which counts it, adds the row
 * and tries the repair. Repairs go through Writer(), so they act on whichever writer is installed.
 * The policy scan uses neither helper and leaves the running total to its caller.
 */
#include "system/registry_scan.h"

#include <windows.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <utility>

#include "engine/file_helpers.h"
#include "engine/scan_state.h"
#include "forms/resources.h"
#include "system/reg_rows.h"
#include "system/regional_values.h"
#include "system/registry.h"
#include "system/text_case.h"

namespace delmo::sys {

RegRuleTables gRegRules;

namespace {

constexpr const wchar_t* kFixed = L"Fixed";
constexpr const wchar_t* kWaiting = L"Waiting";

struct PolicyKey {
  HKEY root;
  const wchar_t* path;
};

const std::array<PolicyKey, 4> kPolicyKeys{{
    {HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\Explorer"},
    {HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\System"},
    {HKEY_LOCAL_MACHINE, L"Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\Explorer"},
    {HKEY_LOCAL_MACHINE, L"Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\System"},
}};

// A policy value whose lower-cased name occurs anywhere in this text is kept.
constexpr std::wstring_view kKeptPolicyNames =
    L"undockwithoutlogon shutdownwithoutlogon dontdisplaylastusername";

// Knows just the two roots used in kPolicyKeys; any other gives an empty name, so a new root in
// that table needs a case here too.
std::wstring_view RootName(HKEY root) {
  if (root == HKEY_CURRENT_USER) return RootKeyName(RegRoot::CurrentUser);
  if (root == HKEY_LOCAL_MACHINE) return RootKeyName(RegRoot::LocalMachine);
  return {};
}

std::wstring DisplayPath(RegRoot root, const std::wstring& key, const std::wstring& value_name) {
  return std::wstring(RootKeyName(root)) + L"\\" + key + L"\\" + value_name;
}

// The string scans show a key's default value as "(Default)".
std::wstring StringDisplayPath(RegRoot root, const std::wstring& key, const std::wstring& value_name) {
  // Only the shown path changes: the rule keeps "" as its value name for the read, the repair and
  // the row's target.
  return DisplayPath(root, key, value_name.empty() ? L"(Default)" : value_name);
}

std::wstring SizeText(std::size_t characters) { return std::to_wstring(characters) + L" B"; }

// What one rule check found: the row to write, what FIX acts on and the repair to try.
struct Finding {
  const wchar_t* name;
  long icon;
  std::wstring path;
  std::wstring size;
  long repaired_icon;
  RegRowTarget target;
};

// The row is added as Waiting before the repair runs, so a repair that fails still leaves a
// correct row. Without fix, the repair is not called at all.
void Report(const Finding& finding, bool fix, auto&& repair) {
  CountRegistryFinding();
  const long row = AddRegRow(finding.name, finding.icon, finding.path, finding.size, kWaiting, finding.target);
  if (fix && repair()) MarkRegRowFixed(row, finding.repaired_icon);
}

// Runs check(rule) for each rule of the freshly loaded table, yielding before each. The rule is
// copied after the yield: a nested scan may reload the table meanwhile.
template <class Rule, class Check>
void CheckRules(std::int32_t count, const std::vector<Rule>& table, bool fix, Check check) {
  engine::LastAction = fix ? kFixed : kWaiting;
  for (std::int32_t i = 0; i < count; ++i) {
    engine::Surface().YieldPoint();
    // The table can shrink during the yield: with count 10 and a reload to 6 rules, the loop ends
    // at i = 6 instead of reading past the end.
    if (static_cast<std::size_t>(i) >= table.size()) break;
    const Rule rule = table[static_cast<std::size_t>(i)];
    check(rule);
  }
}

template <class Rule>
std::int32_t StoreRules(ParsedRules<Rule> parsed, std::vector<Rule>& table) {
  // Adds to the running total without resetting it, so loading the same text twice counts its
  // lines twice. The table, by contrast, is replaced.
  engine::gRegRuleCount += parsed.lines;
  table = std::move(parsed.rules);
  return static_cast<std::int32_t>(table.size());
}

}  // namespace

std::string LoadRuleText(int id) {
  const auto bytes = forms::LoadResData(id, L"REG");
  return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

std::int32_t LoadRegStringDelDb(std::string_view text) {
  return StoreRules(ParseStringDeleteRules(text, engine::WindowsFolder()), gRegRules.string_delete);
}

std::int32_t LoadRegStringSetDb(std::string_view text) {
  return StoreRules(ParseStringResetRules(text, engine::WindowsFolder()), gRegRules.string_reset);
}

std::int32_t LoadRegDwordSetDb(std::string_view text) {
  return StoreRules(ParseDwordResetRules(text), gRegRules.dword_reset);
}

void ScanRegStringDel(std::string_view text, engine::Caption& label, bool fix) {
  const auto count = LoadRegStringDelDb(text);
  CheckRules(count, gRegRules.string_delete, fix, [&](const StringDeleteRule& rule) {
    const HKEY root = RootHandle(rule.root);
    const auto current = GetRegString(root, rule.key_path, rule.value_name);
    const auto path = StringDisplayPath(rule.root, rule.key_path, rule.value_name);
    label.SetCaption(L"Registry -> " + path);
    if (!EqualsIgnoreCase(current, rule.bad_value)) return;
    // The target keeps the text found as its last field and has nothing to write; ScanRegStringSet
    // fills those two fields the other way round.
    Report({L"Virus Startup", 8, path + L" => (" + current + L")", SizeText(current.size()), 7,
            {rule.root, rule.key_path, rule.value_name, L"", current}},
           fix,
           [&] { return Writer().DeleteValue(root, rule.key_path, rule.value_name); });
  });
}

void ScanRegStringSet(std::string_view text, engine::Caption& label, bool fix) {
  const auto count = LoadRegStringSetDb(text);
  CheckRules(count, gRegRules.string_reset, fix, [&](const StringResetRule& rule) {
    const HKEY root = RootHandle(rule.root);
    // A missing value reads as "", so unless "" is among the kept texts it is reported with "()"
    // as its current text and size "0 B", and the repair creates it.
    const auto current = GetRegString(root, rule.key_path, rule.value_name);
    const auto path = StringDisplayPath(rule.root, rule.key_path, rule.value_name);
    label.SetCaption(L"Registry -> " + path);
    const std::vector<std::wstring> kept = KeptStrings(rule);
    if (std::ranges::any_of(kept, [&](const std::wstring& text) { return EqualsIgnoreCase(current, text); })) return;
    const std::wstring& wanted = kept.front();
    Report({L"Bad String Value", 8, path + L" => (" + current + L") >>> " + wanted,
            SizeText(current.size()), 9, {rule.root, rule.key_path, rule.value_name, wanted, L""}},
           fix, [&] { return Writer().SetString(root, rule.key_path, rule.value_name, wanted); });
  });
}

void ScanRegDwordSet(std::string_view text, engine::Caption& label, bool fix) {
  const auto count = LoadRegDwordSetDb(text);
  CheckRules(count, gRegRules.dword_reset, fix, [&](const DwordResetRule& rule) {
    const HKEY root = RootHandle(rule.root);
    // A missing or unreadable value reads as 0, so a rule that wants 0 is met without the value
    // being there, while one that wants 1 reports "(0) >>> 1".
    const auto current = GetRegDword(root, rule.key_path, rule.value_name);
    const auto path = DisplayPath(rule.root, rule.key_path, rule.value_name);
    label.SetCaption(L"Registry -> " + path);
    if (current == rule.wanted) return;
    const auto current_text = std::to_wstring(current);
    Report({L"Bad DWORD Value", 10,
            path + L" => (" + current_text + L") >>> " + std::to_wstring(rule.wanted),
            SizeText(current_text.size()), 11,
            {rule.root, rule.key_path, rule.value_name, std::to_wstring(rule.wanted), L""}},
           fix, [&] { return Writer().SetDword(root, rule.key_path, rule.value_name, rule.wanted); });
  });
}

std::int32_t ScanUselessPolicyValues(bool fix) {
  engine::LastAction = fix ? kFixed : kWaiting;
  std::int32_t found = 0;
  for (const auto& key : kPolicyKeys) {
    // The values are all read into a vector before the loop body runs, so deleting one here cannot
    // shift the enumeration and skip the next.
    for (const auto& value : EnumRegValues(key.root, key.path)) {
      // Names are lower-cased because the kept text is: "ShutdownWithoutLogon" is found in it and
      // skipped. The key's default value, with its empty name, is skipped too.
      if (value.name.empty() || kKeptPolicyNames.find(LowerCase(value.name)) != std::wstring_view::npos)
        continue;
      ++found;
      // Shows the sum without storing it: with 5 already counted, the second finding shows 7 while
      // gRegistryFound stays 5.
      ShowRegistryFound(engine::gRegistryFound + found);
      const long row = AddRegRow(L"Useless Reg Value", 7,
                                 std::wstring(RootName(key.root)) + L"\\" + key.path + L"\\" +
                                     ShownValueName(value.name),
                                 L"N/A", kWaiting, {RootKeyFromName(RootName(key.root)), key.path, value.name});
      // Only the status text changes, as the row was given icon 7 from the start.
      if (fix && Writer().DeleteValue(key.root, key.path, value.name))
        engine::Surface().lvReg().SetSubItemText(row, 3, kFixed);
    }
  }
  return found;
}

void ScanRegistry(engine::Caption& label, bool fix, bool useless) {
  // The texts are parsed straight from the program's resources: no file is written.
  ScanRegStringDel(LoadRuleText(kRegStringDelId), label, fix);
  ScanRegStringSet(LoadRuleText(kRegStringSetId), label, fix);
  ScanRegDwordSet(LoadRuleText(kRegDwordSetId), label, fix);
  // The findings join the total only here; adding them inside the scan as well would count each
  // one twice.
  if (useless) engine::gRegistryFound += ScanUselessPolicyValues(fix);
}

}  // namespace delmo::sys
