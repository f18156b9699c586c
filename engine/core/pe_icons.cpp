/*
 * Walks a program file's headers and its resource tree (type, then name, then language) through a
 * caller's read function and copies out one resource. ReadFirstIconGroup fills a PeLayout on the
 * way, which ReadIconImage takes back so that the headers need not be parsed again for each image.
 * ResourceTree maps positions in the tree to file offsets through the section table. Its lookups
 * answer nullopt on failure, and its truncated flag then tells the two entry points whether the
 * cause was a range past the end of the file.
 */
#include "engine/core/pe_icons.h"

#include <array>

namespace delmo::engine {
namespace {

constexpr std::uint32_t kGroupIconType = 14;
constexpr std::uint32_t kIconType = 3;
constexpr std::uint32_t kHighBit = 0x8000'0000u;
constexpr std::uint16_t kMaxSections = 96;  // the loader's own limit

std::uint32_t U16(const std::uint8_t* p) { return p[0] | (p[1] << 8); }
std::uint32_t U32(const std::uint8_t* p) {
  // The top byte is widened to unsigned before the shift, so a set high bit does not land in the
  // sign bit of an int.
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

bool ReadAt(const ByteReader& read, std::uint64_t file_size, std::uint64_t offset, std::size_t count,
            std::uint8_t* out) {
  // Comparing by subtraction keeps a huge offset plus count from wrapping round and passing.
  if (offset > file_size || count > file_size - offset) return false;
  return count == 0 || read(offset, count, out);
}

// File offset of count bytes at rva, all inside one section's raw data (or the headers).
std::optional<std::uint64_t> RvaToOffset(const PeLayout& layout, std::uint32_t rva, std::uint32_t count) {
  for (const PeLayout::Section& s : layout.sections) {
    // For a section at 0x3000 with 0x400 raw bytes at file offset 0x1200, rva 0x3010 maps to
    // 0x1210 and at most 0x3F0 bytes may follow. A range that leaves its section is refused, not
    // continued in the next one.
    if (rva < s.virtualAddress || rva - s.virtualAddress >= s.rawSize) continue;
    const std::uint32_t inside = rva - s.virtualAddress;
    if (count > s.rawSize - inside) return std::nullopt;
    return std::uint64_t{s.rawOffset} + inside;
  }
  // Headers are mapped at the image base unchanged, so there an rva equals its file offset.
  if (rva < layout.headersSize && count <= layout.headersSize - rva) return rva;
  return std::nullopt;
}

struct Entry {
  std::uint32_t name;    // an id, or (high bit) a name's offset
  std::uint32_t target;  // (high bit) a subdirectory's offset, or a data entry's offset
};

// A directory's entries, named ones first as stored, at an offset from the resource root.
class ResourceTree {
 public:
  // Keeps references to the layout and the reader, so both must outlive the tree.
  ResourceTree(const PeLayout& layout, std::uint64_t file_size, const ByteReader& read)
      : layout_(layout), size_(file_size), read_(read) {}

  std::optional<std::vector<Entry>> Directory(std::uint32_t offset) const {
    std::array<std::uint8_t, 16> head{};
    if (!Read(offset, head.size(), head.data())) return std::nullopt;
    // The named and the numbered entries are counted separately. Both counts are 16-bit, so the
    // table allocated below stays under 1 MiB whatever the file claims.
    const std::uint32_t count = U16(&head[12]) + U16(&head[14]);
    std::vector<std::uint8_t> raw(std::size_t{count} * 8);
    // An empty directory may end exactly where its section does; mapping the address after it
    // could then fail, so nothing more is read.
    if (count && !Read(offset + 16, raw.size(), raw.data())) return std::nullopt;
    std::vector<Entry> entries(count);
    for (std::uint32_t i = 0; i < count; ++i) entries[i] = {U32(&raw[i * 8]), U32(&raw[i * 8 + 4])};
    return entries;
  }

  // The data of the only language under a name entry's subdirectory.
  std::optional<std::vector<std::uint8_t>> OnlyLanguageData(const Entry& named) const {
    if (!(named.target & kHighBit)) return std::nullopt;
    const auto languages = Directory(named.target & ~kHighBit);
    if (!languages || languages->size() != 1 || ((*languages)[0].target & kHighBit)) return std::nullopt;
    std::array<std::uint8_t, 16> data_entry{};
    if (!Read((*languages)[0].target, data_entry.size(), data_entry.data())) return std::nullopt;
    // Unlike the other offsets in the tree, this one is an rva of the image, so it is mapped
    // without adding the resource root.
    const std::uint32_t rva = U32(&data_entry[0]);
    const std::uint32_t size = U32(&data_entry[4]);
    // The size comes from the file, so it is bounded before memory is allocated for it.
    if (size == 0 || size > kMaxIconResourceBytes) return std::nullopt;
    const auto at = RvaToOffset(layout_, rva, size);
    if (!at) return std::nullopt;
    std::vector<std::uint8_t> bytes(size);
    if (!ReadInFile(*at, size, bytes.data())) return std::nullopt;
    return bytes;
  }

  // The root's entry for a numbered type; nullopt when absent.
  std::optional<Entry> Type(const std::vector<Entry>& root, std::uint32_t type) const {
    for (const Entry& e : root) {
      if (!(e.name & kHighBit) && e.name == type) return e;
    }
    return std::nullopt;
  }

  bool Truncated() const { return truncated_; }

 private:
  bool Read(std::uint32_t offset, std::size_t count, std::uint8_t* out) const {
    // Keeps the sum of root and offset within 32 bits; a wrapped one could map to an unrelated
    // place.
    if (offset > 0xFFFF'FFFFu - layout_.resourceRva) return false;
    const auto at = RvaToOffset(layout_, layout_.resourceRva + offset, static_cast<std::uint32_t>(count));
    return at && ReadInFile(*at, count, out);
  }

  bool ReadInFile(std::uint64_t at, std::size_t count, std::uint8_t* out) const {
    if (at > size_ || count > size_ - at) {
      // Set only when an address maps to a section or the headers but the bytes lie past the end
      // of the file. An address that maps nowhere, or a failing reader, leaves it clear, and the
      // result is then Unparsed.
      truncated_ = true;
      return false;
    }
    return ReadAt(read_, size_, at, count, out);
  }

  const PeLayout& layout_;
  std::uint64_t size_;
  const ByteReader& read_;
  mutable bool truncated_ = false;
};

// The layout of a PE image; Found here means it has a resource directory to look in.
PeIconGroup::Status ReadLayout(std::uint64_t file_size, const ByteReader& read, PeLayout& layout) {
  using Status = PeIconGroup::Status;
  std::array<std::uint8_t, 64> dos{};
  // Two bytes are read first so that a short file of another kind answers Unparsed, while a short
  // one that starts "MZ" answers NotProgram below.
  if (!ReadAt(read, file_size, 0, 2, dos.data()) || dos[0] != 'M' || dos[1] != 'Z') {
    return Status::Unparsed;  // icon and cursor files, bitmaps ...: the system's business
  }
  if (!ReadAt(read, file_size, 0, dos.size(), dos.data())) return Status::NotProgram;
  const std::uint32_t pe = U32(&dos[0x3C]);
  std::array<std::uint8_t, 24> head{};
  // Again only the signature's start: an offset past the end means NotProgram, but "PE" followed
  // by a cut header means Truncated.
  if (!ReadAt(read, file_size, pe, 2, head.data())) return Status::NotProgram;
  const bool other_format = (head[0] == 'N' || head[0] == 'L') && (head[1] == 'E' || head[1] == 'X');
  if (other_format) return Status::Unparsed;  // 16-bit and linear programs: the system reads those
  if (head[0] != 'P' || head[1] != 'E') return Status::NotProgram;
  if (!ReadAt(read, file_size, pe, head.size(), head.data())) return Status::Truncated;
  if (head[2] || head[3]) return Status::NotProgram;
  const std::uint32_t sections = U16(&head[6]);
  const std::uint32_t optional_size = U16(&head[20]);
  if (sections > kMaxSections || optional_size < 2) return Status::Unparsed;
  std::vector<std::uint8_t> opt(optional_size);
  if (!ReadAt(read, file_size, std::uint64_t{pe} + 24, opt.size(), opt.data())) return Status::Truncated;
  const std::uint32_t magic = U16(&opt[0]);
  std::size_t count_at = 0;
  if (magic == 0x10B) count_at = 92;
  else if (magic == 0x20B) count_at = 108;
  else return Status::Unparsed;
  // After the 4-byte count come 8-byte directory entries, of which resources are the third: 92 + 4
  // + 16 = 112 for the 32-bit header, 128 for the 64-bit one.
  const std::size_t resource_at = count_at + 4 + 2 * 8;
  if (opt.size() < count_at + 4 || opt.size() < 64) return Status::Unparsed;
  layout.headersSize = U32(&opt[60]);
  // When the header lists fewer than three directories the rva stays 0, which ends as NoIcon.
  if (U32(&opt[count_at]) > 2 && opt.size() >= resource_at + 8) layout.resourceRva = U32(&opt[resource_at]);
  std::vector<std::uint8_t> table(std::size_t{sections} * 40);
  if (!ReadAt(read, file_size, std::uint64_t{pe} + 24 + optional_size, table.size(), table.data())) {
    return Status::Truncated;
  }
  for (std::uint32_t i = 0; i < sections; ++i) {
    const std::uint8_t* s = &table[i * 40];
    // The file stores the virtual size (8) before the virtual address (12), while Section has them
    // the other way round.
    layout.sections.push_back({U32(s + 12), U32(s + 8), U32(s + 16), U32(s + 20)});
  }
  return layout.resourceRva ? Status::Found : Status::NoIcon;
}

}  // namespace

PeIconGroup ReadFirstIconGroup(std::uint64_t file_size, const ByteReader& read) {
  using Status = PeIconGroup::Status;
  PeIconGroup result;
  result.status = ReadLayout(file_size, read, result.layout);
  if (result.status != Status::Found) return result;
  // Found so far meant only a resource directory; from here each early return must report
  // something else until the group has been read.
  result.status = Status::Unparsed;
  const ResourceTree tree(result.layout, file_size, read);
  const auto fail = [&] {
    if (tree.Truncated()) result.status = Status::Truncated;
    return result;
  };
  const auto root = tree.Directory(0);
  if (!root) return fail();
  const auto type = tree.Type(*root, kGroupIconType);
  if (!type) {
    result.status = Status::NoIcon;
    return result;
  }
  if (!(type->target & kHighBit)) return result;
  const auto groups = tree.Directory(type->target & ~kHighBit);
  if (!groups || groups->empty()) return fail();
  auto bytes = tree.OnlyLanguageData(groups->front());
  // Six bytes are the fixed header of an icon directory, so a caller can read its entry count
  // without a check of its own.
  if (!bytes || bytes->size() < 6) return fail();
  result.group = std::move(*bytes);
  result.status = Status::Found;
  return result;
}

PeIconImage ReadIconImage(const PeLayout& layout, std::uint16_t id, std::uint64_t file_size,
                          const ByteReader& read) {
  PeIconImage result;
  if (!layout.resourceRva) return result;
  const ResourceTree tree(layout, file_size, read);
  const auto fail = [&] {
    if (tree.Truncated()) result.status = PeIconImage::Status::Truncated;
    return result;
  };
  const auto root = tree.Directory(0);
  if (!root) return fail();
  const auto type = tree.Type(*root, kIconType);
  if (!type || !(type->target & kHighBit)) return fail();
  const auto icons = tree.Directory(type->target & ~kHighBit);
  if (!icons) return fail();
  for (const Entry& e : *icons) {
    // Named entries are passed over, since images are referred to by number; an id without a match
    // ends as Unparsed.
    if (e.name & kHighBit || e.name != id) continue;
    auto bytes = tree.OnlyLanguageData(e);
    if (!bytes) return fail();
    result.status = PeIconImage::Status::Found;
    result.bytes = std::move(*bytes);
    return result;
  }
  return fail();
}

}  // namespace delmo::engine
