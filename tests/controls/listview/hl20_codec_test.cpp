// The HL20 codec: golden bytes, round trips, and every kind of damaged input refused.
#include <gtest/gtest.h>

#include "controls/listview/core/hl20_codec.h"

namespace delmo::controls {
namespace {

// ListMode 2, two columns, ItemAdd(0, "", "a", 2, 0), SubItemsAdd(0, 1, "b").
const std::vector<uint8_t> kGolden = {
    'H', 'L', '2', '0', 1, 0, 0, 0,                          // magic, count 1
    1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 'a',                 // texts 0..0
    1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0,                // icons 0..0 = 2
    1, 0, 1, 0, 0, 0, 0, 0, 0, 0,                            // sub records 0..0
    0, 0,                                                    // sub icons undimensioned
    1, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 'b'};                // sub texts 1..1

// Builds by hand the value that kGolden encodes. The first argument of Adopt is the lower bound,
// so the sub text sits at index 1, as in "sub texts 1..1". The sub icons are never adopted, which
// gives the two zero bytes before them.
Hl20File GoldenFile() {
  Hl20File f;
  f.count = 1;
  f.record.texts.Adopt(0, {"a"});
  f.record.icons.Adopt(0, {2});
  RecSubT<std::string> sub;
  sub.texts.Adopt(1, {"b"});
  f.record.subs.Adopt(0, {sub});
  return f;
}

TEST(Hl20Codec, GoldenBytesBothWays) {
  // 8 header bytes, then 13 for texts, 14 for icons, 10 for sub records, 2 for sub icons and 13
  // for sub texts.
  ASSERT_EQ(kGolden.size(), 60u);
  EXPECT_EQ(EncodeHl20(GoldenFile()), kGolden);
  auto decoded = DecodeHl20(kGolden);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->count, 1);
  EXPECT_EQ(decoded->record, GoldenFile().record);
}

TEST(Hl20Codec, EveryTruncatedPrefixIsRefused) {
  // Stops one short of the full size, because all 60 bytes do decode; n = 0 covers empty input.
  for (size_t n = 0; n < kGolden.size(); ++n)
    EXPECT_FALSE(DecodeHl20(std::span(kGolden.data(), n))) << n << " bytes";
}

TEST(Hl20Codec, BoundsAndSpareElementsSurviveAndTrailingBytesAreIgnored) {
  Hl20File f;
  f.count = 2;
  // Three elements against a count of 2: the arrays keep their own sizes, whatever the row count
  // says.
  f.record.texts.Adopt(0, {"x", "y", "spare"});
  f.record.icons.Adopt(0, {1, 2, 3});
  RecSubT<std::string> sub;
  sub.icons.Adopt(1, {4, 5});
  // A length of 300 needs both bytes of the length field (0x012C).
  sub.texts.Adopt(1, {std::string(300, 'p'), ""});
  f.record.subs.Adopt(0, {sub, RecSubT<std::string>{}, sub});
  auto bytes = EncodeHl20(f);
  ASSERT_TRUE(bytes);
  bytes->insert(bytes->end(), {9, 9, 9});
  auto back = DecodeHl20(*bytes);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->record, f.record);
  // The padding must go before comparing, since encoding the decoded file does not write it back.
  bytes->resize(bytes->size() - 3);
  EXPECT_EQ(EncodeHl20(*back), *bytes);
}

TEST(Hl20Codec, EmptyCountNeedsNoRecord) {
  const std::vector<uint8_t> empty = {'H', 'L', '2', '0', 0, 0, 0, 0};
  auto f = DecodeHl20(empty);
  ASSERT_TRUE(f);
  EXPECT_EQ(f->count, 0);
  EXPECT_FALSE(f->record.texts.Dimensioned());
}

TEST(Hl20Codec, HostileHeadersAreRefused) {
  // Overwrites bytes in place, so each case keeps the golden length and differs only in the
  // patched field.
  auto patched = [](size_t at, std::vector<uint8_t> bytes) {
    std::vector<uint8_t> b = kGolden;
    std::copy(bytes.begin(), bytes.end(), b.begin() + static_cast<std::ptrdiff_t>(at));
    return b;
  };
  const std::vector<std::vector<uint8_t>> bad = {
      patched(0, {'H', 'L', '2', '1'}),            // magic
      patched(8, {2, 0}),                          // two dimensions
      patched(10, {0xFF, 0xFF, 0xFF, 0xFF}),       // negative element count
      patched(10, {0xFF, 0xFF, 0xFF, 0x7F}),       // far more elements than bytes
      patched(18, {0x40, 0}),                      // string longer than the file
      patched(37, {0, 0, 0, 0x10}),                // sub records beyond the bytes
  };
  for (size_t i = 0; i < bad.size(); ++i) EXPECT_FALSE(DecodeHl20(bad[i])) << "case " << i;

  // Two elements starting at INT32_MAX would end at INT32_MAX + 1. Encoding still yields bytes, so
  // the refusal tested is the decoder's.
  Hl20File overflow = GoldenFile();  // upper bound beyond Int32
  overflow.record.texts.Adopt(INT32_MAX, {"a", "b"});
  EXPECT_FALSE(DecodeHl20(*EncodeHl20(overflow)));
}

// String lengths are stored in 16 bits, so 65535 is the longest that fits.
TEST(Hl20Codec, OverlongStringIsRefusedOnSave) {
  Hl20File f = GoldenFile();
  *f.record.texts.At(0) = std::string(65536, 'x');
  EXPECT_FALSE(EncodeHl20(f));
  *f.record.texts.At(0) = std::string(65535, 'x');
  EXPECT_TRUE(EncodeHl20(f));
}

}  // namespace
}  // namespace delmo::controls
