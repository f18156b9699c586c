#pragma once

// The native process, thread and module layer: processes from the system's list and, in a
// second pass, from the handle table; each one's image from its PEB and mapped sections; the
// files mapped into a process (the kernel modules for the System process); suspending,
// resuming and killing every thread of a process. All calls go through Nt(); no state is kept
// between calls and every handle opened is closed before returning.

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "system/core/process_paths.h"

namespace delmo::sys {

struct ProcessRecord {
  DWORD ProcessId = 0;
  DWORD ParentProcessId = 0;
  std::uintptr_t ImageBase = 0;
  std::uintptr_t PebAddress = 0;
  std::uintptr_t Ldr = 0;
  std::uintptr_t ProcessParameters = 0;
  long ThreadCount = 0;  // 0 for a hidden process
  long HandleCount = 0;
  std::uintptr_t ImageSize = 0;
  bool BeingDebugged = false;
  bool AccessFailed = false;  // one of the reads of this process failed
  bool Hidden = false;        // found only through the handle table
  std::wstring ImageName;
  std::wstring ImagePath;  // native path of the image section
};

struct ModuleRecord {
  std::uintptr_t Base = 0;  // allocation base
  std::uintptr_t Size = 0;  // summed regions of that allocation
  std::wstring Name;
  std::wstring Path;  // native path (kernel modules: as the kernel list gives it)
};

// 1 when NtClose succeeds, else 0.
int CloseObjectHandle(HANDLE handle);
// A handle, or nullptr on any failure.
HANDLE OpenProcessNt(DWORD process_id, ACCESS_MASK access);
HANDLE OpenThreadNt(DWORD thread_id, ACCESS_MASK access);

std::vector<ProcessRecord> EnumProcessesNt();
std::vector<ModuleRecord> EnumProcessModulesNt(DWORD process_id);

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

// The device name of every drive letter, read once (QueryDosDeviceW).
DriveMap BuildDriveMap();
std::wstring DevicePathToDosPath(const std::wstring& path, const DriveMap& drives);
// Resolves the drive map itself: for single calls outside a scan.
std::wstring DevicePathToDosPath(const std::wstring& path);
// Against the "windir" environment variable.
std::wstring ExpandSystemRootPath(const std::wstring& path);
// GetSystemDirectoryW.
std::wstring SystemFolder();

}  // namespace delmo::sys
