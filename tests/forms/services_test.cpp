// Number formats, twips, settings, resources and speech.
#include <gtest/gtest.h>
#include <windows.h>
#include <shlwapi.h>
#include <objbase.h>

#include <cstdint>

#include "forms/beep.h"
#include "forms/format.h"
#include "forms/resources.h"
#include "forms/settings.h"
#include "forms/speaker.h"
#include "tests/support/registry_redirect.h"
#include "tests/support/slowness.h"
#include "forms/clock.h"

namespace delmo::forms {
namespace {

// Checks the small services against exact results: grouped number text, twip and pixel conversion,
// registry settings, embedded resources and the speaker. The tests share no fixture. What a test
// changes for the whole process it also takes back: the settings test works under a registry
// redirect that lives as long as its scope, and the speech test pairs its COM calls and unsets its
// own speaker before that object dies.
TEST(Format, GroupedByThreesLikeHashCommaHash) {
  struct Case {
    std::int64_t value;
    const wchar_t* text;
  } cases[] = {
      {0, L""},
      {7, L"7"},
      {999, L"999"},
      {1000, L"1,000"},
      {1234, L"1,234"},
      {123456, L"123,456"},
      {1234567, L"1,234,567"},
      {-7, L"-7"},
      {-1234, L"-1,234"},
      {-1234567, L"-1,234,567"},
      {INT64_MAX, L"9,223,372,036,854,775,807"},
      {INT64_MIN, L"-9,223,372,036,854,775,808"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatGrouped(c.value, L","), c.text) << c.value;
  EXPECT_EQ(FormatGrouped(1234567, L"."), L"1.234.567");
}

TEST(Format, UsesTheUsersThousandSeparator) {
  wchar_t sep[8] = {};
  // The returned count includes the terminator, so a result above 1 means the user's separator is
  // not empty.
  ASSERT_GT(GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_STHOUSAND, sep, 8), 1);
  EXPECT_EQ(FormatGrouped(1234567), std::wstring(L"1") + sep + L"234" + sep + L"567");
  EXPECT_EQ(FormatGrouped(0), L"");
}

TEST(Format, TwipsAndPixelsAt96Dpi) {
  HDC dc = GetDC(nullptr);
  int dpi = GetDeviceCaps(dc, LOGPIXELSX);
  ReleaseDC(nullptr, dc);
  // The table below holds at 96 DPI only: 1440 twips to the inch / 96 pixels = 15 twips per pixel.
  if (dpi != 96) GTEST_SKIP() << "screen is " << dpi << " DPI";
  // The small values pin down rounding to the nearest pixel: 7 / 15 = 0.47 gives 0, while 8 / 15 =
  // 0.53 gives 1.
  struct Case {
    int twips, pixels;
  } cases[] = {{0, 0}, {15, 1}, {1440, 96}, {10500, 700}, {9120, 608}, {7, 0}, {8, 1}, {-15, -1}};
  for (const Case& c : cases) {
    EXPECT_EQ(TwipsToPixelsX(c.twips), c.pixels) << c.twips;
    EXPECT_EQ(TwipsToPixelsY(c.twips), c.pixels) << c.twips;
  }
  EXPECT_EQ(PixelsToTwipsX(700), 10500);
  EXPECT_EQ(PixelsToTwipsY(608), 9120);
}

TEST(Settings, RoundTripAndMissingValues) {
  // Must stand before the first SaveSetting and outlive the raw registry calls further down, which
  // name HKEY_CURRENT_USER too.
  delmo::testing::RegistryRedirect hkcu(HKEY_CURRENT_USER);
  ASSERT_TRUE(hkcu.ok());
  EXPECT_EQ(GetSetting(L"Options", L"Skin", L"CLASSIC"), L"CLASSIC") << "no section yet";
  ASSERT_TRUE(SaveSetting(L"Options", L"Skin", L"LIME"));
  ASSERT_TRUE(SaveSetting(L"Options", L"Empty", L""));
  EXPECT_EQ(GetSetting(L"Options", L"Skin", L"CLASSIC"), L"LIME");
  EXPECT_EQ(GetSetting(L"Options", L"Empty", L"x"), L"") << "an empty text is a value";
  EXPECT_EQ(GetSetting(L"Options", L"Other", L"d"), L"d") << "no such key";
  EXPECT_EQ(GetSetting(L"Elsewhere", L"Skin"), L"");

  // Stored where the program's settings live, as text with its terminator.
  HKEY key;
  // Reads the value back through the registry API, so an error shared by SaveSetting and
  // GetSetting cannot hide.
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\DELMO Antivirus\\Options", 0, KEY_READ, &key),
            ERROR_SUCCESS);
  DWORD type = 0, bytes = 0;
  // With no data buffer the call reports only the type and the size.
  EXPECT_EQ(RegQueryValueExW(key, L"Skin", nullptr, &type, nullptr, &bytes), ERROR_SUCCESS);
  RegCloseKey(key);
  EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
  // "LIME" is 4 characters and the terminator makes 5, so 10 bytes with Windows' 2-byte wchar_t.
  EXPECT_EQ(bytes, 5 * sizeof(wchar_t));

  // A value of another type is not text: the default stands.
  DWORD number = 3;
  ASSERT_EQ(SHSetValueW(HKEY_CURRENT_USER, L"Software\\DELMO Antivirus\\Options", L"Count", REG_DWORD,
                        &number, sizeof(number)),
            ERROR_SUCCESS);
  EXPECT_EQ(GetSetting(L"Options", L"Count", L"none"), L"none");
}

TEST(Resources, EmbeddedDataByIdOrNameAndNothingForMissing) {
  auto by_id = LoadResData(1, L"REG");
  EXPECT_FALSE(by_id.empty());
  // "#1" is the Win32 way to write the integer id 1 as a name, so both calls must find the same
  // bytes.
  EXPECT_EQ(LoadResData(L"#1", L"REG"), by_id);
  EXPECT_TRUE(LoadResData(999, L"REG").empty());
  EXPECT_TRUE(LoadResData(1, L"NOSUCHTYPE").empty());
  EXPECT_TRUE(LoadResData(L"NOSUCHNAME", L"CUSTOM").empty());
  EXPECT_TRUE(LoadResData(L"", L"CUSTOM").empty());
  EXPECT_TRUE(LoadResData(0, L"CUSTOM").empty());
  EXPECT_TRUE(LoadResData(-5, L"CUSTOM").empty());
  EXPECT_EQ(LoadPicture(L"NO-SUCH-BITMAP"), nullptr);
  EXPECT_EQ(LoadPicture(L""), nullptr);
}

TEST(Speech, TheSystemVoiceIsSilentWhenItCannotSpeak) {
  ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
  std::uint64_t start = forms::Milliseconds();
  // Whether a voice exists depends on the machine, so only the time the call takes is checked, not
  // any sound.
  speaker().Speak(L"Scan Finished,");
  EXPECT_LT(forms::Milliseconds() - start, delmo::testing::Patience(10000));
  CoUninitialize();

  struct Recorder : Speaker {
    std::vector<std::wstring> said;
    void Speak(std::wstring_view text) override { said.emplace_back(text); }
  } recorder;
  SetSpeaker(&recorder);
  speaker().Speak(L"Welcome Delmo Antivirus.");
  // The recorder is a local object, so it must be unset before the test returns, or later speech
  // would go through a dangling pointer.
  SetSpeaker(nullptr);
  EXPECT_EQ(recorder.said, std::vector<std::wstring>{L"Welcome Delmo Antivirus."});
  Beep();
}

}  // namespace
}  // namespace delmo::forms
