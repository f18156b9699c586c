#pragma once

// Suspending, resuming and killing every thread of a process, and the processes that are
// never stopped. Built on the native layer of process_list.h.

#include <windows.h>

#include <optional>
#include <string>

#include "system/core/process_paths.h"

namespace delmo::sys {

// Stops (resume = false) or resumes every thread of the process; a resume takes each thread's
// suspend count to 0. 1 when at least one thread was found and all were handled. Suspending
// refuses (0) a protected process and one whose image path cannot be read.
int SuspendResumeProcess(DWORD process_id, bool resume);
int SuspendResumeProcess(DWORD process_id, bool resume, const DriveMap& drives);
// Opens the process for termination, stops its threads and terminates it. 0 for a protected
// process or one whose path cannot be read. Whenever the kill fails, for any reason, every
// thread of the process runs again (a scan freezes what it means to kill).
int KillProcessNt(DWORD process_id);
int KillProcessNt(DWORD process_id, const DriveMap& drives);

// Our own process, or a critical system process (csrss, winlogon, smss, services, lsass,
// wininit in the System folder). path is in drive form.
bool IsProtectedProcess(DWORD process_id, const std::wstring& path);

// The drive form of a process's image path, when it can be read.
std::optional<std::wstring> ReadProcessImagePath(DWORD process_id, const DriveMap& drives);

}  // namespace delmo::sys
