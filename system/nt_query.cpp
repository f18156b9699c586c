#include "system/nt_query.h"

#include <algorithm>

#include "system/core/nt_buffers.h"
#include "system/process_list.h"

namespace delmo::sys::detail {
namespace {

constexpr std::size_t kMaxBuffer = 64u << 20;
constexpr std::size_t kSectionNameBuffer = 4096;

}  // namespace

std::vector<std::uint8_t> QuerySystemInformation(ULONG info_class, std::size_t initial,
                                                 LONG* status) {
  std::vector<std::uint8_t> buffer(initial);
  LONG last = kStatusInfoLengthMismatch;
  // Each round at least doubles the buffer, so the cap ends the loop in a few rounds.
  for (;;) {
    ULONG needed = 0;
    last = Nt().QuerySystemInformation(info_class, buffer.empty() ? nullptr : buffer.data(),
                                       static_cast<ULONG>(buffer.size()), &needed);
    if (last == kStatusSuccess) break;
    if (last != kStatusInfoLengthMismatch) break;
    std::size_t slack = std::max<std::size_t>(needed / 4, 64u << 10);
    std::size_t next = std::max<std::size_t>(buffer.size() * 2, std::size_t{needed} + slack);
    if (buffer.size() >= kMaxBuffer) break;
    buffer.assign(std::min(next, kMaxBuffer), 0);
  }
  if (status) *status = last;
  if (last != kStatusSuccess) buffer.clear();
  return buffer;
}

std::optional<NtMemoryRegion> QueryRegion(HANDLE process, std::uintptr_t address) {
  NtMemoryRegion region{};
  SIZE_T returned = 0;
  if (Nt().QueryVirtualMemory(process, reinterpret_cast<void*>(address), kMemoryBasicInformation,
                              &region, sizeof region, &returned) != kStatusSuccess)
    return std::nullopt;
  return region;
}

std::optional<std::wstring> QuerySectionName(HANDLE process, std::uintptr_t address) {
  std::vector<std::uint8_t> buffer(kSectionNameBuffer);
  SIZE_T returned = 0;
  if (Nt().QueryVirtualMemory(process, reinterpret_cast<void*>(address), kMemorySectionName,
                              buffer.data(), buffer.size(), &returned) != kStatusSuccess)
    return std::nullopt;
  std::u16string text = nt::ParseCountedString<NtPtr>(
      buffer, reinterpret_cast<std::uintptr_t>(buffer.data()));
  return std::wstring(text.begin(), text.end());
}

std::optional<NtBasicInformation> QueryBasicInformation(HANDLE process) {
  NtBasicInformation info{};
  ULONG returned = 0;
  if (Nt().QueryInformationProcess(process, kProcessBasicInformation, &info, sizeof info,
                                   &returned) != kStatusSuccess)
    return std::nullopt;
  return info;
}

NtHandle::~NtHandle() {
  if (handle_) CloseObjectHandle(handle_);
}

}  // namespace delmo::sys::detail
