/*
 * Turns raw ntdll buffers of either pointer width into plain lists, strings and ids, without
 * calling the system. The public readers fetch fixed-size records through ReadAt, which refuses a
 * record that does not fit whole, and the two that yield counted strings share CountedText. Counts
 * found in a buffer are checked against the bytes left before records are read by them. There is
 * no shared state: a result depends only on the arguments, and damaged input gives a shorter or
 * empty result.
 */
#include "system/core/nt_buffers.h"

#include <cstring>

#include "system/core/nt_layouts.h"

namespace delmo::sys::nt {
namespace {

template <class T>
bool ReadAt(Bytes buffer, std::size_t offset, T& out) {
  // The offset is compared first because the subtraction is unsigned and would wrap for an offset
  // past the end. On failure out is left untouched, so a caller that passed an uninitialised
  // record must not use it.
  if (offset > buffer.size() || buffer.size() - offset < sizeof(T)) return false;
  // Copying rather than casting the pointer lets a record start at any offset, aligned or not.
  std::memcpy(&out, buffer.data() + offset, sizeof(T));
  return true;
}

// The text of a counted string whose Buffer points into the buffer at `address`.
template <class Ptr>
std::u16string CountedText(Bytes buffer, std::uint64_t address, const UnicodeStringT<Ptr>& s) {
  std::u16string text;
  std::uint64_t at = s.Buffer;
  // A pointer below the buffer's own address would wrap in the subtraction that follows. With
  // address 0x10000, a Buffer of 0x10040 means offset 0x40.
  if (s.Length == 0 || at < address) return text;
  std::uint64_t offset = at - address;
  if (offset > buffer.size() || buffer.size() - offset < s.Length) return text;
  // Length counts bytes, so an odd one loses its last byte: 7 gives three characters.
  text.resize(s.Length / 2);
  std::memcpy(text.data(), buffer.data() + offset, text.size() * 2);
  return text;
}

}  // namespace

template <class Ptr>
std::vector<ProcessListEntry> ParseProcessList(Bytes buffer, std::uint64_t address,
                                               std::size_t threads_at) {
  using Entry = SystemProcessEntryT<Ptr>;
  using Thread = SystemThreadEntryT<Ptr>;
  if (threads_at == 0) threads_at = sizeof(Entry);
  std::vector<ProcessListEntry> list;
  std::size_t offset = 0;
  for (;;) {
    // The whole Entry is read even when threads_at is smaller than it. With 136 in the 32-bit
    // layout its tail overlaps the thread records, but the fields used here end at byte 80.
    Entry entry;
    if (!ReadAt(buffer, offset, entry)) break;
    // The next entry starts after this one's fixed part: a shorter link means a damaged buffer
    // (8-byte links made a million entries of a 1 MiB buffer).
    if (entry.NextEntryOffset != 0 && entry.NextEntryOffset < threads_at) break;
    ProcessListEntry item;
    item.processId = static_cast<std::uint32_t>(entry.UniqueProcessId);
    item.parentProcessId = static_cast<std::uint32_t>(entry.InheritedFromUniqueProcessId);
    item.threadCount = entry.NumberOfThreads;
    item.handleCount = entry.HandleCount;
    // Thread records and the name are read only where they lie inside this entry, so nothing
    // is read twice and what is kept never outgrows the buffer.
    const std::size_t end = entry.NextEntryOffset == 0 || entry.NextEntryOffset > buffer.size() - offset
                                ? buffer.size()
                                : offset + entry.NextEntryOffset;
    const Bytes own = buffer.subspan(offset, end - offset);
    // The span now starts at this entry, so the address moves by the same offset to keep the
    // string pointer in step with it.
    item.imageName = CountedText<Ptr>(own, address + offset, entry.ImageName);
    std::size_t first = offset + threads_at;
    // Dividing the room avoids a product that could overflow. A 32-bit entry of 312 bytes with
    // records at 184 has room for 128 / 64 = 2 threads; if it claims 3, threadIds stays empty
    // while threadCount still says 3.
    if (first <= end && entry.NumberOfThreads <= (end - first) / sizeof(Thread)) {
      item.threadIds.reserve(entry.NumberOfThreads);
      for (std::uint32_t t = 0; t < entry.NumberOfThreads; ++t) {
        Thread thread;
        ReadAt(buffer, first + t * sizeof(Thread), thread);
        item.threadIds.push_back(static_cast<std::uint32_t>(thread.ClientId.UniqueThread));
      }
    }
    list.push_back(std::move(item));
    // Links only go forward, so a chain cannot loop; one that leaves the buffer ends it.
    if (entry.NextEntryOffset == 0 || entry.NextEntryOffset > buffer.size() - offset) break;
    // The check above keeps offset within the buffer, which the subtractions from buffer.size()
    // rely on.
    offset += entry.NextEntryOffset;
  }
  return list;
}

template <class Ptr>
std::vector<std::uint32_t> ParseHandleOwners(Bytes buffer, bool extended) {
  std::vector<std::uint32_t> owners;
  std::uint64_t count = 0;
  std::size_t first = 0;
  std::size_t entry_size = 0;
  if (extended) {
    Ptr n;
    if (!ReadAt(buffer, 0, n)) return owners;
    count = n;
    first = offsetof(HandleTableExT<Ptr>, Handles);
    entry_size = sizeof(HandleEntryExT<Ptr>);
  } else {
    std::uint32_t n;
    if (!ReadAt(buffer, 0, n)) return owners;
    count = n;
    first = offsetof(HandleTableT<Ptr>, Handles);
    entry_size = sizeof(HandleEntryT<Ptr>);
  }
  // The count can be readable while the entries' start is not: in the 64-bit layout a 4-byte
  // buffer holds the count, but entries begin at 8.
  if (first > buffer.size()) return owners;
  std::uint64_t fits = (buffer.size() - first) / entry_size;
  // Clamped before the reserve, so a false count cannot ask for huge memory. A 40-byte buffer in
  // the 32-bit layout claiming 5 entries yields (40 - 4) / 16 = 2. It also means the reads in the
  // loop cannot fail.
  if (count > fits) count = fits;
  owners.reserve(static_cast<std::size_t>(count));
  for (std::uint64_t i = 0; i < count; ++i) {
    std::size_t at = first + static_cast<std::size_t>(i) * entry_size;
    if (extended) {
      HandleEntryExT<Ptr> e;
      ReadAt(buffer, at, e);
      owners.push_back(static_cast<std::uint32_t>(e.UniqueProcessId));
    } else {
      HandleEntryT<Ptr> e;
      ReadAt(buffer, at, e);
      owners.push_back(e.UniqueProcessId);
    }
  }
  return owners;
}

template <class Ptr>
std::vector<KernelModule> ParseKernelModules(Bytes buffer) {
  using Entry = KernelModuleEntryT<Ptr>;
  std::vector<KernelModule> modules;
  std::uint32_t count;
  if (!ReadAt(buffer, 0, count)) return modules;
  std::size_t first = offsetof(KernelModuleListT<Ptr>, Modules);
  if (first > buffer.size()) return modules;
  std::uint64_t fits = (buffer.size() - first) / sizeof(Entry);
  if (count > fits) count = static_cast<std::uint32_t>(fits);
  for (std::uint32_t i = 0; i < count; ++i) {
    Entry e;
    ReadAt(buffer, first + i * sizeof(Entry), e);
    KernelModule m;
    m.base = e.ImageBase;
    m.size = e.ImageSize;
    // The path may fill all 256 bytes with no terminator, so the search is bounded.
    std::size_t length = strnlen(e.FullPathName, sizeof e.FullPathName);
    for (std::size_t c = 0; c < length; ++c)
      m.path.push_back(static_cast<char16_t>(static_cast<unsigned char>(e.FullPathName[c])));
    // substr throws for a start past the end, so such an offset leaves the name empty; one equal
    // to length gives an empty name too.
    if (e.OffsetToFileName <= length) m.name = m.path.substr(e.OffsetToFileName);
    modules.push_back(std::move(m));
  }
  return modules;
}

template <class Ptr>
std::u16string ParseCountedString(Bytes buffer, std::uint64_t address) {
  UnicodeStringT<Ptr> s;
  if (!ReadAt(buffer, 0, s)) return {};
  return CountedText<Ptr>(buffer, address, s);
}

template <class Ptr>
std::optional<std::uint32_t> MatchThreadBlock(Bytes head, std::uint64_t peb,
                                              std::uint32_t process_id) {
  TebHeadT<Ptr> teb;
  if (!ReadAt(head, 0, teb)) return std::nullopt;
  // The process id is compared at full pointer width, before anything is narrowed.
  if (teb.ProcessEnvironmentBlock != peb || teb.ClientId.UniqueProcess != process_id)
    return std::nullopt;
  return static_cast<std::uint32_t>(teb.ClientId.UniqueThread);
}

// The templates are defined in this source file, so other files can link only to the widths
// instantiated here. A new public reader needs its own line in the macro.
#define DELMO_NT_WIDTH(P)                                                                       \
  template std::vector<ProcessListEntry> ParseProcessList<P>(Bytes, std::uint64_t,          \
                                                             std::size_t);                  \
  template std::vector<std::uint32_t> ParseHandleOwners<P>(Bytes, bool);                     \
  template std::vector<KernelModule> ParseKernelModules<P>(Bytes);                           \
  template std::u16string ParseCountedString<P>(Bytes, std::uint64_t);                       \
  template std::optional<std::uint32_t> MatchThreadBlock<P>(Bytes, std::uint64_t, std::uint32_t);
DELMO_NT_WIDTH(std::uint32_t)
DELMO_NT_WIDTH(std::uint64_t)
#undef DELMO_NT_WIDTH

}  // namespace delmo::sys::nt
