#pragma once

// The ntdll records the process layer reads, declared once over the pointer type so that the
// 32-bit and the 64-bit layouts come from the same source: Ptr is std::uint32_t or
// std::uint64_t. The Win32 side uses Ptr = std::uintptr_t; the byte walkers read hand-built
// buffers of either width. Windows aligns every 64-bit member to 8 on both widths; 32-bit Linux
// (the core's x87 test build) aligns them to 4, so the members that a narrower one precedes, and
// the first of records that follow a 32-bit count, say so.

#include <cstddef>
#include <cstdint>

namespace delmo::sys::nt {

template <class Ptr>
struct UnicodeStringT {
  std::uint16_t Length;  // bytes, no terminator
  std::uint16_t MaximumLength;
  alignas(sizeof(Ptr)) Ptr Buffer;
};

template <class Ptr>
struct ClientIdT {
  Ptr UniqueProcess;
  Ptr UniqueThread;
};

template <class Ptr>
struct ObjectAttributesT {
  std::uint32_t Length;
  alignas(sizeof(Ptr)) Ptr RootDirectory;
  Ptr ObjectName;
  std::uint32_t Attributes;
  alignas(sizeof(Ptr)) Ptr SecurityDescriptor;
  Ptr SecurityQualityOfService;
};

// NtQueryInformationProcess class 0.
template <class Ptr>
struct ProcessBasicInformationT {
  std::int32_t ExitStatus;
  alignas(sizeof(Ptr)) Ptr PebBaseAddress;
  Ptr AffinityMask;
  std::int32_t BasePriority;
  alignas(sizeof(Ptr)) Ptr UniqueProcessId;
  Ptr InheritedFromUniqueProcessId;
};

// NtQueryVirtualMemory class 0.
template <class Ptr>
struct MemoryRegionT {
  Ptr BaseAddress;
  Ptr AllocationBase;
  std::uint32_t AllocationProtect;
  alignas(sizeof(Ptr)) Ptr RegionSize;
  std::uint32_t State;
  std::uint32_t Protect;
  std::uint32_t Type;
};

// The head of the process environment block: as far as ProcessParameters.
template <class Ptr>
struct PebHeadT {
  std::uint8_t InheritedAddressSpace;
  std::uint8_t ReadImageFileExecOptions;
  std::uint8_t BeingDebugged;
  std::uint8_t BitField;
  alignas(sizeof(Ptr)) Ptr Mutant;
  Ptr ImageBaseAddress;
  Ptr Ldr;
  Ptr ProcessParameters;
};

// The head of a thread environment block: as far as its PEB pointer.
template <class Ptr>
struct TebHeadT {
  Ptr Tib[7];
  Ptr EnvironmentPointer;
  ClientIdT<Ptr> ClientId;
  Ptr ActiveRpcHandle;
  Ptr ThreadLocalStoragePointer;
  Ptr ProcessEnvironmentBlock;
};

// NtQuerySystemInformation class 5: one entry per process, its thread records after it.
template <class Ptr>
struct SystemProcessEntryT {
  std::uint32_t NextEntryOffset;
  std::uint32_t NumberOfThreads;
  alignas(8) std::uint64_t WorkingSetPrivateSize;
  std::uint32_t HardFaultCount;
  std::uint32_t NumberOfThreadsHighWatermark;
  std::uint64_t CycleTime;
  std::uint64_t CreateTime;
  std::uint64_t UserTime;
  std::uint64_t KernelTime;
  UnicodeStringT<Ptr> ImageName;
  std::int32_t BasePriority;
  alignas(sizeof(Ptr)) Ptr UniqueProcessId;
  Ptr InheritedFromUniqueProcessId;
  std::uint32_t HandleCount;
  std::uint32_t SessionId;
  alignas(sizeof(Ptr)) Ptr UniqueProcessKey;
  Ptr PeakVirtualSize;
  Ptr VirtualSize;
  std::uint32_t PageFaultCount;
  alignas(sizeof(Ptr)) Ptr PeakWorkingSetSize;
  Ptr WorkingSetSize;
  Ptr QuotaPeakPagedPoolUsage;
  Ptr QuotaPagedPoolUsage;
  Ptr QuotaPeakNonPagedPoolUsage;
  Ptr QuotaNonPagedPoolUsage;
  Ptr PagefileUsage;
  Ptr PeakPagefileUsage;
  Ptr PrivatePageCount;
  alignas(8) std::uint64_t IoCounters[6];
};

template <class Ptr>
struct SystemThreadEntryT {
  alignas(8) std::uint64_t KernelTime;
  std::uint64_t UserTime;
  std::uint64_t CreateTime;
  std::uint32_t WaitTime;
  alignas(sizeof(Ptr)) Ptr StartAddress;
  ClientIdT<Ptr> ClientId;
  std::int32_t Priority;
  std::int32_t BasePriority;
  std::uint32_t ContextSwitches;
  std::uint32_t ThreadState;
  std::uint32_t WaitReason;
};

// Class 16: a 32-bit count, then these entries (the owner is an unsigned 16-bit id).
template <class Ptr>
struct HandleEntryT {
  std::uint16_t UniqueProcessId;
  std::uint16_t CreatorBackTraceIndex;
  std::uint8_t ObjectTypeIndex;
  std::uint8_t HandleAttributes;
  std::uint16_t HandleValue;
  alignas(sizeof(Ptr)) Ptr Object;
  std::uint32_t GrantedAccess;
};
template <class Ptr>
struct HandleTableT {
  std::uint32_t NumberOfHandles;
  HandleEntryT<Ptr> Handles[1];
};

// Class 64: a pointer-sized count and a reserved word, then these entries (full-width owner).
template <class Ptr>
struct HandleEntryExT {
  alignas(sizeof(Ptr)) Ptr Object;
  Ptr UniqueProcessId;
  Ptr HandleValue;
  std::uint32_t GrantedAccess;
  std::uint16_t CreatorBackTraceIndex;
  std::uint16_t ObjectTypeIndex;
  std::uint32_t HandleAttributes;
  std::uint32_t Reserved;
};
template <class Ptr>
struct HandleTableExT {
  Ptr NumberOfHandles;
  Ptr Reserved;
  HandleEntryExT<Ptr> Handles[1];
};

// Class 11: a 32-bit count, then one entry per kernel module.
template <class Ptr>
struct KernelModuleEntryT {
  alignas(sizeof(Ptr)) Ptr Section;
  Ptr MappedBase;
  Ptr ImageBase;
  std::uint32_t ImageSize;
  std::uint32_t Flags;
  std::uint16_t LoadOrderIndex;
  std::uint16_t InitOrderIndex;
  std::uint16_t LoadCount;
  std::uint16_t OffsetToFileName;
  char FullPathName[256];
};
template <class Ptr>
struct KernelModuleListT {
  std::uint32_t NumberOfModules;
  KernelModuleEntryT<Ptr> Modules[1];
};

// The platform's 32-bit layouts.
using P32 = std::uint32_t;
static_assert(sizeof(UnicodeStringT<P32>) == 8 && offsetof(UnicodeStringT<P32>, Buffer) == 4);
static_assert(sizeof(ObjectAttributesT<P32>) == 24);
static_assert(sizeof(ProcessBasicInformationT<P32>) == 24);
static_assert(offsetof(ProcessBasicInformationT<P32>, PebBaseAddress) == 4);
static_assert(offsetof(ProcessBasicInformationT<P32>, InheritedFromUniqueProcessId) == 20);
static_assert(sizeof(MemoryRegionT<P32>) == 28 && offsetof(MemoryRegionT<P32>, AllocationBase) == 4);
static_assert(offsetof(MemoryRegionT<P32>, RegionSize) == 12);
static_assert(sizeof(PebHeadT<P32>) == 20 && offsetof(PebHeadT<P32>, BeingDebugged) == 2);
static_assert(offsetof(PebHeadT<P32>, ImageBaseAddress) == 8 && offsetof(PebHeadT<P32>, Ldr) == 12);
static_assert(offsetof(PebHeadT<P32>, ProcessParameters) == 16);
static_assert(sizeof(TebHeadT<P32>) == 52 && offsetof(TebHeadT<P32>, ClientId) == 32);
static_assert(offsetof(TebHeadT<P32>, ProcessEnvironmentBlock) == 48);
static_assert(offsetof(SystemProcessEntryT<P32>, NumberOfThreads) == 4);
static_assert(offsetof(SystemProcessEntryT<P32>, ImageName) == 56);
static_assert(offsetof(SystemProcessEntryT<P32>, UniqueProcessId) == 68);
static_assert(offsetof(SystemProcessEntryT<P32>, InheritedFromUniqueProcessId) == 72);
static_assert(offsetof(SystemProcessEntryT<P32>, HandleCount) == 76);
static_assert(sizeof(SystemProcessEntryT<P32>) == 184);
static_assert(sizeof(SystemThreadEntryT<P32>) == 64);
static_assert(offsetof(SystemThreadEntryT<P32>, ClientId) + sizeof(P32) == 36);
static_assert(offsetof(HandleTableT<P32>, Handles) == 4 && sizeof(HandleEntryT<P32>) == 16);
static_assert(offsetof(HandleTableExT<P32>, Handles) == 8 && sizeof(HandleEntryExT<P32>) == 28);
static_assert(offsetof(HandleEntryExT<P32>, UniqueProcessId) == 4);
static_assert(offsetof(KernelModuleListT<P32>, Modules) == 4 && sizeof(KernelModuleEntryT<P32>) == 284);
static_assert(offsetof(KernelModuleEntryT<P32>, ImageBase) == 8);
static_assert(offsetof(KernelModuleEntryT<P32>, ImageSize) == 12);
static_assert(offsetof(KernelModuleEntryT<P32>, OffsetToFileName) == 26);
static_assert(offsetof(KernelModuleEntryT<P32>, FullPathName) == 28);

// The 64-bit layouts.
using P64 = std::uint64_t;
static_assert(sizeof(UnicodeStringT<P64>) == 16 && offsetof(UnicodeStringT<P64>, Buffer) == 8);
static_assert(sizeof(ObjectAttributesT<P64>) == 48);
static_assert(sizeof(ProcessBasicInformationT<P64>) == 48);
static_assert(offsetof(ProcessBasicInformationT<P64>, PebBaseAddress) == 8);
static_assert(offsetof(ProcessBasicInformationT<P64>, InheritedFromUniqueProcessId) == 40);
static_assert(sizeof(MemoryRegionT<P64>) == 48 && offsetof(MemoryRegionT<P64>, AllocationBase) == 8);
static_assert(offsetof(MemoryRegionT<P64>, RegionSize) == 24);
static_assert(sizeof(PebHeadT<P64>) == 40 && offsetof(PebHeadT<P64>, BeingDebugged) == 2);
static_assert(offsetof(PebHeadT<P64>, ImageBaseAddress) == 16 && offsetof(PebHeadT<P64>, Ldr) == 24);
static_assert(offsetof(PebHeadT<P64>, ProcessParameters) == 32);
static_assert(sizeof(TebHeadT<P64>) == 104 && offsetof(TebHeadT<P64>, ClientId) == 64);
static_assert(offsetof(TebHeadT<P64>, ProcessEnvironmentBlock) == 96);
static_assert(offsetof(SystemProcessEntryT<P64>, ImageName) == 56);
static_assert(offsetof(SystemProcessEntryT<P64>, UniqueProcessId) == 80);
static_assert(offsetof(SystemProcessEntryT<P64>, InheritedFromUniqueProcessId) == 88);
static_assert(offsetof(SystemProcessEntryT<P64>, HandleCount) == 96);
static_assert(sizeof(SystemProcessEntryT<P64>) == 256);
static_assert(sizeof(SystemThreadEntryT<P64>) == 80);
static_assert(offsetof(SystemThreadEntryT<P64>, ClientId) + sizeof(P64) == 48);
static_assert(offsetof(HandleTableT<P64>, Handles) == 8 && sizeof(HandleEntryT<P64>) == 24);
static_assert(offsetof(HandleTableExT<P64>, Handles) == 16 && sizeof(HandleEntryExT<P64>) == 40);
static_assert(offsetof(HandleEntryExT<P64>, UniqueProcessId) == 8);
static_assert(offsetof(KernelModuleListT<P64>, Modules) == 8 && sizeof(KernelModuleEntryT<P64>) == 296);
static_assert(offsetof(KernelModuleEntryT<P64>, ImageBase) == 16);
static_assert(offsetof(KernelModuleEntryT<P64>, ImageSize) == 24);
static_assert(offsetof(KernelModuleEntryT<P64>, OffsetToFileName) == 38);
static_assert(offsetof(KernelModuleEntryT<P64>, FullPathName) == 40);

// Systems before major version 5 put the thread records of a 32-bit process entry at 136.
inline constexpr std::size_t kLegacyThreadRecordsAt = 136;

}  // namespace delmo::sys::nt
