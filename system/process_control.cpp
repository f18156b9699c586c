/*
 * Freezes, resumes and ends whole processes through native calls on a handle that stays open for
 * as long as the act lasts. Entry points that take an ID wrap it in a temporary HeldProcess and
 * pass on to the overload that does the work. Threads are found first by walking the target's
 * memory for thread blocks and, if that falls short, from the system's process list. Suspending
 * and killing depend on the image path read through the handle, whereas resuming skips that check.
 * A kill suspends before it terminates, and a failed one ends by resuming.
 */
#include "system/process_control.h"

#include "system/core/nt_buffers.h"
#include "system/native_text.h"
#include "system/nt_query.h"
#include "system/process_list.h"

namespace delmo::sys {
namespace {

using detail::NtHandle;

// Success needs both counts equal and at least one thread: 5 found with 4 handled fails, and so
// does 0 with 0.
struct ThreadTally {
  int found = 0;
  int handled = 0;
  bool Complete() const { return found > 0 && handled == found; }
};

// Suspends the thread, or resumes it until its suspend count is 0.
void HandleThread(DWORD thread_id, bool resume, ThreadTally& tally) {
  // Counted before the open, so a thread that cannot be opened leaves the tally incomplete.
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
  // previous is the count before the resume above, so 0 or 1 means the thread already runs. With
  // 3, that call left 2; the loop's calls then report 2, 1 and 0, and the 0 ends it. The starting
  // value also caps the number of calls should something else keep suspending the thread.
  for (ULONG more = previous > 1 ? previous : 0; more > 0; --more) {
    ULONG count = 0;
    if (Nt().ResumeThread(thread.get(), &count) == kStatusSuccess && count == 0) break;
  }
}

// Way 1: thread blocks found at allocation bases of the target's address space.
bool ByThreadBlocks(const HeldProcess& process, bool resume) {
  auto basic = detail::QueryBasicInformation(process.handle());
  if (!basic || basic->PebBaseAddress == 0) return false;
  ThreadTally tally;
  std::uintptr_t last_allocation = 0;
  std::uintptr_t at = 0;
  while (auto region = detail::QueryRegion(process.handle(), at)) {
    std::uintptr_t next = region->BaseAddress + region->RegionSize;
    // Later regions of the same allocation are skipped, so a thread block is looked for once per
    // allocation, at its base.
    if (region->AllocationBase != 0 && region->AllocationBase != last_allocation) {
      last_allocation = region->AllocationBase;
      if (region->RegionSize >= sizeof(NtTebHead)) {
        if (auto head = detail::ReadMemory<NtTebHead>(process.handle(), region->AllocationBase)) {
          auto bytes = reinterpret_cast<const std::uint8_t*>(&*head);
          if (auto thread = nt::MatchThreadBlock<NtPtr>({bytes, sizeof *head},
                                                        basic->PebBaseAddress, process.id()))
            HandleThread(*thread, resume, tally);
        }
      }
    }
    // A region that does not move the walk forward would repeat it without end.
    if (next <= at) break;
    at = next;
  }
  return tally.Complete();
}

// Way 2: the thread records of the system's process list. The held handle keeps the ID ours,
// so the threads listed under it are this process's.
bool ByProcessList(const HeldProcess& process, bool resume) {
  auto list = detail::QuerySystemInformation(kSystemProcessInformation, 0);
  std::size_t threads_at = 0;
  // Only a 32-bit build on a system whose major version (the low byte) is below 5 passes an
  // explicit offset for the thread records.
  if (sizeof(NtPtr) == 4 && (Nt().GetVersion() & 0xFF) < 5) threads_at = nt::kLegacyThreadRecordsAt;
  for (const nt::ProcessListEntry& entry : nt::ParseProcessList<NtPtr>(
           list, reinterpret_cast<std::uintptr_t>(list.data()), threads_at)) {
    if (entry.processId != process.id()) continue;
    ThreadTally tally;
    for (std::uint32_t thread : entry.threadIds) HandleThread(thread, resume, tally);
    // The first entry with this ID settles the result.
    return tally.Complete();
  }
  return false;
}

// The second way goes over all listed threads again, including those the first way reached. After
// an incomplete first suspend a thread can thus stand at count 2, which a single resume step would
// not undo.
int SuspendResumeThreads(const HeldProcess& process, bool resume) {
  if (!process || process.Ended()) return 0;
  if (ByThreadBlocks(process, resume)) return 1;
  return ByProcessList(process, resume) ? 1 : 0;
}

// A process we may stop: its path is readable and it is not protected.
bool MayStop(const HeldProcess& process, const DriveMap& drives) {
  auto path = ReadProcessImagePath(process.handle(), drives);
  return path && !IsProtectedProcess(process.id(), *path);
}

}  // namespace

// When both opens fail the ID is kept, but the object tests false.
HeldProcess::HeldProcess(DWORD process_id) : id_(process_id) {
  handle_ = OpenProcessNt(process_id, kProcessRead | kProcessTerminate);
  // One we may read but not end is still held, for its scan: its kill then fails.
  if (!handle_) handle_ = OpenProcessNt(process_id, kProcessRead);
}

HeldProcess::~HeldProcess() {
  if (handle_) CloseObjectHandle(handle_);
}

// The source gives up its handle, so just one object closes it; its ID stays behind.
HeldProcess::HeldProcess(HeldProcess&& other) noexcept : id_(other.id_), handle_(other.handle_) {
  other.handle_ = nullptr;
}

HeldProcess& HeldProcess::operator=(HeldProcess&& other) noexcept {
  // Without this test a self-move would close the handle and then lose it.
  if (this != &other) {
    if (handle_) CloseObjectHandle(handle_);
    id_ = other.id_;
    handle_ = other.handle_;
    other.handle_ = nullptr;
  }
  return *this;
}

bool HeldProcess::Ended() const {
  if (!handle_) return true;
  // An exit status that cannot be read counts as ended, so no suspend, resume or kill is tried on
  // the process.
  auto basic = detail::QueryBasicInformation(handle_);
  return !basic || static_cast<DWORD>(basic->ExitStatus) != STILL_ACTIVE;
}

// Follows a chain: basic information gives the PEB address, the PEB gives the image base, and the
// section mapped there names the file in device form. A break anywhere in it gives no value.
std::optional<std::wstring> ReadProcessImagePath(HANDLE process, const DriveMap& drives) {
  if (!process) return std::nullopt;
  auto basic = detail::QueryBasicInformation(process);
  if (!basic) return std::nullopt;
  auto peb = detail::ReadMemory<NtPebHead>(process, basic->PebBaseAddress);
  if (!peb) return std::nullopt;
  auto path = detail::QuerySectionName(process, peb->ImageBaseAddress);
  if (!path || path->empty()) return std::nullopt;
  return DevicePathToDosPath(*path, drives);
}

std::optional<std::wstring> ReadProcessImagePath(DWORD process_id, const DriveMap& drives) {
  NtHandle process(OpenProcessNt(process_id, kProcessRead));
  return ReadProcessImagePath(process.get(), drives);
}

bool IsProtectedProcess(DWORD process_id, const std::wstring& path) {
  // Tested before the path, so our own process is refused whatever path was passed.
  if (process_id == GetCurrentProcessId()) return true;
  return IsCriticalSystemProcessPath(ToU16(path), ToU16(SystemFolder()));
}

int SuspendResumeProcess(const HeldProcess& process, bool resume, const DriveMap& drives) {
  // Only suspending is gated: a process whose path cannot be read can still be resumed.
  if (!resume && !MayStop(process, drives)) return 0;
  return SuspendResumeThreads(process, resume);
}

int SuspendResumeProcess(DWORD process_id, bool resume, const DriveMap& drives) {
  // The temporary lives until the call returns, which keeps the ID from being reused meanwhile.
  return SuspendResumeProcess(HeldProcess(process_id), resume, drives);
}

int SuspendResumeProcess(DWORD process_id, bool resume) {
  return SuspendResumeProcess(process_id, resume, BuildDriveMap());
}

int KillProcessNt(const HeldProcess& process, const DriveMap& drives) {
  // Not opened, or already ended: there is nothing of it to stop or to let run again.
  if (!process || process.Ended()) return 0;
  if (MayStop(process, drives)) {
    // The result is ignored: termination is tried even if some threads could not be frozen.
    SuspendResumeThreads(process, false);
    if (Nt().TerminateProcess(process.handle(), 0) == kStatusSuccess) return 1;
  }
  // Whatever failed, the process runs on: the scan may have frozen it before this kill.
  SuspendResumeThreads(process, true);
  return 0;
}

int KillProcessNt(DWORD process_id, const DriveMap& drives) {
  return KillProcessNt(HeldProcess(process_id), drives);
}

int KillProcessNt(DWORD process_id) { return KillProcessNt(process_id, BuildDriveMap()); }

}  // namespace delmo::sys
