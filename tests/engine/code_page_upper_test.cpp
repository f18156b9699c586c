// Upper-casing in a given ANSI code page, single- and double-byte, and the removable-drive
// heuristic's match of a path against its root text through it.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/code_page_upper.h"
#include "engine/core/arrs_rules.h"
#include "engine/core/scan_text.h"

namespace delmo::engine {
namespace {

using namespace std::string_literals;

TEST(CodePageUpper, WesternCodePageIsTheFixedTable) {
  const CodePageUpper upper(1252);
  for (int b = 1; b < 256; ++b) {
    const std::string byte(1, static_cast<char>(b));
    EXPECT_EQ(upper.UpperNoNulls(byte), std::string(1, UpperAnsiByte(byte[0]))) << b;
  }
  EXPECT_EQ(upper.UpperNoNulls("v\0b\0s\0"s), "VBS");
}

TEST(CodePageUpper, EachCharacterAsItsCodePageHoldsIt) {
  const struct {
    unsigned code_page;
    std::string text, upper;
  } cases[] = {
      {1252, "fotos \xE4rger\\\xFC" "bung.exe", "FOTOS \xC4RGER\\\xDC" "BUNG.EXE"},
      // ş becomes Ş; i becomes I while ı and İ stay, as the file system has them.
      {1254, "belgeler \xFEubat\\\xFD\xFE\xFDk i\xDDzmir.exe", "BELGELER \xDEUBAT\\\xFD\xDE\xFDK I\xDDZMIR.EXE"},
      {1251, "\xF2\xE5\xF1\xF2.exe", "\xD2\xC5\xD1\xD2.EXE"},
      // Shift-JIS: trail bytes that read as letters are not letters ("テスト" stays itself) ...
      {932, "\x93\xFA\x96{\x8C\xEA\\\x83" "e\x83X\x83g.exe", "\x93\xFA\x96{\x8C\xEA\\\x83" "e\x83X\x83g.EXE"},
      // ... while its double-byte Cyrillic and full-width Latin letters have an upper case.
      {932, "\x84\x84\x84u\x84\x83\x84\x84", "\x84S\x84" "E\x84R\x84S"},
      {932, "\x82\x86\x82\x8F\x82\x8F", "\x82" "e\x82n\x82n"},
      {932, "ab\x83", "AB\x83"},  // a lead byte at the end stays
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CodePageUpper(c.code_page).UpperNoNulls(c.text), c.upper) << c.code_page << " " << c.text;
  }
}

// The path is upper-cased in the same code page as the root text: a name the code page holds is
// found in any case; a name it cannot hold is no match.
TEST(CodePageUpper, RootTextNamesAPathThroughTheCodePage) {
  const struct {
    unsigned code_page;
    std::string autorun;
    const wchar_t* path;
    bool named;
  } cases[] = {
      {1252, "open=Fotos \xC4rger\\\xDC" "bung.exe", L"FOTOS \u00E4RGER\\\u00FC" L"bung.EXE", true},
      {1252, "open=Belgeler \xDEubat.exe", L"Belgeler \u015Eubat.exe", false},
      {1254, "open=Belgeler \xDEubat\\\xFD\xFE\xFDk \xDDzmir.exe", L"belgeler \u015Fubat\\\u0131\u015F\u0131k \u0130zmir.exe", true},
      {1254, "open=Fotos \xC4rger\\\xDC" "bung.exe", L"fotos \u00E4rger\\\u00FC" L"bung.exe", true},
      {1254, "open=isik.exe", L"\u0131\u015F\u0131k.exe", false},  // ı is not i
      {932, "open=\x93\xFA\x96{\x8C\xEA\\\x83" "e\x83X\x83g.exe", L"\u65E5\u672C\u8A9E\\\u30C6\u30B9\u30C8.EXE", true},
      {932, "open=\x84\x84\x84u\x84\x83\x84\x84.exe", L"\u0422\u0415\u0421\u0422.exe", true},
      {932, "open=\x83" "E\x83X\x83g.exe", L"\u30C6\u30B9\u30C8.exe", false},  // テ is not ウ
      {932, "open=Fotos \xC4rger.exe", L"Fotos \u00C4rger.exe", false},
  };
  for (const auto& c : cases) {
    const CodePageUpper upper(c.code_page);
    const std::optional<std::string> rest = upper.Encode(c.path);
    const bool named = rest && RootTextNamesFile(upper.UpperNoNulls(c.autorun), *rest);
    EXPECT_EQ(named, c.named) << c.code_page << " " << c.autorun;
  }
  EXPECT_EQ(CodePageUpper(932).Encode(L""), std::optional<std::string>(""));
  EXPECT_EQ(CodePageUpper(1252).Encode(L"\u015E"), std::nullopt);
}

}  // namespace
}  // namespace delmo::engine
