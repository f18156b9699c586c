#pragma once

// A machine as busy as a user's of the XP-7 generation: many registered services (not started)
// whose programs are copies of Wine's own programs, and many running processes, each from a
// program file of its own. Everything it made is undone when it goes.

#include <windows.h>

#include <functional>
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

  // One more demand-start service on that command line; false when the manager refused it
  // (after the retries).
  bool AddService(const std::wstring& name, const std::wstring& command);
  // One more running process of that program; its id, or 0.
  DWORD StartProcess(const std::wstring& program);

  int services() const { return static_cast<int>(services_.size()); }
  int processes() const { return static_cast<int>(processes_.size()); }
  const std::wstring& folder() const { return folder_; }
  // What went wrong first ("CreateServiceW DelmoBusy7: error 1722"), or empty.
  const std::wstring& failure() const { return failure_; }

  // The program that idles until it is ended, and the Wine programs the services copy.
  static std::wstring IdleProgram();
  static std::vector<std::wstring> WinePrograms();

 private:
  std::wstring folder_;
  std::vector<std::wstring> services_;
  std::vector<PROCESS_INFORMATION> processes_;
  std::wstring failure_;

  // A step that fails is tried again after a pause: a loaded machine can refuse a call for a
  // moment. The retries are shared by the whole machine, so a step that can never succeed costs
  // them once, not once per service or process.
  static constexpr int kRetries = 100;
  static constexpr DWORD kRetryPauseMs = 100;
  int retries_left_ = kRetries;

  bool Retrying(const std::function<bool()>& attempt);
  bool Copy(const std::wstring& source, const std::wstring& copy);
  // Keeps the first failure: the step, what it was for, and the last error.
  void Failed(const wchar_t* step, const std::wstring& subject = {});
};

}  // namespace delmo::testing
