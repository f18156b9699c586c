#pragma once

// Suspending, resuming and killing every thread of a process, and the processes that are
// never stopped. Built on the native layer of process_list.h.

#include <windows.h>

#include <optional>
#include <string>

#include "system/core/process_paths.h"

namespace delmo::sys {

// A process held open from the moment it was listed or picked. While it is held its ID cannot
// go to another process, so every act on it reaches this process or, once it has ended,
// nothing. Opened for reading and ending (for reading only when ending is refused).
class HeldProcess {
 public:
  HeldProcess() = default;
  explicit HeldProcess(DWORD process_id);
  ~HeldProcess();
  HeldProcess(HeldProcess&& other) noexcept;
  HeldProcess& operator=(HeldProcess&& other) noexcept;
  HeldProcess(const HeldProcess&) = delete;
  HeldProcess& operator=(const HeldProcess&) = delete;

  DWORD id() const { return id_; }
  HANDLE handle() const { return handle_; }
  explicit operator bool() const { return handle_ != nullptr; }
  // It has ended since it was held, or it could not be opened.
  bool Ended() const;

 private:
  DWORD id_ = 0;
  HANDLE handle_ = nullptr;
};

// Stops (resume = false) or resumes every thread of the process; a resume takes each thread's
// suspend count to 0. 1 when at least one thread was found and all were handled. Suspending
// refuses (0) a protected process, one whose image path cannot be read and one that ended.
int SuspendResumeProcess(const HeldProcess& process, bool resume, const DriveMap& drives);
int SuspendResumeProcess(DWORD process_id, bool resume);
int SuspendResumeProcess(DWORD process_id, bool resume, const DriveMap& drives);
// Stops the process's threads and terminates it. 0 for a protected process, one whose path
// cannot be read, one that could not be opened and one that had already ended. Whenever a kill
// of a running process fails, every thread of that same process runs again (a scan freezes
// what it means to kill).
int KillProcessNt(const HeldProcess& process, const DriveMap& drives);
int KillProcessNt(DWORD process_id);
int KillProcessNt(DWORD process_id, const DriveMap& drives);

// Our own process, or a critical system process (csrss, winlogon, smss, services, lsass,
// wininit in the System folder). path is in drive form.
bool IsProtectedProcess(DWORD process_id, const std::wstring& path);

// The drive form of a process's image path, when it can be read.
std::optional<std::wstring> ReadProcessImagePath(HANDLE process, const DriveMap& drives);
std::optional<std::wstring> ReadProcessImagePath(DWORD process_id, const DriveMap& drives);

}  // namespace delmo::sys
