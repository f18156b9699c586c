#pragma once

// Our own entry to ntdll: the calls the process layer makes, resolved once through
// GetProcAddress into a table that tests replace with fakes. The records are those of
// system/core/nt_layouts.h in the width of this build.

#include <windows.h>

#include <cstdint>

#include "system/core/nt_layouts.h"

namespace delmo::sys {

using NtPtr = std::uintptr_t;
using NtObjectAttributes = nt::ObjectAttributesT<NtPtr>;
using NtClientId = nt::ClientIdT<NtPtr>;
using NtBasicInformation = nt::ProcessBasicInformationT<NtPtr>;
using NtMemoryRegion = nt::MemoryRegionT<NtPtr>;
using NtPebHead = nt::PebHeadT<NtPtr>;
using NtTebHead = nt::TebHeadT<NtPtr>;

static_assert(sizeof(NtMemoryRegion) == sizeof(MEMORY_BASIC_INFORMATION));

inline constexpr LONG kStatusSuccess = 0;
inline constexpr LONG kStatusInfoLengthMismatch = static_cast<LONG>(0xC0000004);
inline constexpr LONG kStatusBufferOverflow = static_cast<LONG>(0x80000005);

// Classes and access masks the layer uses.
inline constexpr ULONG kSystemProcessInformation = 5;
inline constexpr ULONG kSystemModuleInformation = 11;
inline constexpr ULONG kSystemHandleInformation = 16;
inline constexpr ULONG kSystemExtendedHandleInformation = 64;
inline constexpr ULONG kProcessBasicInformation = 0;
inline constexpr ULONG kMemoryBasicInformation = 0;
inline constexpr ULONG kMemorySectionName = 2;
inline constexpr ACCESS_MASK kProcessRead = 0x410;  // query information and read memory
inline constexpr ACCESS_MASK kProcessTerminate = 1;
inline constexpr ACCESS_MASK kThreadSuspendResume = 2;

struct NtApi {
  LONG(NTAPI* QuerySystemInformation)(ULONG info_class, void* buffer, ULONG length,
                                      ULONG* return_length);
  LONG(NTAPI* QueryInformationProcess)(HANDLE process, ULONG info_class, void* buffer,
                                       ULONG length, ULONG* return_length);
  LONG(NTAPI* QueryVirtualMemory)(HANDLE process, void* address, ULONG info_class, void* buffer,
                                  SIZE_T length, SIZE_T* return_length);
  LONG(NTAPI* ReadVirtualMemory)(HANDLE process, void* address, void* buffer, SIZE_T length,
                                 SIZE_T* read);
  LONG(NTAPI* OpenProcess)(HANDLE* process, ACCESS_MASK access, NtObjectAttributes* attributes,
                           NtClientId* client);
  LONG(NTAPI* OpenThread)(HANDLE* thread, ACCESS_MASK access, NtObjectAttributes* attributes,
                          NtClientId* client);
  LONG(NTAPI* SuspendThread)(HANDLE thread, ULONG* previous_count);
  LONG(NTAPI* ResumeThread)(HANDLE thread, ULONG* previous_count);
  LONG(NTAPI* TerminateProcess)(HANDLE process, LONG exit_status);
  LONG(NTAPI* Close)(HANDLE handle);
  DWORD(WINAPI* GetVersion)();
};

// The table in use: ntdll's own until a test installs another.
const NtApi& Nt();
// ntdll's entries, resolved on first use.
const NtApi& RealNtApi();
// Installs a table; returns the one it replaces.
NtApi SetNtApi(const NtApi& api);

class ScopedNtApi {
 public:
  explicit ScopedNtApi(const NtApi& api) : previous_(SetNtApi(api)) {}
  ~ScopedNtApi() { SetNtApi(previous_); }
  ScopedNtApi(const ScopedNtApi&) = delete;
  ScopedNtApi& operator=(const ScopedNtApi&) = delete;

 private:
  NtApi previous_;
};

}  // namespace delmo::sys
