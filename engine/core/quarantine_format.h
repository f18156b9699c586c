#pragma once
// Quarantine files: a UTF-16LE header "DELMO" path "|" size "|" name "|", the single-byte
// separator "*****|", then the HE3/HE0 container of the content with its first 100 bytes
// XORed with 0x9E. Also the quarantine names and the marker texts of the two folders.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace delmo::engine {

inline constexpr std::uint8_t kScrambleKey = 0x9E;
inline constexpr std::size_t kScrambledBytes = 100;
inline constexpr std::string_view kQuarantineSeparator = "*****|";
// Readers look for the separator within this many leading bytes.
inline constexpr std::size_t kQuarantineHeadBytes = 1000;
// The longest header whose separator still ends within the leading bytes.
inline constexpr std::size_t kMaxQuarantineHeaderChars = 497;

// XORs offsets 0-99 (or all bytes of a shorter buffer) with the key; applying it twice
// gives the bytes back.
void ScrambleHead(std::span<std::uint8_t> bytes);

// "DELMO" + path + "|" + size + "|" + name + "|".
std::u16string QuarantineHeader(std::u16string_view originalPath, std::uint64_t size,
                                std::u16string_view detectionName);

// Whether the format holds a content of this size under this header (sizes below 2^31,
// headers of at most 497 characters).
bool QuarantineFits(std::u16string_view originalPath, std::uint64_t size, std::u16string_view detectionName);

// The whole quarantine file for a content; nullopt when the format cannot hold it (a
// content of 2^31 bytes or more, a header over 497 characters).
std::optional<std::vector<std::uint8_t>> BuildQuarantineFile(std::u16string_view originalPath,
                                                            std::u16string_view detectionName,
                                                            std::span<const std::uint8_t> content);

// Where a quarantine file's container starts and the content size its header gives, read
// from the file's leading bytes (at most kQuarantineHeadBytes) and its length. nullopt when
// there is no separator at an even offset, the header cannot be read, the size is 2^31 or
// more, or the container's length cannot belong to a content of that size; so a reader
// knows what it may allocate before it reads the container.
struct QuarantineLayout {
  std::size_t containerStart = 0;
  std::uint64_t size = 0;
};
std::optional<QuarantineLayout> ReadQuarantineLayout(std::span<const std::uint8_t> head,
                                                     std::uint64_t fileLength);

// The original content from a container (empty for an empty content) and the header's size;
// nullopt when the container is refused or decodes to another length.
std::optional<std::vector<std::uint8_t>> DecodeQuarantineContainer(std::vector<std::uint8_t> container,
                                                                   std::uint64_t size);

// The original content of a whole quarantine file: the two steps above.
std::optional<std::vector<std::uint8_t>> RestoreQuarantineContent(std::span<const std::uint8_t> file);

// The fields the quarantine list shows, read from a file's leading bytes as UTF-16LE split
// at "|": the path (field 0 after the "DELMO" tag), the size (field 1, decimal digits) and
// the name (field 2). nullopt without the tag, with fewer than three fields or a size that is
// no number.
struct QuarantineHeaderFields {
  std::u16string originalPath;
  std::uint64_t size = 0;
  std::u16string detectionName;
};
std::optional<QuarantineHeaderFields> ParseQuarantineHeader(std::span<const std::uint8_t> head);

// The fields of a file the list may show: only when its leading bytes and its length have the
// whole layout ReadQuarantineLayout checks, so a file that merely starts like a header is not
// taken for a quarantined one.
std::optional<QuarantineHeaderFields> ReadListedQuarantineHeader(std::span<const std::uint8_t> head,
                                                                 std::uint64_t fileLength);

// The first one-character name from U+0100 upward for which takenName (called with the
// name without extension) answers false; nullopt when every name below U+D800 is taken.
std::optional<std::u16string> FirstFreeQuarantineName(
    const std::function<bool(std::u16string_view name)>& takenName);

// Marker files written into newly created folders (UTF-16LE, no byte-order mark).
inline constexpr std::u16string_view kQuarantineMarkerFile = u"Quarantine.txt";
inline constexpr std::u16string_view kLockMarkerFile = u"QEN-Lock.ini";
std::vector<std::uint8_t> QuarantineMarkerText();
std::vector<std::uint8_t> LockMarkerText();

}  // namespace delmo::engine
