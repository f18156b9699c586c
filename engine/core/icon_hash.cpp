/*
 * Turns pixels into the bytes of a bitmap file, reduces bytes to a sum of squares written in
 * hexadecimal, and looks such a text up in a fixed table followed by a list kept in memory. The
 * result of each step is fit to be the input of the next. The list is shared by the whole process,
 * so adding to it or clearing it must not overlap a lookup on another thread.
 */
#include "engine/core/icon_hash.h"

#include <algorithm>

namespace delmo::engine {
namespace {

constexpr std::string_view kIconHashes[27] = {
    "26BAE22", "2524D73", "4D2EED",  "",        "240EC93", "26BFC63", "20CA66F",
    "2075E08", "26BAE23", "24C13F4", "2527B4A", "2654406", "2527B4A", "2658E0D",
    "2791EAA", "183C72C", "22BD9A0", "2021287", "2A66CD6", "2A06904", "2925691",
    "28D6958", "2B47B54", "2144AB6", "20F9635", "2E06CA5", "21548BA"};

std::vector<std::string>& TestHashes() {
  static std::vector<std::string> hashes;
  return hashes;
}

// Lowest byte first: 822 is 0x336, so four bytes become 36 03 00 00.
void PutLE(std::uint8_t* at, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) at[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

}  // namespace

std::array<std::uint8_t, kIconFileBytes> IconBitmapFile(
    const std::array<std::uint8_t, kIconPixelBytes>& bottom_up_bgr) {
  // Zero filling matters: header fields not written below, such as the compression at offset 30,
  // must read 0.
  std::array<std::uint8_t, kIconFileBytes> file{};
  file[0] = 'B';
  file[1] = 'M';
  PutLE(&file[2], kIconFileBytes, 4);
  PutLE(&file[10], 54, 4);
  PutLE(&file[14], 40, 4);
  PutLE(&file[18], kIconSide, 4);
  PutLE(&file[22], kIconSide, 4);
  PutLE(&file[26], 1, 2);
  PutLE(&file[28], 24, 2);
  PutLE(&file[34], kIconPixelBytes, 4);
  std::copy(bottom_up_bgr.begin(), bottom_up_bgr.end(), file.begin() + 54);
  return file;
}

std::string FileSquareSumHex(std::string_view bytes) {
  std::uint64_t sum = 0;
  for (size_t i = 1; i < bytes.size(); ++i) {
    const auto v = static_cast<std::uint64_t>(static_cast<unsigned char>(bytes[i]));
    // Bytes 9, 3, 4 give 9 + 16 = 25, returned as "19"; the order of the bytes after the first
    // makes no difference.
    sum += v * v;
  }
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string hex;
  do {
    hex.insert(hex.begin(), kDigits[sum & 15]);
    sum >>= 4;
  } while (sum != 0);
  return hex;
}

int FindIconHash(std::string_view hash) {
  if (hash.empty()) return -1;  // entry 3 is empty and matches nothing
  for (int i = 0; i < 27; ++i) {
    if (kIconHashes[i] == hash) return i;
  }
  const auto& extra = TestHashes();
  for (size_t i = 0; i < extra.size(); ++i) {
    if (extra[i] == hash) return 27 + static_cast<int>(i);
  }
  return -1;
}

int AddIconHashForTest(std::string hash) {
  TestHashes().push_back(std::move(hash));
  return 27 + static_cast<int>(TestHashes().size()) - 1;
}

void ClearIconHashesForTest() { TestHashes().clear(); }

}  // namespace delmo::engine
