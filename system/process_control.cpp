#include "system/process_control.h"

#include "system/core/nt_buffers.h"
#include "system/native_text.h"
#include "system/nt_query.h"
#include "system/process_list.h"

namespace delmo::sys {
namespace {

using detail::NtHandle;

struct ThreadTally {
  int found = 0;
  int handled = 0;
  bool Complete() const { return found > 0 && handled == found; }
};

// Suspends the thread, or resumes it until its suspend count is 0.
void HandleThread(DWORD thread_id, bool resume, ThreadTally& tally) {
  ++tally.found;
  NtHandle thread(OpenThreadNt(thread_id, kThreadSuspendResume));
  if (!thread) return;
  ULONG previous = 0;
  if (!resume) {
    if (Nt().SuspendThread(thread.get(), &previous) == kStatusSuccess) ++tally.handled;
    return;
  }
  if (Nt().ResumeThread(thread.get(), &previous) != kStatusSuccess) return;
  ++tally.handled;
  for (ULONG more = previous > 1 ? previous : 0; more > 0; --more) {
    ULONG count = 0;
    if (Nt().ResumeThread(thread.get(), &count) == kStatusSuccess && count == 0) break;
  }
}

// Way 1: thread blocks found at allocation bases of the target's address space.
bool ByThreadBlocks(DWORD process_id, bool resume) {
  NtHandle process(OpenProcessNt(process_id, kProcessRead));
  if (!process) return false;
  auto basic = detail::QueryBasicInformation(process.get());
  if (!basic || basic->PebBaseAddress == 0) return false;
  ThreadTally tally;
  std::uintptr_t last_allocation = 0;
  std::uintptr_t at = 0;
  while (auto region = detail::QueryRegion(process.get(), at)) {
    std::uintptr_t next = region->BaseAddress + region->RegionSize;
    if (region->AllocationBase != 0 && region->AllocationBase != last_allocation) {
      last_allocation = region->AllocationBase;
      if (region->RegionSize >= sizeof(NtTebHead)) {
        if (auto head = detail::ReadMemory<NtTebHead>(process.get(), region->AllocationBase)) {
          auto bytes = reinterpret_cast<const std::uint8_t*>(&*head);
          if (auto thread = nt::MatchThreadBlock<NtPtr>({bytes, sizeof *head},
                                                        basic->PebBaseAddress, process_id))
            HandleThread(*thread, resume, tally);
        }
      }
    }
    if (next <= at) break;
    at = next;
  }
  return tally.Complete();
}

// Way 2: the thread records of the system's process list.
bool ByProcessList(DWORD process_id, bool resume) {
  auto list = detail::QuerySystemInformation(kSystemProcessInformation, 0);
  std::size_t threads_at = 0;
  if (sizeof(NtPtr) == 4 && (Nt().GetVersion() & 0xFF) < 5) threads_at = nt::kLegacyThreadRecordsAt;
  for (const nt::ProcessListEntry& entry : nt::ParseProcessList<NtPtr>(
           list, reinterpret_cast<std::uintptr_t>(list.data()), threads_at)) {
    if (entry.processId != process_id) continue;
    ThreadTally tally;
    for (std::uint32_t thread : entry.threadIds) HandleThread(thread, resume, tally);
    return tally.Complete();
  }
  return false;
}

int SuspendResumeThreads(DWORD process_id, bool resume) {
  if (ByThreadBlocks(process_id, resume)) return 1;
  return ByProcessList(process_id, resume) ? 1 : 0;
}

// A process we may stop: its path is readable and it is not protected.
bool MayStop(DWORD process_id, const DriveMap& drives) {
  auto path = ReadProcessImagePath(process_id, drives);
  return path && !IsProtectedProcess(process_id, *path);
}

}  // namespace

std::optional<std::wstring> ReadProcessImagePath(DWORD process_id, const DriveMap& drives) {
  NtHandle process(OpenProcessNt(process_id, kProcessRead));
  if (!process) return std::nullopt;
  auto basic = detail::QueryBasicInformation(process.get());
  if (!basic) return std::nullopt;
  auto peb = detail::ReadMemory<NtPebHead>(process.get(), basic->PebBaseAddress);
  if (!peb) return std::nullopt;
  auto path = detail::QuerySectionName(process.get(), peb->ImageBaseAddress);
  if (!path || path->empty()) return std::nullopt;
  return DevicePathToDosPath(*path, drives);
}

bool IsProtectedProcess(DWORD process_id, const std::wstring& path) {
  if (process_id == GetCurrentProcessId()) return true;
  return IsCriticalSystemProcessPath(ToU16(path), ToU16(SystemFolder()));
}

int SuspendResumeProcess(DWORD process_id, bool resume, const DriveMap& drives) {
  if (!resume && !MayStop(process_id, drives)) return 0;
  return SuspendResumeThreads(process_id, resume);
}

int SuspendResumeProcess(DWORD process_id, bool resume) {
  return SuspendResumeProcess(process_id, resume, BuildDriveMap());
}

int KillProcessNt(DWORD process_id, const DriveMap& drives) {
  NtHandle process(OpenProcessNt(process_id, kProcessTerminate));
  if (process && MayStop(process_id, drives)) {
    SuspendResumeThreads(process_id, false);
    if (Nt().TerminateProcess(process.get(), 0) == kStatusSuccess) return 1;
  }
  // Whatever failed, the process runs on: the scan may have frozen it before this kill.
  SuspendResumeThreads(process_id, true);
  return 0;
}

int KillProcessNt(DWORD process_id) { return KillProcessNt(process_id, BuildDriveMap()); }

}  // namespace delmo::sys
