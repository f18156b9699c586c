#pragma once

// The child fixture as the process tests drive it: started from a copy in a temporary
// folder, its two counters read through a shared mapping.

#include <windows.h>

#include <string>

#include "tests/system/fixtures/child_shared.h"

namespace delmo::testing {

// A built fixture file beside the test program.
std::wstring FixturePath(const std::wstring& file_name);
// Copies a fixture into the folder; returns the copy's path.
std::wstring CopyFixture(const std::wstring& file_name, const std::wstring& folder,
                         const std::wstring& as_name = L"");

// A copy whose DOS stub text carries the mark: it runs the same but has its own file code, so
// a test can mark one copy infected and leave the others clean.
std::wstring CopyVariant(const std::wstring& file_name, const std::wstring& folder,
                         const std::wstring& as_name, char mark);

class ChildProcess {
 public:
  // Runs exe with the mapping, and the data file and DLL when not empty; waits until ready.
  explicit ChildProcess(const std::wstring& exe, const std::wstring& data_file = L"",
                        const std::wstring& dll = L"");
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  bool started() const { return ready_; }
  DWORD id() const { return info_.dwProcessId; }
  HANDLE handle() const { return info_.hProcess; }
  bool Running() const;
  // Both counters move, within the bound (scaled as every wait of the tests).
  bool Counting(DWORD bound_ms = 10000) const;
  // Neither counter moves over ms, within a bound.
  bool Frozen(DWORD ms = 200) const;

 private:
  HANDLE mapping_ = nullptr;
  ChildShared* shared_ = nullptr;
  PROCESS_INFORMATION info_{};
  bool ready_ = false;
};

// Ends every process whose image is the file (for restarted copies the test did not start).
void EndProcessesOf(const std::wstring& exe);

}  // namespace delmo::testing
