// The HE3 coder's file forms against real files: errors in place of raised ones, and a
// destination that is replaced whole or not at all.

#include <windows.h>

#include <gtest/gtest.h>

#include "engine/file_helpers.h"
#include "engine/he3_file.h"
#include "tests/support/temp_dir.h"

namespace delmo::engine {
namespace {

using delmo::testing::ReadFileBytes;
using delmo::testing::TempDir;
using delmo::testing::WriteFileBytes;

// The explicit length 17 keeps the embedded zero bytes; built from the literal alone, the string
// would end at the first zero, after six bytes. The letter b is written \x62 because a plain b
// after \x01 would be read as one more hex digit.
const std::string kAbContainer("HE3\r\x03\x02\0\0\0\x02\0a\x01\x62\x01\x02\x02", 17);

// The container that encoding writes is the input of the decoding step, so the order of the steps
// matters.
TEST(He3Files, EncodeAndDecode) {
  TempDir dir;
  ASSERT_TRUE(WriteFileBytes(dir / L"ab.txt", "ab"));
  // These 31 bytes are longer than the 17 of the container, so a write that left the old tail in
  // place would fail the comparison.
  ASSERT_TRUE(WriteFileBytes(dir / L"coded.he3", "an older and longer destination"));
  EXPECT_EQ(EncodeFile(dir / L"ab.txt", dir / L"coded.he3"), std::nullopt);
  EXPECT_EQ(ReadFileBytes(dir / L"coded.he3"), kAbContainer);
  EXPECT_EQ(ReadFileBytes(dir / L"ab.txt"), "ab");

  // A read-only destination is replaced; a stored container unwraps.
  ASSERT_TRUE(WriteFileBytes(dir / L"out.txt", "old"));
  ASSERT_TRUE(SetFileAttributesW((dir / L"out.txt").c_str(), FILE_ATTRIBUTE_READONLY));
  std::vector<int> progress;
  EXPECT_EQ(DecodeFile(dir / L"coded.he3", dir / L"out.txt", [&](std::int16_t p) { progress.push_back(p); }),
            std::nullopt);
  EXPECT_EQ(ReadFileBytes(dir / L"out.txt"), "ab");
  // Two bytes of output give exactly two progress calls, in this order.
  EXPECT_EQ(progress, (std::vector<int>{89, 100}));
  // After the four bytes "HE0\r" the body is stored as it is, so "xyz" comes back unchanged.
  ASSERT_TRUE(WriteFileBytes(dir / L"stored.he0", "HE0\rxyz"));
  EXPECT_EQ(DecodeFile(dir / L"stored.he0", dir / L"out.txt"), std::nullopt);
  EXPECT_EQ(ReadFileBytes(dir / L"out.txt"), "xyz");
}

TEST(He3Files, ErrorsLeaveTheDestination) {
  TempDir dir;
  std::string damaged = kAbContainer;
  // The flip turns 0x03 into 0x02 and leaves the "HE3\r" before it intact, so the file still looks
  // like a container and has to be refused for its checksum.
  damaged[4] ^= 1;  // the checksum
  ASSERT_TRUE(WriteFileBytes(dir / L"damaged.he3", damaged));
  ASSERT_TRUE(WriteFileBytes(dir / L"ab.txt", "ab"));
  ASSERT_TRUE(WriteFileBytes(dir / L"keep.txt", "keep me"));
  const DWORD kept = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN;
  ASSERT_TRUE(SetFileAttributesW((dir / L"keep.txt").c_str(), kept));
  // The attributes are read back, not taken from kept, because the file system may report further
  // bits.
  const DWORD attributes = GetFileAttributesW((dir / L"keep.txt").c_str());
  using Call = std::optional<He3FileError> (*)(const std::wstring&, const std::wstring&, const ProgressSink&);
  const struct { Call call; std::wstring source, destination, member, description; } cases[] = {
      {EncodeFile, dir / L"missing", dir / L"keep.txt", L"clsHuffman.EncodeFile()", L"Source file does not exist"},
      {DecodeFile, dir / L"missing", dir / L"keep.txt", L"clsHuffman.DecodeFile()", L"Source file does not exist"},
      {DecodeFile, dir / L"damaged.he3", dir / L"keep.txt", L"clsHuffman.DecodeFile()",
       L"The data either was not compressed with HE3 or is corrupt"},
      {EncodeFile, dir / L"ab.txt", dir / L"no-such-folder\\x", L"clsHuffman.EncodeFile()",
       L"Destination file could not be written"},
  };
  for (const auto& c : cases) {
    const std::string what(c.description.begin(), c.description.end());
    // Default arguments do not carry over to a function pointer, so the empty sink is passed
    // explicitly.
    const auto error = c.call(c.source, c.destination, {});
    // This must stop the test, since the lines below dereference the optional.
    ASSERT_TRUE(error) << what;
    EXPECT_EQ(static_cast<std::uint32_t>(error->number), 0x80040000u) << what;
    EXPECT_EQ(error->source, c.member) << what;
    EXPECT_EQ(error->description, c.description) << what;
    EXPECT_EQ(ReadFileBytes(dir / L"keep.txt"), "keep me") << what;
    EXPECT_EQ(GetFileAttributesW((dir / L"keep.txt").c_str()), attributes) << what;
  }
  EXPECT_EQ(ReadFileBytes(dir / L"ab.txt"), "ab");
  // The three are damaged.he3, ab.txt and keep.txt; "missing" was never created.
  EXPECT_EQ(ListFolderFiles(dir.path()).size(), 3u);  // no temporary left behind
  // Windows refuses a plain delete of a read-only file, so this leaves keep.txt removable.
  SetFileAttributesW((dir / L"keep.txt").c_str(), FILE_ATTRIBUTE_NORMAL);
}

}  // namespace
}  // namespace delmo::engine
