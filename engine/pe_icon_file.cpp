#include "engine/pe_icon_file.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/core/pe_icons.h"
#include "engine/file.h"

namespace delmo::engine {
namespace {

// The headers sit in the first page: one read serves the layout, the rest reads what it names.
constexpr std::size_t kHeadBytes = 4096;

class HandleReader {
 public:
  explicit HandleReader(HANDLE file) : file_(file) {}

  bool Read(std::uint64_t offset, std::size_t count, std::uint8_t* out) {
    if (head_loaded_ && offset + count <= head_.size()) {
      std::memcpy(out, head_.data() + offset, count);
      return true;
    }
    if (!head_loaded_ && offset + count <= kHeadBytes) {
      head_loaded_ = true;
      head_.resize(kHeadBytes);
      DWORD got = 0;
      if (!ReadAt(0, head_.data(), kHeadBytes, got)) got = 0;
      head_.resize(got);
      return Read(offset, count, out);
    }
    DWORD got = 0;
    return count <= MAXDWORD && ReadAt(offset, out, static_cast<DWORD>(count), got) && got == count;
  }

 private:
  bool ReadAt(std::uint64_t offset, void* out, DWORD count, DWORD& got) {
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(offset);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    return ReadFile(file_, out, count, &got, &at) != 0;
  }

  HANDLE file_;
  bool head_loaded_ = false;
  std::vector<std::uint8_t> head_;
};

}  // namespace

PeIconLookup ReadSmallIcon(HANDLE file) {
  PeIconLookup result;
  const std::int64_t size = VbFileLen(file);
  if (size < 0) return result;
  HandleReader reader(file);
  const ByteReader read = [&reader](std::uint64_t offset, std::size_t count, std::uint8_t* out) {
    return reader.Read(offset, count, out);
  };
  const PeIconGroup group = ReadFirstIconGroup(static_cast<std::uint64_t>(size), read);
  switch (group.status) {
    case PeIconGroup::Status::NotProgram:
    case PeIconGroup::Status::Truncated:  // the extractor itself reads past its view on these
    case PeIconGroup::Status::NoIcon: result.outcome = PeIconLookup::Outcome::NoIcon; return result;
    case PeIconGroup::Status::Unparsed: return result;
    case PeIconGroup::Status::Found: break;
  }
  // As the extractor does when asked for both sizes at once: the entry is picked for the large
  // size and drawn at the small one (a 16x16 entry beside a 32x32 one is not used).
  const int cx = GetSystemMetrics(SM_CXSMICON);
  const int cy = GetSystemMetrics(SM_CYSMICON);
  std::vector<std::uint8_t> directory = group.group;
  const int id = LookupIconIdFromDirectoryEx(directory.data(), TRUE, GetSystemMetrics(SM_CXICON),
                                             GetSystemMetrics(SM_CYICON), LR_DEFAULTCOLOR);
  if (id <= 0 || id > 0xFFFF) return result;
  PeIconImage image = ReadIconImage(group.layout, static_cast<std::uint16_t>(id), static_cast<std::uint64_t>(size), read);
  if (image.status == PeIconImage::Status::Truncated) result.outcome = PeIconLookup::Outcome::NoIcon;
  if (image.status != PeIconImage::Status::Found) return result;
  HICON icon = CreateIconFromResourceEx(image.bytes.data(), static_cast<DWORD>(image.bytes.size()), TRUE,
                                        0x00030000, cx, cy, LR_DEFAULTCOLOR);
  if (!icon) return result;
  result.outcome = PeIconLookup::Outcome::Icon;
  result.icon = icon;
  return result;
}

}  // namespace delmo::engine
