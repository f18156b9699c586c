// Any bytes as the buffers ntdll fills, read in both layouts by every reader: they must end,
// keep no more than the buffer holds and never touch memory they do not own.

#include <cstddef>
#include <cstdint>

#include "system/core/nt_buffers.h"
#include "system/core/nt_layouts.h"

namespace {

using delmo::sys::nt::Bytes;

template <class Ptr>
void ReadAll(Bytes buffer) {
  namespace nt = delmo::sys::nt;
  constexpr std::uint64_t kAddress = 0x10000;
  for (std::size_t threads_at : {std::size_t{0}, nt::kLegacyThreadRecordsAt}) {
    std::size_t kept = 0;
    const auto list = nt::ParseProcessList<Ptr>(buffer, kAddress, threads_at);
    for (const auto& entry : list) kept += entry.threadIds.size() * 4 + entry.imageName.size() * 2;
    const std::size_t entry_bytes = threads_at != 0 ? threads_at : sizeof(nt::SystemProcessEntryT<Ptr>);
    if (list.size() > buffer.size() / entry_bytes + 1) __builtin_trap();
    if (kept > 2 * buffer.size()) __builtin_trap();
  }
  for (bool extended : {false, true})
    if (nt::ParseHandleOwners<Ptr>(buffer, extended).size() > buffer.size()) __builtin_trap();
  if (nt::ParseKernelModules<Ptr>(buffer).size() > buffer.size()) __builtin_trap();
  if (nt::ParseCountedString<Ptr>(buffer, kAddress).size() * 2 > buffer.size()) __builtin_trap();
  (void)nt::MatchThreadBlock<Ptr>(buffer, kAddress, 4);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const Bytes buffer(data, size);
  ReadAll<std::uint32_t>(buffer);
  ReadAll<std::uint64_t>(buffer);
  return 0;
}
