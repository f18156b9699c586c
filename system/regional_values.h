#pragma once
// The regional values of HKCU\Control Panel\International that string rules hold (the clock's PM
// text, currency, long date, time separator). The rules carry US values: under another locale
// the locale's own value, as Windows gives it for that locale, is the one to keep.

#include <string>
#include <vector>

#include "system/core/reg_rules.h"

namespace delmo::sys {

// The texts a string rule keeps, the first being the one its fix writes: the rule's own text; for
// a regional value the user locale's own value instead, or beside it (second) under US English.
std::vector<std::wstring> KeptStrings(const StringResetRule& rule);

}  // namespace delmo::sys
