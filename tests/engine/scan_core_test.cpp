// Byte-level rules of the scanners: upper case, hidden attributes, shortcut, infector tail,
// script windows and heuristics, icon image and hash, healing splits.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/arrs_rules.h"
#include "engine/core/heal_split.h"
#include "engine/core/icon_hash.h"
#include "engine/core/infector_tail.h"
#include "engine/core/scan_text.h"
#include "engine/core/script_heuristics.h"
#include "engine/core/shortcut_match.h"
#include "tests/support/utf16_bytes.h"

namespace delmo::engine {
namespace {

using namespace std::string_literals;
using delmo::testing::Utf16Bytes;

TEST(ScanText, UpperCaseIsTheFixedCp1252Table) {
  // Accented letters mostly drop by 0x20 (0xE0 to 0xC0), but 0x9A, 0x9C and 0x9E drop by 0x10 and
  // 0xFF goes to 0x9F. The division sign 0xF7 sits among the letters and has to stay as it is.
  const struct { unsigned char in, out; } cases[] = {
      {'a', 'A'}, {'z', 'Z'}, {'A', 'A'}, {'{', '{'}, {'0', '0'}, {0xE0, 0xC0}, {0xEA, 0xCA},
      {0xFE, 0xDE}, {0xF7, 0xF7}, {0xFF, 0x9F}, {0x9A, 0x8A}, {0x9C, 0x8C}, {0x9E, 0x8E},
      {0x9D, 0x9D}, {0xB5, 0xB5}, {0xC0, 0xC0}, {0x00, 0x00}};
  for (const auto& c : cases) {
    // char may be signed, so the result goes back to unsigned char before the comparison;
    // otherwise 0xC0 could compare as a negative number.
    EXPECT_EQ(static_cast<unsigned char>(UpperAnsiByte(static_cast<char>(c.in))), c.out) << int(c.in);
  }
  // The s suffix keeps the embedded NULs, where a plain C string would end after the first letter.
  EXPECT_EQ(UpperNoNulls("v\0b\0s\0"s), "VBS");
}

TEST(ScanText, HiddenItemSetHoldsExactlyTheDocumentedValues) {
  for (std::uint32_t v = 0; v < 4096; ++v) {
    // This is a list of exact values, not a test of the hidden bit: 7 and 38 contain bit 2 as well
    // and are still refused.
    const bool expected = v == 2 || v == 3 || v == 6 || v == 18 || v == 19 || v == 22 ||
                          v == 34 || v == 35 || v == 50;
    EXPECT_EQ(IsHiddenItemAttributes(v), expected) << v;
  }
}

// The explicit length keeps the three NULs; without it the header would be just "L".
const std::string kHeader("L\0\0\0", 4);

TEST(ShortcutMatch, FlagsTheFakeRecycleFolderAndScripts) {
  // The literals are split after \xEA and \xCA because a hex escape takes in every hex digit that
  // follows, and the next letter, c, is one.
  const struct {
    std::string bytes;
    bool flagged;
  } cases[] = {
      {kHeader + "..C:\\r\xEA" "cycl\xEA" "r\\x.exe", true},   // lower-case ê upper-cases to Ê
      {kHeader + "..C:\\R\xCA" "CYCL\xCA" "R\\x.exe", true},
      {kHeader + "..C:\\RECYCLER\\x.exe", false},             // a plain E is not the fake folder
      {kHeader + "..C:\\r\xEA" "cycl\xEA" "r", false},        // no "\" after the name
      {kHeader + Utf16Bytes("wscript //E:vbscript x"), true},     // UTF-16 text matches once NULs go
      {kHeader + "cmd.exe /c start", false},
      {std::string("M\0\0\0", 4) + "vbscript", false},         // not a shell link
      {std::string("L\0", 2), false},
      {"", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsMaliciousShortcut(c.bytes), c.flagged) << c.bytes;
  }
}

TEST(ShortcutMatch, ChunkEdgesDoNotHideAPattern) {
  // The UTF-16 pattern is 16 bytes long and starts at offset 104. Chunks shorter than 16 bytes
  // must split it, and chunks of one to three bytes split the header too, so the matcher has to
  // carry its state from one Feed to the next.
  const std::string data = kHeader + std::string(100, 'x') + Utf16Bytes("VBSCRIPT") + "tail";
  for (size_t chunk = 1; chunk <= 20; ++chunk) {
    ShortcutMatcher matcher;
    for (size_t at = 0; at < data.size(); at += chunk) matcher.Feed(std::string_view(data).substr(at, chunk));
    EXPECT_TRUE(matcher.Malicious()) << chunk;
  }
  // A first byte that contradicts the header settles the answer, so a caller can stop reading
  // there.
  ShortcutMatcher not_a_link;
  not_a_link.Feed("X");
  EXPECT_TRUE(not_a_link.Decided());
  EXPECT_FALSE(not_a_link.Malicious());
}

// Built without a length, so a zero byte added to either pattern would cut it short; the size
// assertions in the test below catch that.
const std::string kPattern1(
    "\xB5\xED\xA7\xB6\xFD\x14\xDA\xFF\xD7\xD0\xFE\xFF\xFF\xB7\x68\xFE\xFF\xFF\xFF\xFF\xFF\xEF"
    "\xA1\xF9\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\x1E");
const std::string kPattern2("\x45\x49\x35\x10\x9C\x82\xDE\x18\x04\x0F\xF9\x12\x57\xE7\x91\xCF\x08");

TEST(InfectorTail, PatternCountsFromTheTailsSecondByte) {
  ASSERT_EQ(kPattern1.size(), 37u);
  ASSERT_EQ(kPattern2.size(), 17u);
  // Filler without a match. Adding a pattern makes the input longer than kInfectorTailSize, and a
  // match at its very end still counts.
  std::string tail(kInfectorTailSize, 'x');
  EXPECT_FALSE(TailHasInfectorPattern(tail));
  EXPECT_FALSE(TailHasInfectorPattern(kPattern1 + tail));   // at the very first byte
  EXPECT_TRUE(TailHasInfectorPattern("x" + kPattern1));      // at the second
  EXPECT_FALSE(TailHasInfectorPattern(kPattern2 + "x"));
  EXPECT_TRUE(TailHasInfectorPattern(tail + kPattern2));
  EXPECT_FALSE(TailHasInfectorPattern(tail + kPattern2.substr(0, 16)));
  EXPECT_FALSE(TailHasInfectorPattern(""));
}

TEST(InfectorTail, WindowEndsOneByteBeforeTheEnd) {
  EXPECT_EQ(kInfectorMinSize, 40'971);
  // The offset works out as size - 40,001: 40,971 gives 970, and a 40,000-byte window then ends at
  // 40,970. The 3,000,000,000 case needs 64-bit arithmetic.
  for (std::int64_t size : {40'971LL, 100'000LL, 3'000'000'000LL}) {
    EXPECT_EQ(InfectorTailOffset(size) + kInfectorTailSize, size - 1) << size;
  }
  EXPECT_EQ(InfectorTailOffset(40'971), 970);
}

TEST(ScriptHeuristics, ReadWholeBelow9001BytesElseHeadAndTail) {
  const struct {
    std::int64_t size;
    ByteRange head, tail;
  } cases[] = {{0, {0, 0}, {0, 0}},
               {9'000, {0, 9'000}, {0, 0}},
               {9'001, {0, 4'500}, {4'500, 4'500}},
               {50'000, {0, 4'500}, {45'499, 4'500}}};
  for (const auto& c : cases) {
    const ScriptWindows w = ScriptWindowsFor(c.size);
    EXPECT_EQ(w.head.offset, c.head.offset) << c.size;
    EXPECT_EQ(w.head.count, c.head.count) << c.size;
    EXPECT_EQ(w.tail.offset, c.tail.offset) << c.size;
    EXPECT_EQ(w.tail.count, c.tail.count) << c.size;
  }
}

TEST(ScriptHeuristics, DigitMajorityNeedsAKeywordAndStrictlyMoreDigits) {
  const std::string keyword = "WSCRIPT";  // 7 other characters
  const struct {
    std::string text;
    bool heavy;
  } cases[] = {
      {keyword + "1234567", false},             // equal counts
      {keyword + "12345678", true},             // one more digit
      {"EXECUTE" + std::string(8, '9'), true},
      {std::string(100, '1') + "ECHO", false},  // no keyword
      {"wscript" + std::string(100, '1'), false},  // the text is upper-cased before this
  };
  // nullptr means no yield callback, so the callee has to check before calling it.
  for (const auto& c : cases) EXPECT_EQ(ScriptIsDigitHeavy(c.text, nullptr), c.heavy) << c.text;
  EXPECT_TRUE(ScriptNamesAutorun("SET X=\"AUTORUN.INF\""));
  EXPECT_FALSE(ScriptNamesAutorun("AUTORUN.IN"));

  int yields = 0;
  // The text has 7 + 12,288 = 12,295 characters: three full blocks of 4,096 and a rest of 7 that
  // brings no further yield. The keyword is there so that the text qualifies for digit counting.
  ScriptIsDigitHeavy(keyword + std::string(3 * 4'096, '1'), [&] { ++yields; });
  EXPECT_EQ(yields, 3);
}

// The file is a 54-byte header plus 16 x 16 x 3 = 768 pixel bytes, 822 in all, stored
// little-endian as 36 03. Rows are 48 bytes, already a multiple of four, so they need no padding.
TEST(IconHash, BlankWhiteImageHashesAsItsBitmapFile) {
  std::array<std::uint8_t, kIconPixelBytes> white;
  white.fill(0xFF);
  const auto file = IconBitmapFile(white);
  const std::string_view bytes(reinterpret_cast<const char*>(file.data()), file.size());
  EXPECT_EQ(bytes.substr(0, 2), "BM");
  EXPECT_EQ(bytes.substr(2, 4), std::string_view("\x36\x03\0\0", 4));   // 822
  EXPECT_EQ(bytes.substr(10, 4), std::string_view("\x36\0\0\0", 4));   // pixels at 54
  EXPECT_EQ(bytes.substr(14, 16), std::string_view("\x28\0\0\0\x10\0\0\0\x10\0\0\0\x01\0\x18\0", 16));
  EXPECT_EQ(bytes.substr(34, 4), std::string_view("\0\x03\0\0", 4));   // 768
  // The white pixels give 768 x 255 x 255 = 49,939,200 and the header bytes after the first add
  // 14,468. The sum 49,953,668 is 2FA3B84 in hex, so a change to any header value changes the
  // hash.
  EXPECT_EQ(FileSquareSumHex(bytes), "2FA3B84");
}

TEST(IconHash, SquareSumSkipsTheFirstByte) {
  EXPECT_EQ(FileSquareSumHex("\xFF"), "0");
  EXPECT_EQ(FileSquareSumHex(""), "0");
  // FF is skipped, and 2 x 2 + 3 x 3 = 13 is D in hex.
  EXPECT_EQ(FileSquareSumHex("\xFF\x02\x03"), "D");
}

TEST(IconHash, TableLookup) {
  const struct {
    std::string hash;
    int index;
  } cases[] = {{"26BAE22", 0}, {"4D2EED", 2}, {"", -1}, {"2527B4A", 10}, {"2658E0D", 13},
               {"21548BA", 26}, {"2fa3b84", -1}, {"2FA3B84", -1}, {"26BAE2", -1}};
  for (const auto& c : cases) EXPECT_EQ(FindIconHash(c.hash), c.index) << c.hash;
  // Has to come after the loop, which expects this same hash to be absent. The new entry follows
  // index 26, and the clear below keeps it from reaching later tests in the same process.
  EXPECT_EQ(AddIconHashForTest("2FA3B84"), 27);
  EXPECT_EQ(FindIconHash("2FA3B84"), 27);
  ClearIconHashesForTest();
  EXPECT_EQ(FindIconHash("2FA3B84"), -1);
}

const std::string kOle2("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);

// The marks are an upper-case MZ, the OLE2 signature and the text Word.Document.8; the false cases
// each lack at least one of them.
TEST(HealSplit, DropperNeedsAllThreeMarks) {
  const std::string doc = kOle2 + "....Word.Document.8....";
  const struct {
    std::string bytes;
    bool dropper;
  } cases[] = {{"MZ code " + doc, true},
               {doc, false},                                   // a plain document
               {"MZ code " + kOle2 + "no marker", false},
               {"MZ code Word.Document.8", false},
               {"mz code " + doc, false},
               {"", false}};
  for (const auto& c : cases) EXPECT_EQ(IsInfectedDocumentBytes(c.bytes), c.dropper);
  // The document runs from the first OLE2 signature to the end of the input, so a second signature
  // stays inside it. With no signature the result is empty.
  EXPECT_EQ(DropperDocument("MZ code " + doc + kOle2 + "x"), doc + kOle2 + "x");
  EXPECT_FALSE(DropperDocument("MZ code").has_value());
}

// A separator is five bars directly before MZ. The bars are dropped, the MZ stays with its piece,
// and whatever precedes the first separator is discarded. With six bars, the last five form the
// separator and the extra one falls into the discarded part.
TEST(HealSplit, PiecesStartAtTheSeparatorsMz) {
  const struct {
    std::string bytes;
    std::vector<std::string> pieces;
  } cases[] = {
      {"MZinfector|||||MZA-body|||||MZB-body", {"MZA-body", "MZB-body"}},
      {"MZinfector only", {}},
      {"|||||MZ", {"MZ"}},
      {"x|||||MZ|||||MZy", {"MZ", "MZy"}},
      {"x||||||MZa||||MZb", {"MZa||||MZb"}},  // four bars are no separator
      {"", {}},
  };
  for (const auto& c : cases) {
    const auto pieces = SplitInfectorPieces(c.bytes);
    EXPECT_EQ(std::vector<std::string>(pieces.begin(), pieces.end()), c.pieces) << c.bytes;
  }
}

// Root shortcut text needs at least 11 characters. The two refused codes are those that
// FileChecksum gives for a single zero byte and for an empty or missing file, so learning one
// would flag unrelated files. A zero second half alone does not rule a code out.
TEST(ArrsRules, ShortTextsAndUnlearnableCodes) {
  EXPECT_FALSE(UsableRootShortcutText("0123456789"));
  EXPECT_TRUE(UsableRootShortcutText("0123456789A"));
  EXPECT_FALSE(IsLearnableCode("0*****0*****"));
  EXPECT_FALSE(IsLearnableCode("00000000000"));
  EXPECT_TRUE(IsLearnableCode("11998*0*****"));
  EXPECT_TRUE(RootTextNamesFile("[AUTORUN]\r\nOPEN=FOO\\SETUP.EXE", "FOO\\SETUP.EXE"));
  EXPECT_FALSE(RootTextNamesFile("OPEN=FOO\\SETUP.EX", "FOO\\SETUP.EXE"));
}

}  // namespace
}  // namespace delmo::engine
