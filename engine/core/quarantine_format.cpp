/*
 * Writes and reads a file made of a UTF-16LE text header, a separator and the content in a
 * container. BuildQuarantineFile scrambles the first bytes of the content, then encodes it;
 * RestoreQuarantineContent finds the container through the header, decodes it and unscrambles, in
 * the reverse order. Both readers of a file's head go through ReadQuarantineHead, so the listing
 * and the restore accept the same files. The rest picks a free one-character file name and
 * produces the texts of the marker files.
 */
#include "engine/core/quarantine_format.h"

#include <climits>

#include "engine/core/he3.h"

namespace delmo::engine {
namespace {

constexpr std::u16string_view kHeaderTag = u"DELMO";
constexpr char16_t kFieldEnd = u'|';
constexpr char16_t kFirstNameChar = 0x0100;
constexpr char16_t kNameCharLimit = 0xD800;  // surrogates and above are no single character
// Magic, checksum, length and count (11), 256 value pairs, 256 codes of up to 255 bits.
constexpr std::uint64_t kMaxContainerOverhead = 11 + 2 * 256 + 256 * 255 / 8;

void AppendUtf16Le(std::vector<std::uint8_t>& out, std::u16string_view text) {
  for (char16_t c : text) {
    out.push_back(static_cast<std::uint8_t>(c & 0xFF));
    out.push_back(static_cast<std::uint8_t>(c >> 8));
  }
}

std::u16string ReadUtf16Le(std::span<const std::uint8_t> bytes) {
  // Halving the length drops an odd last byte.
  std::u16string text(bytes.size() / 2, u'\0');
  for (std::size_t i = 0; i < text.size(); ++i)
    text[i] = static_cast<char16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
  return text;
}

std::u16string Decimal(std::uint64_t n) {
  std::u16string digits;
  // Runs at least once, so 0 becomes "0"; an empty field would be refused by ParseDecimal.
  do {
    digits.insert(digits.begin(), static_cast<char16_t>(u'0' + n % 10));
    n /= 10;
  } while (n != 0);
  return digits;
}

std::optional<std::uint64_t> ParseDecimal(std::u16string_view text) {
  // Eighteen digits stay below 10^18 and so fit 64 bits, which spares an overflow check in the
  // loop.
  if (text.empty() || text.size() > 18) return std::nullopt;
  std::uint64_t n = 0;
  for (char16_t c : text) {
    if (c < u'0' || c > u'9') return std::nullopt;
    n = n * 10 + static_cast<std::uint64_t>(c - u'0');
  }
  return n;
}

// The 0-based offset of the separator within the leading bytes, at even offsets only (the
// header before it is UTF-16).
std::optional<std::size_t> FindSeparator(std::span<const std::uint8_t> file) {
  const std::size_t head = file.size() < kQuarantineHeadBytes ? file.size() : kQuarantineHeadBytes;
  const std::string_view text(reinterpret_cast<const char*>(file.data()), head);
  for (std::size_t at = 0; at + kQuarantineSeparator.size() <= head; at += 2)
    if (text.substr(at, kQuarantineSeparator.size()) == kQuarantineSeparator) return at;
  return std::nullopt;
}

// The header and the layout a file's leading bytes and length give, when they are what the
// format writes.
struct QuarantineHead {
  QuarantineHeaderFields fields;
  QuarantineLayout layout;
};
// Takes either the whole file or just its leading bytes: the head is trimmed to one fixed window
// first, so both give the same answer. fileLength is the length of the whole file.
std::optional<QuarantineHead> ReadQuarantineHead(std::span<const std::uint8_t> head, std::uint64_t fileLength) {
  if (head.size() > kQuarantineHeadBytes) head = head.first(kQuarantineHeadBytes);
  if (head.size() > fileLength) return std::nullopt;
  const std::optional<std::size_t> separator = FindSeparator(head);
  if (!separator) return std::nullopt;
  auto header = ParseQuarantineHeader(head.first(*separator));
  // The same limit as in QuarantineFits, so a size that could not have been written is refused
  // before the arithmetic below.
  if (!header || header->size > static_cast<std::uint64_t>(INT32_MAX)) return std::nullopt;
  const QuarantineLayout layout{*separator + kQuarantineSeparator.size(), header->size};
  // Cannot go below zero: the separator lies within the head, which is no longer than the file.
  // For a size of 1000, the check below accepts containers of 125 to 9683 bytes (1000 + 8683).
  const std::uint64_t container = fileLength - layout.containerStart;
  // A container is never longer than its content plus the largest coded header and code
  // table, and never shorter than an eighth of it (every code is at least one bit).
  if (container > layout.size + kMaxContainerOverhead || container < layout.size / 8) return std::nullopt;
  return QuarantineHead{std::move(*header), layout};
}

// Lines A and B come out as A, CRLF, CRLF, B, CRLF, in UTF-16LE without a byte order mark.
std::vector<std::uint8_t> MarkerText(std::initializer_list<std::u16string_view> lines) {
  std::vector<std::uint8_t> out;
  bool first = true;
  for (std::u16string_view line : lines) {
    if (!first) AppendUtf16Le(out, u"\r\n");  // an empty line between lines
    first = false;
    AppendUtf16Le(out, line);
    AppendUtf16Le(out, u"\r\n");
  }
  return out;
}

}  // namespace

// XOR with the same key undoes itself, so this one function both scrambles and restores. Content
// shorter than kScrambledBytes is changed throughout.
void ScrambleHead(std::span<std::uint8_t> bytes) {
  const std::size_t n = bytes.size() < kScrambledBytes ? bytes.size() : kScrambledBytes;
  for (std::size_t i = 0; i < n; ++i) bytes[i] ^= kScrambleKey;
}

// Path C:\a, size 12 and name X give "DELMOC:\a|12|X|"; nothing stands between the tag and the
// path.
std::u16string QuarantineHeader(std::u16string_view originalPath, std::uint64_t size,
                                std::u16string_view detectionName) {
  std::u16string h(kHeaderTag);
  h += originalPath;
  h += kFieldEnd;
  h += Decimal(size);
  h += kFieldEnd;
  h += detectionName;
  h += kFieldEnd;
  return h;
}

bool QuarantineFits(std::u16string_view originalPath, std::uint64_t size, std::u16string_view detectionName) {
  return size <= static_cast<std::uint64_t>(INT32_MAX) &&  // the container's length is signed 32-bit
         QuarantineHeader(originalPath, size, detectionName).size() <= kMaxQuarantineHeaderChars;
}

std::optional<std::vector<std::uint8_t>> BuildQuarantineFile(std::u16string_view originalPath,
                                                            std::u16string_view detectionName,
                                                            std::span<const std::uint8_t> content) {
  if (!QuarantineFits(originalPath, content.size(), detectionName)) return std::nullopt;
  const std::u16string header = QuarantineHeader(originalPath, content.size(), detectionName);
  std::vector<std::uint8_t> body(content.begin(), content.end());
  // Empty content gets no container at all: the file ends at the separator, and
  // DecodeQuarantineContainer accepts that as size 0.
  if (!body.empty()) {
    // Must come before the encoding, because restoring unscrambles what the decoder gives back.
    ScrambleHead(body);
    if (!EncodeByte(body)) return std::nullopt;
  }
  std::vector<std::uint8_t> file;
  file.reserve(header.size() * 2 + kQuarantineSeparator.size() + body.size());
  AppendUtf16Le(file, header);
  file.insert(file.end(), kQuarantineSeparator.begin(), kQuarantineSeparator.end());
  file.insert(file.end(), body.begin(), body.end());
  return file;
}

std::optional<QuarantineLayout> ReadQuarantineLayout(std::span<const std::uint8_t> head,
                                                     std::uint64_t fileLength) {
  const auto read = ReadQuarantineHead(head, fileLength);
  if (!read) return std::nullopt;
  return read->layout;
}

std::optional<QuarantineHeaderFields> ReadListedQuarantineHeader(std::span<const std::uint8_t> head,
                                                                 std::uint64_t fileLength) {
  auto read = ReadQuarantineHead(head, fileLength);
  if (!read) return std::nullopt;
  return std::move(read->fields);
}

std::optional<std::vector<std::uint8_t>> DecodeQuarantineContainer(std::vector<std::uint8_t> container,
                                                                   std::uint64_t size) {
  // Compared with Refused instead of calling DecodeByte, which also returns false for a stored
  // container, the form used when coding saves nothing.
  if (!container.empty() && DecodeContainer(container) == DecodeOutcome::Refused) return std::nullopt;
  // A stored container carries no checksum, so this comparison is what notices one that was cut
  // short.
  if (container.size() != size) return std::nullopt;
  ScrambleHead(container);
  return container;
}

std::optional<std::vector<std::uint8_t>> RestoreQuarantineContent(std::span<const std::uint8_t> file) {
  const auto layout = ReadQuarantineLayout(file, file.size());
  if (!layout) return std::nullopt;
  const auto container = file.subspan(layout->containerStart);
  return DecodeQuarantineContainer({container.begin(), container.end()}, layout->size);
}

std::optional<QuarantineHeaderFields> ParseQuarantineHeader(std::span<const std::uint8_t> head) {
  const std::u16string text = ReadUtf16Le(head);
  if (!text.starts_with(kHeaderTag)) return std::nullopt;  // every header the program writes has it
  // The first bar ends the path, so a path must not contain one. In "DELMOC:\a|12|X|" the bars are
  // at 9, 12 and 14: the path is the 4 characters from 5, the size the 2 from 10, the name the 1
  // from 13.
  const std::size_t end0 = text.find(kFieldEnd);
  if (end0 == std::u16string::npos) return std::nullopt;
  const std::size_t end1 = text.find(kFieldEnd, end0 + 1);
  if (end1 == std::u16string::npos) return std::nullopt;
  // The last bar may be missing; the name then runs to the end of the header.
  const std::size_t end2 = text.find(kFieldEnd, end1 + 1);
  QuarantineHeaderFields fields;
  const std::u16string_view all(text);
  const auto size = ParseDecimal(all.substr(end0 + 1, end1 - end0 - 1));
  if (!size) return std::nullopt;
  fields.size = *size;
  // Copied into strings of their own, as the views point into the local text.
  fields.originalPath = std::u16string(all.substr(kHeaderTag.size(), end0 - kHeaderTag.size()));
  fields.detectionName = std::u16string(all.substr(end1 + 1, end2 == std::u16string::npos ? end2 : end2 - end1 - 1));
  return fields;
}

std::optional<std::u16string> FirstFreeQuarantineName(
    const std::function<bool(std::u16string_view name)>& takenName) {
  // Offers 0x0100 to 0xD7FF in ascending order, 55,040 names, and gives nothing once all are
  // taken. The lowest free one wins, so names freed earlier are used again.
  for (char16_t c = kFirstNameChar; c < kNameCharLimit; ++c) {
    const std::u16string name(1, c);
    if (!takenName(name)) return name;
  }
  return std::nullopt;
}

std::vector<std::uint8_t> QuarantineMarkerText() {
  return MarkerText({u"DELMO Advanced", u"This Folder for Quarantines Cleaned Viruses by DELMO",
                     u"File in this folder is Encrypt,if you want to restore a file you can open DELMO "
                     u"and Open Quarantine in quarantine you can click the Restore or more",
                     u"DELMO Antivirus"});
}

std::vector<std::uint8_t> LockMarkerText() {
  return MarkerText({u"DELMO Advanced", u"This Folder for Locked System Drives from Viruses by DELMO",
                     u"DELMO Antivirus"});
}

}  // namespace delmo::engine
