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

// The original content of a quarantine file; nullopt when it has no separator at an even
// offset within the leading bytes, its container is refused, or the decoded length differs
// from the header's size field.
std::optional<std::vector<std::uint8_t>> RestoreQuarantineContent(std::vector<std::uint8_t> file);

// The fields the quarantine list shows, read from a file's leading bytes as UTF-16LE split
// at "|": the path (field 0 from its sixth character), the size (field 1, decimal digits)
// and the name (field 2). nullopt with fewer than three fields or a size that is no number.
struct QuarantineHeaderFields {
  std::u16string originalPath;
  std::uint64_t size = 0;
  std::u16string detectionName;
};
std::optional<QuarantineHeaderFields> ParseQuarantineHeader(std::span<const std::uint8_t> head);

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
