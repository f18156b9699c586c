// The resource reader over any bytes: never crashes, never reads outside the file, and what it
// hands back lies within the bounds it promises.

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/core/pe_icons.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace delmo::engine;
  const ByteReader read = [&](std::uint64_t offset, std::size_t count, std::uint8_t* out) {
    if (offset > size || count > size - offset) __builtin_trap();  // the reader checks first
    std::memcpy(out, data + offset, count);
    return true;
  };
  const PeIconGroup group = ReadFirstIconGroup(size, read);
  if (group.status == PeIconGroup::Status::Found) {
    if (group.group.size() < 6 || group.group.size() > kMaxIconResourceBytes) __builtin_trap();
    // Every id the group names, as the system's lookup would pick one of them.
    const std::size_t entries = (group.group[4] | (group.group[5] << 8));
    for (std::size_t i = 0; i < entries && 6 + i * 14 + 14 <= group.group.size(); ++i) {
      const std::uint8_t* e = &group.group[6 + i * 14];
      const auto image = ReadIconImage(group.layout, static_cast<std::uint16_t>(e[12] | (e[13] << 8)), size, read);
      const bool found = image.status == PeIconImage::Status::Found;
      if (found && (image.bytes.empty() || image.bytes.size() > kMaxIconResourceBytes)) __builtin_trap();
      if (!found && !image.bytes.empty()) __builtin_trap();
    }
  }
  return 0;
}
