#pragma once

// The native process, thread and module layer: processes from the system's list and, in a
// second pass, from the handle table; each one's image from its PEB and mapped sections; the
// files mapped into a process (the kernel modules for the System process). Suspending,
// resuming and killing are in process_control.h. All calls go through Nt(); no state is kept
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

// How much of each process is read. The image size walks the image's memory regions, one
// query each, which another process answers in turn (about 3 ms a process under Wine): the
// scans, which need only the program's path, leave it at 0.
enum class ProcessDetail { Full, WithoutImageSize };

std::vector<ProcessRecord> EnumProcessesNt(ProcessDetail what = ProcessDetail::Full);
std::vector<ModuleRecord> EnumProcessModulesNt(DWORD process_id);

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
