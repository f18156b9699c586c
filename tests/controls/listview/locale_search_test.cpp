// The list's case-insensitive Find under the user's locale: the search XP can do gives what
// the newer FindNLSString gives (Wine has it, so it is found at run time here).
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "controls/listview/locale_search.h"
#include "forms/system_function.h"

namespace delmo::controls {
namespace {

using FindNlsString = int(WINAPI*)(LCID, DWORD, LPCWSTR, int, LPCWSTR, int, LPINT);
constexpr DWORD kFindFromStart = 0x00400000;

TEST(LocaleSearch, TheXpSearchFindsWhatTheNewerCallFinds) {
  const auto newer = forms::SystemFunction<FindNlsString>(L"kernel32.dll", "FindNLSString");
  ASSERT_NE(newer, nullptr);
  struct Case {
    const wchar_t* hay;
    const wchar_t* needle;
    bool found;
  };
  const Case cases[] = {
      {L"Trojan.Win32.Agent", L"troj", true},    // at the start
      {L"Trojan.Win32.Agent", L"WIN32", true},   // in the middle
      {L"Trojan.Win32.Agent", L"aGeNt", true},   // at the end
      {L"Trojan.Win32.Agent", L"Agents", false},  // runs past the end
      {L"Trojan.Win32.Agent", L"worm", false},   // not there
      {L"C:\\WINDOWS\\system32", L"System32", true},
      {L"\u00C9cole", L"\u00E9COLE", true},      // accented case
      {L"abc", L"abc", true},                    // the whole text
      {L"ab", L"abc", false},                    // needle longer than the text
      {L"", L"a", false},
  };
  for (const Case& c : cases) {
    const std::wstring hay(c.hay), needle(c.needle);
    const bool by_newer = newer(LOCALE_USER_DEFAULT, kFindFromStart | NORM_IGNORECASE, hay.data(),
                                static_cast<int>(hay.size()), needle.data(),
                                static_cast<int>(needle.size()), nullptr) >= 0;
    EXPECT_EQ(by_newer, c.found) << hay << L" / " << needle;
    EXPECT_EQ(LocaleContainsByCompare(hay, needle), c.found) << hay << L" / " << needle;
    EXPECT_EQ(LocaleContains(hay, needle), c.found) << hay << L" / " << needle;
  }
}

TEST(LocaleSearch, EmptyNeedleAnswersAsTheNewerCall) {
  const auto newer = forms::SystemFunction<FindNlsString>(L"kernel32.dll", "FindNLSString");
  ASSERT_NE(newer, nullptr);
  for (const std::wstring hay : {L"", L"abc"}) {
    const bool by_newer =
        newer(LOCALE_USER_DEFAULT, kFindFromStart | NORM_IGNORECASE, hay.data(), static_cast<int>(hay.size()),
              L"", 0, nullptr) >= 0;
    EXPECT_EQ(LocaleContainsByCompare(hay, L""), by_newer) << hay;
    EXPECT_EQ(LocaleContains(hay, L""), by_newer) << hay;
  }
}

}  // namespace
}  // namespace delmo::controls
