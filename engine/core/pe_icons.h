#pragma once

// The first icon group of a program file, read from its resource directory with bounded reads
// (no loader involved), and the icon images it names. Anything this reader is not sure about
// answers Unparsed, so the caller can ask the system instead.

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace delmo::engine {

// Reads exactly count bytes at offset into out; false when the file has fewer.
using ByteReader = std::function<bool(std::uint64_t offset, std::size_t count, std::uint8_t* out)>;

// The part of a program file's layout the resource lookups need.
struct PeLayout {
  struct Section {
    std::uint32_t virtualAddress = 0;
    std::uint32_t virtualSize = 0;
    std::uint32_t rawSize = 0;
    std::uint32_t rawOffset = 0;
  };
  std::uint32_t headersSize = 0;
  std::uint32_t resourceRva = 0;  // 0: no resource directory
  std::vector<Section> sections;
};

struct PeIconGroup {
  enum class Status {
    NotProgram,  // starts "MZ" but is no program image the system could load: no icon either
    NoIcon,      // a program without an icon group
    Found,       // group holds the first icon group's bytes
    Truncated,   // a program image whose headers or resources run past the end of the file
    Unparsed     // not "MZ", or something this reader does not handle: ask the system
  } status = Status::Unparsed;
  PeLayout layout;
  std::vector<std::uint8_t> group;  // the icon directory header and its 14-byte entries
};

// Resource data larger than this is not read (no real icon comes near it).
inline constexpr std::uint32_t kMaxIconResourceBytes = 4u << 20;

// The first icon group in directory order (named groups before numbered ones, ascending), in
// its only language.
PeIconGroup ReadFirstIconGroup(std::uint64_t file_size, const ByteReader& read);

struct PeIconImage {
  enum class Status {
    Found,      // bytes holds the image
    Truncated,  // it runs past the end of the file
    Unparsed    // missing, in several languages, or not readable as a resource
  } status = Status::Unparsed;
  std::vector<std::uint8_t> bytes;
};

// The icon image resource with this numeric id, in its only language.
PeIconImage ReadIconImage(const PeLayout& layout, std::uint16_t id, std::uint64_t file_size,
                          const ByteReader& read);

}  // namespace delmo::engine
