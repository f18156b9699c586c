/*
 * Checks a prefix-code compressor against exact container bytes, round trips and damaged input.
 * Encoding replaces a buffer by its container, and decoding replaces the container by the contents
 * or, when it refuses, leaves the buffer as it was. The string forms do the same on text, handing
 * refused text back. Most damaged cases start from the container of "abc" and overwrite bytes at
 * fixed offsets, so they depend on the layout pinned in the first test.
 */
#include <gtest/gtest.h>

#include <random>
#include <utility>

#include "engine/core/he3.h"
#include "tests/engine/core/detection_bytes.h"

namespace delmo::engine {
namespace {

using testing::Bytes;
using testing::ToBytes;

Bytes Encoded(Bytes b) {
  EXPECT_TRUE(EncodeByte(b));
  return b;
}

// A coded container holds the magic HE3 and CR, the XOR of the contents at offset 4, their length
// in four bytes at 5 and the number of values N in two bytes at 9, both low byte first. From 11
// follow N pairs of value and code length, then the codes, then the data, both packed from the
// lowest bit up. For "abc" the codes a 10, b 11, c 0 read 1,0,1,1,0, which is 0x0D; the data comes
// to the same bits.
TEST(He3, DocumentedContainers) {
  const struct { const char* what; Bytes input, container; } cases[] = {
      {"empty", {}, {0x48, 0x45, 0x30, 0x0D}},
      {"one value is stored", ToBytes("aaaa"), {0x48, 0x45, 0x30, 0x0D, 0x61, 0x61, 0x61, 0x61}},
      {"ab", ToBytes("ab"),
       {0x48, 0x45, 0x33, 0x0D, 0x03, 0x02, 0x00, 0x00, 0x00, 0x02, 0x00, 0x61, 0x01, 0x62, 0x01, 0x02, 0x02}},
      {"abc is coded though longer", ToBytes("abc"),
       {0x48, 0x45, 0x33, 0x0D, 0x60, 0x03, 0x00, 0x00, 0x00, 0x03, 0x00, 0x61, 0x02, 0x62, 0x02, 0x63, 0x01,
        0x0D, 0x0D}},
  };
  for (const auto& c : cases) EXPECT_EQ(Encoded(c.input), c.container) << c.what;
}

TEST(He3, DecodeAnswers) {
  const struct { const char* what; Bytes container, output; DecodeOutcome outcome; } cases[] = {
      {"ab", Encoded(ToBytes("ab")), ToBytes("ab"), DecodeOutcome::Coded},
      {"abc", Encoded(ToBytes("abc")), ToBytes("abc"), DecodeOutcome::Coded},
      {"stored", Encoded(ToBytes("aaaa")), ToBytes("aaaa"), DecodeOutcome::Stored},
      {"HE0 alone unwraps to empty", {0x48, 0x45, 0x30, 0x0D}, {}, DecodeOutcome::Stored},
      {"trailing bytes are ignored", [] { Bytes b = Encoded(ToBytes("abc")); b.push_back(0xEE); return b; }(),
       ToBytes("abc"), DecodeOutcome::Coded},
  };
  for (const auto& c : cases) {
    Bytes b = c.container;
    EXPECT_EQ(DecodeContainer(b), c.outcome) << c.what;
    EXPECT_EQ(b, c.output) << c.what;
  }
  // DecodeByte is true just for a coded container. A stored one is unwrapped all the same, so
  // false alone does not tell stored from refused; the buffer does.
  Bytes coded = Encoded(ToBytes("abc")), stored = Encoded(ToBytes("aaaa"));
  EXPECT_TRUE(DecodeByte(coded));
  EXPECT_FALSE(DecodeByte(stored));
  EXPECT_EQ(stored, ToBytes("aaaa"));
}

TEST(He3, TextForms) {
  const std::string ab = EncodeString("ab");
  // The length is given because the text holds NULs, at which a plain literal would end.
  EXPECT_EQ(ab, std::string("HE3\r\x03\x02\0\0\0\x02\0a\x01\x62\x01\x02\x02", 17));
  const struct { const char* what; std::string in, out; } cases[] = {
      {"coded", ab, "ab"},
      {"stored", "HE0\raaaa", "aaaa"},
      {"a wrong checksum is refused: the text comes back", "HE3\r\x02" + ab.substr(5), "HE3\r\x02" + ab.substr(5)},
      {"no container", "plain text", "plain text"},
      {"NULs are bytes like any other", EncodeString(std::string("a\0b\0", 4)), std::string("a\0b\0", 4)},
  };
  for (const auto& c : cases) EXPECT_EQ(DecodeString(c.in), c.out) << c.what;
  EXPECT_EQ(EncodeString(""), "HE0\r");
}

TEST(He3, ProgressValues) {
  std::vector<int> raised;
  const ProgressSink sink = [&](std::int16_t percent) { raised.push_back(percent); };
  Bytes halves;
  for (int i = 0; i < 20'000; ++i) halves.push_back(i % 2 ? 'b' : 'a');
  // A value is raised only when it differs from the last one, and a leading 0 is not raised: 6.65
  // rounds to 7, so the checksum's first 7 adds nothing. Halves go to even, 9.5 to 10 and 94.5 to
  // 94. The two-valued input codes to one bit a byte, 2,500 data bytes, hence the short decoding
  // list.
  const struct { const char* what; Bytes input; std::vector<int> encode, decode; } cases[] = {
      // Counting 0, .35, .7, 1.05 ... 6.65 at every 1000; checksum 7, 9.5; coding 12, 56; then
      // 100. Decoding: no container position of 10000 or more; checksum 89 and 94.5 (to even).
      {"20000 bytes, two values", halves, {1, 2, 3, 4, 5, 6, 7, 10, 12, 56, 100}, {89, 94, 100}},
      {"ab: the first value of each pass", ToBytes("ab"), {7, 12, 100}, {89, 100}},
      {"stored: counting only, all 0", ToBytes("aaaa"), {}, {}},
  };
  for (const auto& c : cases) {
    Bytes b = c.input;
    raised.clear();
    ASSERT_TRUE(EncodeByte(b, sink)) << c.what;
    EXPECT_EQ(raised, c.encode) << c.what;
    raised.clear();
    DecodeContainer(b, sink);
    EXPECT_EQ(b, c.input) << c.what;
    EXPECT_EQ(raised, c.decode) << c.what;
  }
  // A refused container raises no 100.
  Bytes damaged = Encoded(halves);
  // Offset 4 is the checksum, so everything before the final comparison is still valid. The sink
  // must then stay silent altogether, without even the 89.
  damaged[4] ^= 1;
  raised.clear();
  EXPECT_FALSE(DecodeByte(damaged, sink));
  EXPECT_TRUE(raised.empty());
}

// Counts 1, 1, 2, 3, 5 ... make the code tree as lopsided as it can be: each merge joins the next
// value to all the rarer ones, so n values reach n - 1 bits. 32 values take 5,702,886 bytes.
Bytes Fibonacci(int symbols) {
  Bytes b;
  std::uint64_t x = 1, y = 1;
  for (int v = 0; v < symbols; ++v) {
    b.insert(b.end(), x, static_cast<std::uint8_t>(v));
    const std::uint64_t z = x + y;
    x = y;
    y = z;
  }
  std::shuffle(b.begin(), b.end(), std::mt19937(7));
  return b;
}

TEST(He3, RoundTrips) {
  std::mt19937 rng(1234);
  auto random = [&](std::size_t n, int values) {
    Bytes b(n);
    for (auto& x : b) x = static_cast<std::uint8_t>(rng() % values);
    return b;
  };
  Bytes all256(256 * 3);
  for (std::size_t i = 0; i < all256.size(); ++i) all256[i] = static_cast<std::uint8_t>(i);
  // 101 scattered positions get other values, so nearly all of the data is the one commonest
  // value.
  Bytes dominant(100'000, 'x');
  for (std::size_t i = 0; i < dominant.size(); i += 997) dominant[i] = static_cast<std::uint8_t>(i);
  const struct { const char* what; Bytes input; } cases[] = {
      {"one byte", {0x42}},
      {"two values", ToBytes("abababbbbbaaab")},
      {"random 64 KiB", random(65'536, 256)},
      {"random text-like", random(100'003, 40)},
      {"all 256 values", all256},
      {"one dominant value", dominant},
      {"Fibonacci counts: codes up to 25 bits", Fibonacci(26)},
      {"Fibonacci counts: codes up to 31 bits", Fibonacci(32)},
  };
  for (const auto& c : cases) {
    Bytes b = c.input;
    ASSERT_TRUE(EncodeByte(b));
    const DecodeOutcome outcome = DecodeContainer(b);
    // Stored is accepted as well, since the one-byte input has a single value and is not coded.
    EXPECT_NE(outcome, DecodeOutcome::Refused) << c.what;
    EXPECT_EQ(b, c.input) << c.what;
  }
}

TEST(He3, DamagedContainersAreRefusedUnchanged) {
  const Bytes abc = Encoded(ToBytes("abc"));  // codes c 0, a 10, b 11
  // Overwrites in place without changing the size. Offsets in "abc": 2 digit, 4 checksum, 5
  // length, 9 N, 11 pairs, 17 codes, 18 data.
  auto with = [&](std::size_t at, std::initializer_list<std::uint8_t> bytes) {
    Bytes b = abc;
    std::copy(bytes.begin(), bytes.end(), b.begin() + at);
    return b;
  };
  // Sets the code lengths at 12, 14 and 16 and the packed codes at 17. The lengths must still add
  // up to at most 8 bits, or the codes would run into the data byte at 18.
  auto codeLengths = [&](std::initializer_list<std::uint8_t> lengths, std::uint8_t table) {
    Bytes b = abc;
    std::size_t at = 12;
    for (std::uint8_t len : lengths) b[std::exchange(at, at + 2)] = len;
    b[17] = table;
    return b;
  };
  auto truncated = [&](std::size_t n) { return Bytes(abc.begin(), abc.begin() + n); };
  // "ab" with a: 1 bit "0", b: 2 bits "10" (so "11" leads nowhere), data "11".
  const Bytes missingChild = {0x48, 0x45, 0x33, 0x0D, 0x61 ^ 0x62, 0x01, 0, 0, 0, 0x02, 0x00,
                              0x61, 0x01, 0x62, 0x02, 0b010, 0b11};
  // Each symbol takes at least one bit, so one data byte cannot yield 17 symbols. Codes of 0x00
  // make a and b both 00.
  const struct { const char* what; Bytes container; } cases[] = {
      {"empty buffer", {}},
      {"no magic", ToBytes("abcdefghijklmnop")},
      {"magic without CR", with(3, {0x0A})},
      {"digit other than 0 and 3", with(2, {'5'})},
      {"HE3 under 11 bytes", truncated(10)},
      {"length 0", with(5, {0, 0, 0, 0})},
      {"negative length", with(5, {0xFF, 0xFF, 0xFF, 0xFF})},
      {"N = 1", with(9, {1, 0})},
      {"N = 257", with(9, {1, 1})},
      {"N negative", with(9, {0xFF, 0xFF})},
      {"pairs not ascending", with(11, {0x62, 0x02, 0x61, 0x02})},
      {"repeated value", with(11, {0x61, 0x02, 0x61, 0x02})},
      {"code length 0", with(12, {0})},
      {"pairs past the end", with(9, {100, 0})},
      {"table past the end", truncated(17)},
      {"data exhausted before the length", truncated(18)},
      {"length above 8 x the data", with(5, {17, 0, 0, 0})},
      {"codes that are no prefix code (a duplicate)", with(17, {0x00})},
      {"a code running through a leaf", codeLengths({1, 2, 2}, 0b11100)},    // a 0, b 00, c 11
      {"a code ending on an inner node", codeLengths({2, 1, 2}, 0b11000)},  // a 00, b 0, c 11
      {"a step to a missing child", missingChild},
      {"wrong checksum", with(4, {0x61})},
  };
  for (const auto& c : cases) {
    Bytes b = c.container;
    EXPECT_EQ(DecodeContainer(b), DecodeOutcome::Refused) << c.what;
    EXPECT_EQ(b, c.container) << c.what;
  }
}

TEST(He3, TooManyNodesAreRefused) {
  // 256 values with 255-bit codes that share no prefix beyond the root need far more than
  // 512 nodes.
  Bytes b = {0x48, 0x45, 0x33, 0x0D, 0, 0xFF, 0, 0, 0, 0x00, 0x01};
  for (int v = 0; v < 256; ++v) b.insert(b.end(), {static_cast<std::uint8_t>(v), 0xFF});
  // 256 codes of 255 bits are 65,280 bits, 8,160 bytes; adding 7 rounds up to whole bytes.
  Bytes table((256 * 255 + 7) / 8, 0);
  for (int v = 0; v < 256; ++v) {  // code v: its first 8 bits are v, then zeros
    for (int bit = 0; bit < 8; ++bit) {
      const std::size_t at = static_cast<std::size_t>(v) * 255 + bit;
      if ((v >> bit) & 1) table[at / 8] |= static_cast<std::uint8_t>(1 << (at % 8));
    }
  }
  b.insert(b.end(), table.begin(), table.end());
  // 64 bytes of data are 512 bits, enough for the stated length of 255, so the length rule tested
  // above does not refuse the container before its tree is built.
  b.insert(b.end(), 64, 0);
  const Bytes original = b;
  EXPECT_EQ(DecodeContainer(b), DecodeOutcome::Refused);
  EXPECT_EQ(b, original);
}

}  // namespace
}  // namespace delmo::engine
