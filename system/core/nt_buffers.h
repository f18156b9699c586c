#pragma once

// Readers of the buffers that ntdll fills, over plain bytes. Every offset, count and link is
// checked against the buffer: a damaged buffer ends the walk with what was read so far. The
// width is a template argument (std::uint32_t or std::uint64_t), so either layout can be fed.
// `address` is where the buffer sat when it was filled: counted strings point into it.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace delmo::sys::nt {

using Bytes = std::span<const std::uint8_t>;

struct ProcessListEntry {
  std::uint32_t processId = 0;
  std::uint32_t parentProcessId = 0;
  std::uint32_t threadCount = 0;
  std::uint32_t handleCount = 0;
  std::u16string imageName;
  std::vector<std::uint32_t> threadIds;  // empty when the thread records do not fit
};

struct KernelModule {
  std::uint64_t base = 0;
  std::uint32_t size = 0;
  std::u16string path;
  std::u16string name;
};

// Class 5. threads_at is the offset of an entry's thread records (sizeof the entry, or
// kLegacyThreadRecordsAt on old 32-bit systems; 0 means sizeof the entry).
template <class Ptr>
std::vector<ProcessListEntry> ParseProcessList(Bytes buffer, std::uint64_t address,
                                               std::size_t threads_at = 0);

// Class 16 (extended = false) or class 64 (extended = true): the owner of every entry, in order.
template <class Ptr>
std::vector<std::uint32_t> ParseHandleOwners(Bytes buffer, bool extended);

// Class 11.
template <class Ptr>
std::vector<KernelModule> ParseKernelModules(Bytes buffer);

// A counted wide string at the start of the buffer (the section name of NtQueryVirtualMemory
// class 2). Empty when its text does not lie inside the buffer.
template <class Ptr>
std::u16string ParseCountedString(Bytes buffer, std::uint64_t address);

// The thread id of a thread environment block head when it belongs to the process (its PEB
// pointer and its process id match).
template <class Ptr>
std::optional<std::uint32_t> MatchThreadBlock(Bytes head, std::uint64_t peb,
                                              std::uint32_t process_id);

}  // namespace delmo::sys::nt
