#pragma once

// A machine as busy as a user's of the XP-7 generation: many registered services (not started)
// whose programs are copies of Wine's own programs, and many running processes, each from a
// program file of its own. Everything it made is undone when it goes.

#include <windows.h>

#include <string>
#include <vector>

namespace delmo::testing {

class BusyMachine {
 public:
  // Files go into folder (made if missing). Services are named prefix + number.
  BusyMachine(const std::wstring& folder, int services, int processes, const std::wstring& prefix = L"DelmoBusy");
  ~BusyMachine();
  BusyMachine(const BusyMachine&) = delete;
  BusyMachine& operator=(const BusyMachine&) = delete;

  // One more demand-start service on that command line; false when the manager refused it.
  bool AddService(const std::wstring& name, const std::wstring& command);
  // One more running process of that program; its id, or 0.
  DWORD StartProcess(const std::wstring& program);

  int services() const { return static_cast<int>(services_.size()); }
  int processes() const { return static_cast<int>(processes_.size()); }
  const std::wstring& folder() const { return folder_; }

  // The program that idles until it is ended, and the Wine programs the services copy.
  static std::wstring IdleProgram();
  static std::vector<std::wstring> WinePrograms();

 private:
  std::wstring folder_;
  std::vector<std::wstring> services_;
  std::vector<PROCESS_INFORMATION> processes_;
};

}  // namespace delmo::testing
