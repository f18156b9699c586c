// The calls that stand in for ones Windows XP lacks give the newer calls' results (Wine has
// both, so the newer ones are found at run time here).
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "forms/clock.h"
#include "forms/ordinal_text.h"
#include "forms/system_function.h"
#include "tests/support/slowness.h"

namespace delmo::forms {
namespace {

using CompareOrdinal = int(WINAPI*)(LPCWCH, int, LPCWCH, int, BOOL);
using TickCount64 = ULONGLONG(WINAPI*)();

int Sign(int v) { return (v > 0) - (v < 0); }

TEST(OrdinalText, CompareIgnoringCaseAsTheSystemDoes) {
  const auto newer = SystemFunction<CompareOrdinal>(L"kernel32.dll", "CompareStringOrdinal");
  ASSERT_NE(newer, nullptr);
  struct Case {
    const wchar_t* a;
    const wchar_t* b;
  };
  const Case cases[] = {
      {L"Explorer.EXE", L"explorer.exe"},  // ASCII
      {L"abc", L"abd"},
      {L"[", L"a"},  // between the cases in code order: 'A' < '[' < 'a'
      {L"_", L"B"},
      {L"\u00C9t\u00E9", L"\u00E9T\u00C9"},  // accented Latin
      {L"\u00E0", L"\u00C1"},
      {L"\u00FF", L"\u0178"},  // y diaeresis, whose capital lies far away
      {L"I", L"\u0131"},  // Turkish dotless i
      {L"i", L"\u0130"},  // Turkish dotted capital I
      {L"\u0130", L"\u0131"},
      {L"\u03A3\u03BF\u03C6\u03AF\u03B1", L"\u03C3\u039F\u03A6\u0386\u0391"},  // Greek
      {L"\u03C2", L"\u03A3"},  // final sigma
      {L"stra\u00DFe", L"STRASSE"},  // sharp s is no "SS"
      {L"\u00DF", L"\u1E9E"},
      {L"\U00010428", L"\U00010400"},  // Deseret: a case pair beyond 16 bits, cased by no unit
      {L"x\U00010428", L"X\U00010428"},
      {L"\U00010428", L"\uFF21"},  // surrogates sort below the last BMP block by unit
      {L"", L""},
      {L"", L"a"},
      {L"abc", L"ABCD"},  // different lengths
      {L"abcd", L"ABC"},
      {L"ABC\u00E9", L"abc"},
  };
  for (const Case& c : cases) {
    const std::wstring a(c.a), b(c.b);
    const int expected = newer(a.data(), static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()), TRUE);
    ASSERT_NE(expected, 0);
    EXPECT_EQ(Sign(CompareOrdinalIgnoreCase(a, b)), expected - CSTR_EQUAL) << a << L" / " << b;
    EXPECT_EQ(EqualsOrdinalIgnoreCase(a, b), expected == CSTR_EQUAL) << a << L" / " << b;
  }
}

TEST(Clock, MillisecondsMoveWithTheTickCount) {
  const auto ticks = SystemFunction<TickCount64>(L"kernel32.dll", "GetTickCount64");
  ASSERT_NE(ticks, nullptr);
  const std::uint64_t start = Milliseconds();
  const ULONGLONG tick_start = ticks();
  std::uint64_t last = start;
  // At least 200 ms by the tick count, bounded at 10 s of trying (scaled).
  while (ticks() - tick_start < 200 && Milliseconds() - start < delmo::testing::Patience(10'000)) {
    const std::uint64_t now = Milliseconds();
    ASSERT_GE(now, last);  // never goes back
    last = now;
    Sleep(1);
  }
  const std::int64_t by_ticks = static_cast<std::int64_t>(ticks() - tick_start);
  const std::int64_t by_clock = static_cast<std::int64_t>(Milliseconds() - start);
  ASSERT_GE(by_ticks, 200);
  // The tick count moves in steps of up to ~18 ms; the two reads are not simultaneous.
  EXPECT_NEAR(by_clock, by_ticks, 40);
}

}  // namespace
}  // namespace delmo::forms
