/*
 * Compares the code page and locale that Windows reports with the table entry picked by
 * DELMO_LOCALE, so that a test program can tell when it runs under another locale.
 */
#include "tests/support/run_locale.h"

#include <windows.h>

#include <cstdlib>
#include <string_view>

namespace delmo::testing {

std::string RunLocaleMismatch() {
  static const struct {
    std::string_view name;  // the Unix locale's language and country, "" for US English
    UINT code_page;
    LCID lcid;
  } kKnown[] = {{"", 1252, 0x0409}, {"de_DE", 1252, 0x0407}, {"tr_TR", 1254, 0x041F}, {"ja_JP", 932, 0x0411}};
  const char* set = std::getenv("DELMO_LOCALE");
  const std::string_view locale = set ? set : "";
  // Drops the encoding: "de_DE.UTF-8" gives "de_DE". Without a dot, find returns npos and substr
  // keeps the whole name.
  const std::string_view name = locale.substr(0, locale.find('.'));
  const std::string got = " gives code page " + std::to_string(GetACP()) + ", locale " +
                          std::to_string(GetUserDefaultLCID());
  for (const auto& known : kKnown) {
    if (name != known.name) continue;
    if (GetACP() == known.code_page && GetUserDefaultLCID() == known.lcid) return {};
    return "locale \"" + std::string(locale) + "\"" + got;
  }
  return "unknown locale \"" + std::string(locale) + "\"" + got;
}

}  // namespace delmo::testing
