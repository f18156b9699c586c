#pragma once

// Small steps over Nt() that the process layer shares.

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "system/nt_native.h"

namespace delmo::sys::detail {

// NtQuerySystemInformation into a growing buffer, starting at `initial` bytes (0: no buffer).
// On a length mismatch (or buffer overflow) the buffer grows to the larger of twice its size and the requested
// length plus slack (a quarter, at least 64 KiB), up to 64 MiB (the last round is given exactly
// that), so a list that grows between calls or a reported length of 0 cannot spin. Empty on failure;
// `status` gets the last status.
std::vector<std::uint8_t> QuerySystemInformation(ULONG info_class, std::size_t initial,
                                                 LONG* status = nullptr);

std::optional<NtMemoryRegion> QueryRegion(HANDLE process, std::uintptr_t address);
// The name of the file mapped at the address (MemorySectionName), from 4096 bytes growing as
// QuerySystemInformation's buffer does, up to the longest counted string.
std::optional<std::wstring> QuerySectionName(HANDLE process, std::uintptr_t address);
std::optional<NtBasicInformation> QueryBasicInformation(HANDLE process);
template <class T>
std::optional<T> ReadMemory(HANDLE process, std::uintptr_t address) {
  T value{};
  SIZE_T read = 0;
  if (Nt().ReadVirtualMemory(process, reinterpret_cast<void*>(address), &value, sizeof value,
                             &read) != kStatusSuccess)
    return std::nullopt;
  return value;
}

// Closes a handle from Nt() when it goes.
class NtHandle {
 public:
  explicit NtHandle(HANDLE handle = nullptr) : handle_(handle) {}
  ~NtHandle();
  NtHandle(const NtHandle&) = delete;
  NtHandle& operator=(const NtHandle&) = delete;
  HANDLE get() const { return handle_; }
  explicit operator bool() const { return handle_ != nullptr; }

 private:
  HANDLE handle_;
};

}  // namespace delmo::sys::detail
