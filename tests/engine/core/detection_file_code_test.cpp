/*
 * Pins the code of a file's contents to known answers, from one byte's term up to the size limits.
 * A window of at most 410 bytes is chosen by file size; its first 200 bytes and the next 200 are
 * summed separately through PowerTerm. Each sum of non-empty content becomes six hexadecimal
 * characters, filled up with asterisks or cut. The first character of the code then picks a
 * bucket.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/file_code.h"
#include "tests/engine/core/detection_bytes.h"

namespace delmo::engine {
namespace {

using testing::Bytes;
using testing::ToBytes;

// The terms fit v to the power 2.2, rounded to nearest: 2 gives 4.59, so 5, and 32 gives exactly
// 2,048. 125 gives about 41,039.497, just under the half, so a slightly inexact power could land
// on 41,040.
TEST(FileCode, PowerTermsAreTheRoundedPowers) {
  const struct { int v; std::uint32_t term; } cases[] = {
      {0, 0}, {1, 1}, {2, 5}, {32, 2'048}, {97, 23'491}, {98, 24'027}, {99, 24'570},
      {125, 41'039}, {255, 196'965}};
  for (const auto& c : cases) EXPECT_EQ(PowerTerm(static_cast<std::uint8_t>(c.v)), c.term) << c.v;
}

Bytes Filled(std::size_t size, std::uint8_t value) { return Bytes(size, value); }

// A file whose start and whose bytes from offset 3,999 on differ, to tell the windows apart.
Bytes TwoRegions(std::size_t size) {
  Bytes b(size, 1);
  for (std::size_t i = 3'999; i < size; ++i) b[i] = 2;
  return b;
}

TEST(FileCode, CodesOfContents) {
  Bytes window410(410, 0);
  for (int i = 400; i < 410; ++i) window410[i] = 0xFF;  // bytes 401-410 are read, not summed
  // abc sums to 23,491 + 24,027 + 24,570 = 72,088, hexadecimal 11998. 200 x FF gives 39,393,000,
  // hexadecimal 25916E8, which loses its last digit.
  const struct { const char* what; Bytes content; const char* code; } cases[] = {
      {"abc", ToBytes("abc"), "11998*0*****"},
      {"one zero byte", Bytes(1, 0), "0*****0*****"},
      {"empty", Bytes{}, "00000000000"},
      {"200 x FF: seven digits cut to six", Filled(200, 0xFF), "25916E0*****"},
      {"byte 201 goes to the second half", [] { Bytes b(201, 0); b[200] = 1; return b; }(), "0*****1*****"},
      {"400 x FF", Filled(400, 0xFF), "25916E25916E"},
      {"unused window tail", window410, "0*****0*****"},
      {"4,400 bytes: from the start", TwoRegions(4'400), "C8****C8****"},
      {"4,401 bytes: from offset 3,999", TwoRegions(4'401), "3E8***3E8***"},
      {"test file", ToBytes(testing::kEicar), "C35AA*0*****"},
      {"test file with CR LF", ToBytes(std::string(testing::kEicar) + "\r\n"), "C3762*0*****"},
  };
  for (const auto& c : cases) EXPECT_EQ(CodeOfBytes(c.content), c.code) << c.what;
}

TEST(FileCode, WindowChoice) {
  // At 4,401 bytes just 402 remain from offset 3,999, so the length is an upper bound and a read
  // may come back short; the 400 summed bytes are still there.
  const struct { std::uint64_t size, offset; std::uint32_t length; } cases[] = {
      {0, 0, 0}, {1, 0, 1}, {410, 0, 410}, {411, 0, 410}, {4'400, 0, 410}, {4'401, 3'999, 410},
      {3ull << 30, 3'999, 410}, {5ull << 30, 3'999, 410}};
  for (const auto& c : cases) {
    const CodeWindow w = ChooseCodeWindow(c.size);
    EXPECT_EQ(w.offset, c.offset) << c.size;
    EXPECT_EQ(w.length, c.length) << c.size;
  }
}

TEST(FileCode, WholeFileCodeLimits) {
  EXPECT_EQ(WholeFileCode("11998*0*****", 3), "11998*0*****");
  EXPECT_EQ(WholeFileCode("11998*0*****", 140'000'000), "11998*0*****");
  EXPECT_EQ(WholeFileCode("11998*0*****", 140'000'001), kFailureCode);
  EXPECT_EQ(WholeFileCode("00000000000", 0), kFailureCode);
}

TEST(FileCode, BucketChoice) {
  // Colon and @ stand next to 9 and A in ASCII, and G follows F, so they catch a range check that
  // is off by one.
  const struct { const char* code; int bucket; } cases[] = {
      {"11998*0*****", 1}, {"9", 9}, {"A", 10}, {"C35AA*0*****", 12}, {"F", 15}, {"0*****0*****", 0},
      {"00000000000", 0}, {"a", 0}, {"f", 0}, {"*", 0}, {"", 0}, {"G", 0}, {":", 0}, {"@", 0}};
  for (const auto& c : cases) EXPECT_EQ(HexDigitIndex(c.code), c.bucket) << c.code;
}

}  // namespace
}  // namespace delmo::engine
