/*
 * Works out which texts count as right for a string rule. The rule is first matched against four
 * values of one key under the current user; a match asks Windows for the user locale's own text. A
 * rule that does not match, or a locale text that cannot be had, falls back to the rule's own
 * text, so the result is never empty.
 */
#include "system/regional_values.h"

#include <windows.h>

#include <optional>

#include "system/text_case.h"

namespace delmo::sys {
namespace {

std::optional<LCTYPE> RegionalValueType(const StringResetRule& rule) {
  static const struct {
    const wchar_t* name;
    LCTYPE type;
  } kValues[] = {{L"s2359", LOCALE_S2359}, {L"sCurrency", LOCALE_SCURRENCY},
                 {L"sLongDate", LOCALE_SLONGDATE}, {L"sTime", LOCALE_STIME}};
  if (rule.root != RegRoot::CurrentUser || !EqualsIgnoreCase(rule.key_path, L"Control Panel\\International")) {
    return std::nullopt;
  }
  for (const auto& value : kValues) {
    if (EqualsIgnoreCase(rule.value_name, value.name)) return value.type;
  }
  return std::nullopt;
}

// The user locale's own value, whatever the user chose instead; "" when Windows gives none.
std::wstring LocaleOwnValue(LCTYPE type) {
  wchar_t text[128];
  const int length = GetLocaleInfoW(LOCALE_USER_DEFAULT, type | LOCALE_NOUSEROVERRIDE, text, 128);
  // The length counts the terminating NUL: ":" comes back as 2 and yields one character, while 0
  // (failure) and 1 (empty text) both yield "".
  return length > 1 ? std::wstring(text, static_cast<std::size_t>(length - 1)) : std::wstring();
}

}  // namespace

std::vector<std::wstring> KeptStrings(const StringResetRule& rule) {
  const auto type = RegionalValueType(rule);
  if (!type) return {rule.wanted};
  std::wstring own = LocaleOwnValue(*type);
  if (own.empty()) return {rule.wanted};
  if (LANGIDFROMLCID(GetUserDefaultLCID()) == MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US)) {
    return {rule.wanted, std::move(own)};
  }
  return {std::move(own)};
}

}  // namespace delmo::sys
