/*
 * Prepares and runs the child program that the process tests act on. A fixture is copied from
 * beside the test program, given one changed byte, and started with the name of a shared mapping
 * on its command line. The child reports through that mapping: first that it is ready, then by two
 * counters, from which the tests tell a running process from a suspended one.
 */
#include "tests/system/process_test_child.h"

#include <psapi.h>
#include <tlhelp32.h>

#include <atomic>
#include <cstdint>

#include "forms/clock.h"
#include "forms/ordinal_text.h"
#include "tests/support/start_process.h"
#include "tests/support/pump.h"
#include "tests/support/slowness.h"

namespace delmo::testing {

std::wstring FixturePath(const std::wstring& file_name) {
  wchar_t self[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring folder(self);
  // The +1 keeps the backslash; without one, npos + 1 wraps to 0 and the bare file name is
  // returned.
  return folder.substr(0, folder.rfind(L'\\') + 1) + file_name;
}

std::wstring CopyFixture(const std::wstring& file_name, const std::wstring& folder,
                         const std::wstring& as_name) {
  std::wstring target = folder + L"\\" + (as_name.empty() ? file_name : as_name);
  CopyFileW(FixturePath(file_name).c_str(), target.c_str(), FALSE);
  return target;
}

std::wstring CopyVariant(const std::wstring& file_name, const std::wstring& folder,
                         const std::wstring& as_name, char mark) {
  std::wstring target = CopyFixture(file_name, folder, as_name);
  HANDLE file = CreateFileW(target.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  SetFilePointer(file, 0x60, nullptr, FILE_BEGIN);  // inside "This program cannot be run..."
  DWORD written = 0;
  WriteFile(file, &mark, 1, &written, nullptr);
  CloseHandle(file);
  return target;
}

ChildProcess::ChildProcess(const std::wstring& exe, const std::wstring& data_file,
                           const std::wstring& dll) {
  // The serial separates the children of one run, the process ID those of test programs running
  // side by side.
  static std::atomic<int> serial{0};
  std::wstring name = L"delmo-child-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                      std::to_wstring(++serial);
  mapping_ = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                sizeof(ChildShared), name.c_str());
  // Each early return leaves ready_ false, which is how started() reports the failure.
  if (!mapping_) return;
  shared_ = static_cast<ChildShared*>(MapViewOfFile(mapping_, FILE_MAP_ALL_ACCESS, 0, 0, 0));
  std::wstring command = L"\"" + exe + L"\" " + name;
  // Arguments go by position: a DLL without a data file still gets an empty "" before it, so that
  // it stays third.
  if (!data_file.empty() || !dll.empty()) command += L" \"" + data_file + L"\"";
  if (!dll.empty()) command += L" \"" + dll + L"\"";
  STARTUPINFOW startup{sizeof startup};
  if (!delmo::testing::CreateProcessRetrying(exe.c_str(), command, FALSE, nullptr, startup, info_))
    return;
  CloseHandle(info_.hThread);
  // A child that exits early ends the wait too, instead of using up the bound; ready_ is therefore
  // read from the mapping afterwards.
  WaitUntil([&] { return shared_->ready != 0 || WaitForSingleObject(info_.hProcess, 0) == WAIT_OBJECT_0; }, 5000);
  ready_ = shared_->ready != 0;
}

ChildProcess::~ChildProcess() {
  if (info_.hProcess) {
    TerminateProcess(info_.hProcess, 1);
    // TerminateProcess returns before the process is gone, so wait for its end.
    WaitForSingleObject(info_.hProcess, Patience(5000));
    CloseHandle(info_.hProcess);
  }
  if (shared_) UnmapViewOfFile(shared_);
  if (mapping_) CloseHandle(mapping_);
}

bool ChildProcess::Running() const {
  return info_.hProcess && WaitForSingleObject(info_.hProcess, 0) == WAIT_TIMEOUT;
}

bool ChildProcess::Counting(DWORD bound_ms) const {
  const LONG a = shared_->counters[0], b = shared_->counters[1];
  // Both counters must leave their starting values; one that stands still makes this false.
  return WaitUntil([&] { return shared_->counters[0] != a && shared_->counters[1] != b; }, bound_ms);
}

bool ChildProcess::Frozen(DWORD ms) const {
  // A thread may finish the increment it was in, and a suspension lands a moment after the call:
  // frozen is both counters standing still for ms, which must happen within the bound.
  const std::uint64_t end = forms::Milliseconds() + Patience(10000);
  // Each round takes fresh readings, so a late increment costs only that round, and at least one
  // round runs.
  do {
    LONG a = shared_->counters[0], b = shared_->counters[1];
    Sleep(ms);
    if (shared_->counters[0] == a && shared_->counters[1] == b) return true;
  } while (forms::Milliseconds() < end);
  return false;
}

void EndProcessesOf(const std::wstring& exe) {
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  PROCESSENTRY32W entry{sizeof entry};
  for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry)) {
    HANDLE process = OpenProcess(PROCESS_TERMINATE | PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE,
                                 entry.th32ProcessID);
    // Processes that may not be opened with these rights are skipped.
    if (!process) continue;
    wchar_t path[MAX_PATH] = {};
    if (GetModuleFileNameExW(process, nullptr, path, MAX_PATH) &&
        forms::EqualsOrdinalIgnoreCase(path, exe)) {
      TerminateProcess(process, 1);
      WaitForSingleObject(process, Patience(5000));
    }
    CloseHandle(process);
  }
  CloseHandle(snapshot);
}

}  // namespace delmo::testing
