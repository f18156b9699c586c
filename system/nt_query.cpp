#include "system/nt_query.h"

#include <algorithm>

#include "system/core/nt_buffers.h"
#include "system/process_list.h"

namespace delmo::sys::detail {
namespace {

constexpr std::size_t kMaxBuffer = 64u << 20;
constexpr std::size_t kSectionNameBuffer = 4096;
// The name is a counted string: its header and at most 65,535 bytes of text.
constexpr std::size_t kMaxSectionNameBuffer = sizeof(nt::UnicodeStringT<NtPtr>) + 0x10000;

bool TooSmall(LONG status) { return status == kStatusInfoLengthMismatch || status == kStatusBufferOverflow; }

// query(buffer, needed) answers into the buffer and sets the length it asked for. While the
// answer is "too small" the buffer grows to the larger of twice its size and that length plus
// slack (a quarter, at least 64 KiB), up to `cap` (the last round is given exactly that), so a
// reported length of 0 or one that grows between calls cannot spin. Empty on failure.
template <class Query>
std::vector<std::uint8_t> QueryGrowing(std::size_t initial, std::size_t cap, Query query, LONG* status) {
  std::vector<std::uint8_t> buffer(initial);
  LONG last = kStatusInfoLengthMismatch;
  // Each round at least doubles the buffer, so the cap ends the loop in a few rounds.
  for (;;) {
    std::size_t needed = 0;
    last = query(buffer, needed);
    if (!TooSmall(last)) break;
    std::size_t slack = std::max<std::size_t>(needed / 4, 64u << 10);
    std::size_t next = std::max<std::size_t>(buffer.size() * 2, needed + slack);
    if (buffer.size() >= cap) break;
    buffer.assign(std::min(next, cap), 0);
  }
  if (status) *status = last;
  if (last != kStatusSuccess) buffer.clear();
  return buffer;
}

}  // namespace

std::vector<std::uint8_t> QuerySystemInformation(ULONG info_class, std::size_t initial,
                                                 LONG* status) {
  return QueryGrowing(initial, kMaxBuffer, [&](std::vector<std::uint8_t>& buffer, std::size_t& needed) {
    ULONG length = 0;
    const LONG result = Nt().QuerySystemInformation(info_class, buffer.empty() ? nullptr : buffer.data(),
                                                    static_cast<ULONG>(buffer.size()), &length);
    needed = length;
    return result;
  }, status);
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
  LONG status = kStatusSuccess;
  const auto buffer = QueryGrowing(kSectionNameBuffer, kMaxSectionNameBuffer,
                                   [&](std::vector<std::uint8_t>& into, std::size_t& needed) {
    SIZE_T length = 0;
    const LONG result = Nt().QueryVirtualMemory(process, reinterpret_cast<void*>(address), kMemorySectionName,
                                                into.data(), into.size(), &length);
    needed = length;
    return result;
  }, &status);
  if (status != kStatusSuccess) return std::nullopt;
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
