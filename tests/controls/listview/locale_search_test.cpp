// The list's case-insensitive Find under the user's locale: the search XP can do finds the
// place and length that the newer FindNLSString finds (Wine has it, so it is found at run time
// here and the fallback is called directly).
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <optional>
#include <ostream>
#include <string>

#include "controls/listview/locale_search.h"
#include "forms/system_function.h"

namespace delmo::controls {

std::ostream& operator<<(std::ostream& out, const TextMatch& m) {
  return out << "at " << m.at << ", " << m.length << " units";
}

namespace {

using FindNlsString = int(WINAPI*)(LCID, DWORD, LPCWSTR, int, LPCWSTR, int, LPINT);
constexpr DWORD kFindFromStart = 0x00400000;

std::optional<TextMatch> ByNewerCall(const std::wstring& hay, const std::wstring& needle) {
  static const auto newer = forms::SystemFunction<FindNlsString>(L"kernel32.dll", "FindNLSString");
  int length = 0;
  const int at = newer(LOCALE_USER_DEFAULT, kFindFromStart | NORM_IGNORECASE, hay.data(),
                       static_cast<int>(hay.size()), needle.data(), static_cast<int>(needle.size()), &length);
  if (at < 0) return std::nullopt;
  return TextMatch{static_cast<std::size_t>(at), static_cast<std::size_t>(length)};
}

// Units written as \x escapes, so that a failure shows which ones.
std::string Escaped(const std::wstring& text) {
  std::string out;
  for (const wchar_t unit : text) {
    char buf[8];
    std::snprintf(buf, sizeof buf, unit >= 0x20 && unit < 0x7F ? "%c" : "\\x%04X", static_cast<unsigned>(unit));
    out += buf;
  }
  return out;
}

TEST(LocaleSearch, TheXpSearchFindsWhatTheNewerCallFinds) {
  ASSERT_NE(forms::SystemFunction<FindNlsString>(L"kernel32.dll", "FindNLSString"), nullptr);
  struct Case {
    const wchar_t* hay;
    const wchar_t* needle;
    std::optional<TextMatch> found;
  };
  const std::optional<TextMatch> none;
  const Case cases[] = {
      {L"Trojan.Win32.Agent", L"troj", TextMatch{0, 4}},    // at the start
      {L"Trojan.Win32.Agent", L"WIN32", TextMatch{7, 5}},   // in the middle
      {L"Trojan.Win32.Agent", L"aGeNt", TextMatch{13, 5}},  // at the end
      {L"Trojan.Win32.Agent", L"Agents", none},             // runs past the end
      {L"Trojan.Win32.Agent", L"worm", none},               // not there
      {L"C:\\WINDOWS\\system32", L"System32", TextMatch{11, 8}},
      {L"\u00C9cole", L"\u00E9COLE", TextMatch{0, 5}},  // accented case
      {L"abc", L"abc", TextMatch{0, 3}},                // the whole text
      {L"ab", L"abc", none},                            // needle longer than the text
      {L"", L"a", none},
      // Windows of another length than the needle's.
      {L"Stra\u00DFe", L"Strasse", TextMatch{0, 6}},  // sharp s for "ss"
      {L"Strasse", L"STRA\u00DFE", TextMatch{0, 7}},
      {L"Stra\u00DFe", L"ss", TextMatch{4, 1}},
      {L"Stra\u00DFe", L"se", none},  // half a sharp s is no "s"
      {L"Stra\u00DFe strasse", L"strasse", TextMatch{0, 6}},  // the earliest place, not the same length
      {L"caf\u00E9", L"cafe\u0301", TextMatch{0, 4}},  // composed against decomposed
      {L"the cafe\u0301", L"CAF\u00C9", TextMatch{4, 5}},
      {L"caf\u00E9", L"cafe", none},  // the accent counts
      {L"\u00C6sop", L"aesop", TextMatch{0, 4}},  // ligature letters
      {L"Aesop", L"\u00E6sop", TextMatch{0, 5}},
      {L"\u00C6sop", L"esop", none},
      {L"\uFB03x", L"FFI", TextMatch{0, 1}},  // a three-letter ligature
      {L"soft\u00ADware.exe", L"software", TextMatch{0, 9}},  // a soft hyphen in the hay
      {L"software", L"soft\u00ADware", TextMatch{0, 8}},       // and in the needle
      {L"abc\u00AD", L"abc\u00AD", TextMatch{0, 3}},  // the shortest window
      {L"x\u00ADabc", L"abc", TextMatch{1, 4}},      // the earliest start, ignorable units included
      {L"e\u0301\u0301", L"\u00E9", TextMatch{0, 2}},
      {L"a\u00AD\u00AD\u00AD\u00AD\u00AD\u00ADb", L"AB", TextMatch{0, 8}},  // as wide as XP's search looks
      {L"co-op", L"coop", none},  // a hyphen is no soft hyphen
  };
  for (const Case& c : cases) {
    const std::wstring hay(c.hay), needle(c.needle);
    const std::string what = Escaped(hay) + " / " + Escaped(needle);
    EXPECT_EQ(ByNewerCall(hay, needle), c.found) << what;
    EXPECT_EQ(LocaleFindByCompare(hay, needle), c.found) << what;
    EXPECT_EQ(LocaleFind(hay, needle), c.found) << what;
  }
}

// Texts drawn from units that change a text's length without changing it for the compare
// (sharp s, ligatures, combining accents, soft hyphens, NUL) and their plain neighbours.
TEST(LocaleSearch, TheXpSearchAgreesOnMixedTexts) {
  ASSERT_NE(forms::SystemFunction<FindNlsString>(L"kernel32.dll", "FindNLSString"), nullptr);
  const std::wstring units(L"aAeEsSfix-\u00DF\u00C6\u00E6\u00E9\u0301\u00AD\uFB03\u0000", 18);
  std::uint32_t seed = 2718281;
  auto next = [&seed](std::uint32_t below) {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) % below;
  };
  auto text = [&](std::uint32_t longest) {
    std::wstring t(1 + next(longest), L' ');
    for (wchar_t& unit : t) unit = units[next(static_cast<std::uint32_t>(units.size()))];
    return t;
  };
  int found = 0;
  for (int i = 0; i < 20000; ++i) {
    const std::wstring hay = text(12), needle = text(3);
    const auto expected = ByNewerCall(hay, needle);
    found += expected.has_value();
    ASSERT_EQ(LocaleFindByCompare(hay, needle), expected) << Escaped(hay) << " / " << Escaped(needle);
  }
  EXPECT_GT(found, 2000);  // the sample finds often enough to mean something
}

TEST(LocaleSearch, EmptyNeedleAnswersAsTheNewerCall) {
  for (const std::wstring hay : {L"", L"abc"}) {
    EXPECT_EQ(LocaleFindByCompare(hay, L""), ByNewerCall(hay, L"")) << Escaped(hay);
    EXPECT_EQ(LocaleFind(hay, L""), ByNewerCall(hay, L"")) << Escaped(hay);
  }
}

}  // namespace
}  // namespace delmo::controls
