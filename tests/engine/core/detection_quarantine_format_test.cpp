/*
 * Checks the quarantine file format from both ends, building files and reading them back. A file
 * is a UTF-16 header (tag, path, size and detection name, with '|' between the fields), a
 * separator of six single bytes, and then the content, XORed and encoded as a container. Expected
 * bytes are put together by hand through Utf16, so a mistake shared by writer and reader still
 * shows up. Other tests hand the readers damaged, shortened or oversized files, and two cover the
 * choice of a file name and the marker texts. The tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

#include "engine/core/he3.h"
#include "engine/core/quarantine_format.h"
#include "tests/engine/core/detection_bytes.h"

namespace delmo::engine {
namespace {

using testing::Bytes;
using testing::ToBytes;

// Writes each code unit low byte first, so U+0100 becomes 00 01. No byte order mark and no
// terminator are added, which lets results be joined and their sizes be used as file offsets.
Bytes Utf16(std::u16string_view text) {
  Bytes b;
  for (char16_t c : text) b.insert(b.end(), {static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(c >> 8)});
  return b;
}

TEST(QuarantineFormat, LayoutByteForByte) {
  const Bytes content = ToBytes("ab");
  const auto file = BuildQuarantineFile(u"C:\\x\\v.exe", u"Virus.Heuristic", content);
  ASSERT_TRUE(file);
  // The size field holds the content's length before encoding, 2 for "ab", not the container's
  // length.
  Bytes expected = Utf16(u"DELMOC:\\x\\v.exe|2|Virus.Heuristic|");
  // The separator is pushed byte by byte because it is single-byte text in a file whose header is
  // UTF-16. Passing it through Utf16 would make it 12 bytes instead of 6.
  for (char c : std::string_view("*****|")) expected.push_back(static_cast<std::uint8_t>(c));
  // The XOR comes before the encoding: 0x61 and 0x62 become 0xFF and 0xFC, and EncodeByte then
  // turns these into the container in place.
  Bytes body = {'a' ^ 0x9E, 'b' ^ 0x9E};
  ASSERT_TRUE(EncodeByte(body));
  expected.insert(expected.end(), body.begin(), body.end());
  EXPECT_EQ(*file, expected);
}

TEST(QuarantineFormat, EmptyFileHasNoContainer) {
  const auto file = BuildQuarantineFile(u"C:\\e", u"N", {});
  ASSERT_TRUE(file);
  Bytes expected = Utf16(u"DELMOC:\\e|0|N|");
  for (char c : std::string_view("*****|")) expected.push_back(static_cast<std::uint8_t>(c));
  EXPECT_EQ(*file, expected);
  // An empty content must come back as a present but empty value. A refusal holds no value and
  // would not compare equal to Bytes{}.
  EXPECT_EQ(RestoreQuarantineContent(*file), Bytes{});
}

TEST(QuarantineFormat, RoundTrips) {
  std::mt19937 rng(99);
  Bytes random(65'536);
  for (auto& b : random) b = static_cast<std::uint8_t>(rng());
  Bytes all256(256);
  for (int i = 0; i < 256; ++i) all256[i] = static_cast<std::uint8_t>(i);
  // `stored` says which container is expected: one that keeps the bytes as they are, or a coded
  // one.
  const struct { const char* what; Bytes content; bool stored; } cases[] = {
      {"1 byte", {0x00}, true},
      {"50 equal bytes", Bytes(50, 'Z'), true},
      {"150 equal bytes: the XOR makes two values", Bytes(150, 'Z'), false},
      {"64 KiB random", random, false},
      {"all 256 values", all256, false},
  };
  for (const auto& c : cases) {
    const auto file = BuildQuarantineFile(u"C:\\\u0100\\f.bin", u"Name", c.content);
    ASSERT_TRUE(file) << c.what;
    // Offset of the separator's first byte. Every size digit takes two bytes, so the 1-byte case
    // gives 32 + 2 + 12 = 46.
    const std::size_t separator = Utf16(u"DELMOC:\\\u0100\\f.bin|").size() + 2 * (std::to_string(c.content.size()).size()) +
                                  Utf16(u"|Name|").size();
    // Skips the 6 separator bytes and the container's first two, landing on its third byte, which
    // tells the kinds apart: '0' for stored, '3' for coded.
    EXPECT_EQ((*file)[separator + 6 + 2], c.stored ? '0' : '3') << c.what;
    EXPECT_EQ(RestoreQuarantineContent(*file), c.content) << c.what;
  }
}

TEST(QuarantineFormat, RefusedContents) {
  // 5 + 480 + 3 + 15 + 1 = 504 characters make a header of 1,008 bytes, too long even before the
  // separator.
  EXPECT_FALSE(BuildQuarantineFile(std::u16string(480, u'p'), u"Virus.Heuristic", ToBytes("x")));
  // The longest path that fits with these fields: 5 + 487 + 5 = 497 characters are 994 bytes, and
  // the 6 separator bytes end exactly at 1,000. One more character ends them at 1,002, and the
  // build is refused.
  const std::u16string path497 = std::u16string(497 - 10, u'p');  // "DELMO" + path + "|1|N|"
  EXPECT_TRUE(BuildQuarantineFile(path497, u"N", ToBytes("x")));
  EXPECT_FALSE(BuildQuarantineFile(path497 + u"p", u"N", ToBytes("x")));
}

TEST(QuarantineFormat, DamagedFilesAreRefused) {
  const Bytes good = *BuildQuarantineFile(u"C:\\v.exe", u"N", ToBytes("hello world, hello"));
  // Offset of the container's first byte, behind the header and the 6 separator bytes. The cases
  // below cut and change the good file relative to it.
  const std::size_t body = Utf16(u"DELMOC:\\v.exe|18|N|").size() + 6;
  auto changed = [&](std::size_t at, std::uint8_t value) {
    Bytes b = good;
    b[at] = value;
    return b;
  };
  // "**" "*|" as UTF-16 characters U+2A2A and U+7C2A in a path put the separator's bytes at an
  // odd offset once the header is shifted by one byte.
  Bytes fake = {0x00};
  // Low byte first, the three characters give 2A 2A 2A 2A 2A 7C, which is "*****|". They follow 8
  // characters, so the match starts at byte 16, or at 17 behind the extra leading byte.
  const Bytes faked = Utf16(u"DELMOC:\\\u2A2A\u2A2A\u7C2A|1|N|");
  fake.insert(fake.end(), faked.begin(), faked.end());
  const struct { const char* what; Bytes file; } cases[] = {
      {"no separator", Utf16(u"DELMOC:\\v.exe|18|N|")},
      {"separator only at an odd offset", fake},
      {"separator past the leading 1,000 bytes", [] {
         // 5 + 498 + 5 = 508 characters put the separator at byte 1,016. A container for one byte
         // follows, in line with the size field, so that the separator's place is what is wrong
         // here.
         Bytes b = Utf16(u"DELMO" + std::u16string(498, u'p') + u"|1|N|");
         for (char c : std::string_view("*****|")) b.push_back(static_cast<std::uint8_t>(c));
         b.insert(b.end(), {0x48, 0x45, 0x30, 0x0D, 0x00});
         return b;
       }()},
      {"damaged container", changed(body + 4, good[body + 4] ^ 1)},
      {"truncated container", Bytes(good.begin(), good.end() - 1)},
      {"size field disagrees", [&] {
         // Starting the copy 6 bytes before the container takes the separator along, so only the
         // size field differs from the good file: 19 for a content of 18 bytes.
         Bytes b = Utf16(u"DELMOC:\\v.exe|19|N|");
         b.insert(b.end(), good.begin() + static_cast<std::ptrdiff_t>(body) - 6, good.end());
         return b;
       }()},
      {"size field no number", [&] {
         // A leading digit is not enough: the whole field has to be a number.
         Bytes b = Utf16(u"DELMOC:\\v.exe|1x|N|");
         b.insert(b.end(), good.begin() + static_cast<std::ptrdiff_t>(body) - 6, good.end());
         return b;
       }()},
      {"empty body but size 5", [] {
         // Only a size of 0 goes with a missing container, as EmptyFileHasNoContainer shows.
         Bytes b = Utf16(u"DELMOC:\\v|5|N|");
         for (char c : std::string_view("*****|")) b.push_back(static_cast<std::uint8_t>(c));
         return b;
       }()},
  };
  for (const auto& c : cases) EXPECT_FALSE(RestoreQuarantineContent(c.file)) << c.what;
}

// The layout is judged from the head and the file's length alone, without reading the container. A
// length outside what the size field allows is therefore refused before any content is loaded.
TEST(QuarantineFormat, LayoutFromTheHeadAndTheLength) {
  Bytes head = Utf16(u"DELMOC:\\v|800|N|");
  for (char c : std::string_view("*****|")) head.push_back(static_cast<std::uint8_t>(c));
  // 16 header characters and the separator give 32 + 6 = 38, so the stored case below is a file of
  // 842 bytes.
  const std::uint64_t start = head.size();
  // Container lengths that a content of 800 bytes can have: 100 (every code one bit) up to
  // 800 plus the largest coded header and code table (11 + 512 + 8160).
  const struct { const char* what; std::uint64_t fileLength; bool accepted; } cases[] = {
      {"stored", start + 804, true},
      {"shortest coded", start + 100, true},
      {"too short for 800 bytes", start + 99, false},
      {"longest coded", start + 800 + 8683, true},
      {"longer than any container of 800 bytes", start + 800 + 8684, false},
      {"3 GiB", start + (3ull << 30), false},
      {"shorter than the head read", start - 1, false},
  };
  for (const auto& c : cases) {
    const auto layout = ReadQuarantineLayout(head, c.fileLength);
    EXPECT_EQ(layout.has_value(), c.accepted) << c.what;
    if (layout) {
      EXPECT_EQ(layout->containerStart, start) << c.what;
      EXPECT_EQ(layout->size, 800u) << c.what;
    }
  }
  // 2147483648 is one more than a signed 32-bit number can hold. The file length passed below
  // would suit such a content, so the size itself is the ground for refusal.
  Bytes big = Utf16(u"DELMOC:\\v|2147483648|N|");
  for (char c : std::string_view("*****|")) big.push_back(static_cast<std::uint8_t>(c));
  EXPECT_FALSE(ReadQuarantineLayout(big, big.size() + (2ull << 30)));  // 2 GiB: no signed length
}

TEST(QuarantineFormat, HeaderFieldsAsListed) {
  const auto fields = ParseQuarantineHeader(*BuildQuarantineFile(u"C:\\a b\\v.exe", u"Trojan.X", ToBytes("abc")));
  ASSERT_TRUE(fields);
  EXPECT_EQ(fields->originalPath, u"C:\\a b\\v.exe");
  EXPECT_EQ(fields->size, 3u);
  EXPECT_EQ(fields->detectionName, u"Trojan.X");
  // The marker text starts with "DELMO" as well, so the tag alone must not make a header.
  EXPECT_FALSE(ParseQuarantineHeader(QuarantineMarkerText()));  // the marker file is skipped
  EXPECT_FALSE(ParseQuarantineHeader(Utf16(u"DELMOC:\\v|12")));
}

// The list shows a file only with the whole layout the program writes: the tag, the separator,
// a length its size allows. A file that only starts like a header is not shown.
TEST(QuarantineFormat, ListedOnlyWithTheWholeLayout) {
  const Bytes whole = *BuildQuarantineFile(u"C:\\a b\\v.exe", u"Trojan.X", ToBytes("abc"));
  const Bytes header = Utf16(u"DELMOC:\\a b\\v.exe|3|Trojan.X|");
  // Makes sure the hand-written header is the real file's beginning. Otherwise the case without a
  // separator could be refused for a wrong header instead.
  ASSERT_TRUE(std::equal(header.begin(), header.end(), whole.begin()));
  // Dropping 10 bytes removes the five UTF-16 characters of the tag. Adding 9,000 bytes passes the
  // longest container for 3 bytes, 3 + 8,683 = 8,686.
  const struct {
    const char* what;
    Bytes file;
    bool listed;
  } cases[] = {
      {"as written", whole, true},
      {"without the tag", Bytes(whole.begin() + 10, whole.end()), false},
      {"without the separator", [&] { Bytes b = header; b.insert(b.end(), {'a', 'b', 'c'}); return b; }(), false},
      {"longer than 3 bytes can code", [&] { Bytes b = whole; b.resize(b.size() + 9000, 'x'); return b; }(), false},
  };
  for (const auto& c : cases) {
    const auto fields = ReadListedQuarantineHeader(c.file, c.file.size());
    ASSERT_EQ(fields.has_value(), c.listed) << c.what;
    if (!fields) continue;
    EXPECT_EQ(fields->originalPath, u"C:\\a b\\v.exe");
    EXPECT_EQ(fields->size, 3u);
    EXPECT_EQ(fields->detectionName, u"Trojan.X");
  }
  EXPECT_FALSE(ParseQuarantineHeader(Utf16(u"C:\\v|3|N|")));  // the fields without the tag
}

TEST(QuarantineFormat, NamesRunFromU0100) {
  std::set<std::u16string> taken;
  auto next = [&] {
    // The callback answers whether a name is taken. Each result goes into the set, so the next
    // call has to move on.
    const auto name = FirstFreeQuarantineName([&](std::u16string_view n) { return taken.count(std::u16string(n)) > 0; });
    EXPECT_TRUE(name);
    taken.insert(*name);
    return *name;
  };
  EXPECT_EQ(next(), u"\u0100");
  EXPECT_EQ(next(), u"\u0101");
  // A freed name is handed out again: the search takes the lowest free one and does not count on
  // from the last.
  taken.erase(u"\u0100");
  EXPECT_EQ(next(), u"\u0100");
  // With every name taken the search ends without a result instead of running on.
  EXPECT_FALSE(FirstFreeQuarantineName([](std::u16string_view) { return true; }));
}

TEST(QuarantineFormat, MarkerTexts) {
  EXPECT_EQ(LockMarkerText(), Utf16(u"DELMO Advanced\r\n\r\nThis Folder for Locked System Drives from Viruses by "
                                    u"DELMO\r\n\r\nDELMO Antivirus\r\n"));
  const Bytes quarantine = QuarantineMarkerText();
  // Only the beginning and the end of this text are compared, so a change in its middle does not
  // fail the test.
  const Bytes start = Utf16(u"DELMO Advanced\r\n\r\nThis Folder for Quarantines Cleaned Viruses by DELMO\r\n\r\nFile in");
  EXPECT_TRUE(std::equal(start.begin(), start.end(), quarantine.begin()));
  const Bytes end = Utf16(u"click the Restore or more\r\n\r\nDELMO Antivirus\r\n");
  EXPECT_TRUE(std::equal(end.rbegin(), end.rend(), quarantine.rbegin()));
}

}  // namespace
}  // namespace delmo::engine
