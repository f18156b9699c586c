/*
 * Loads the machine with registered services and running processes, and ends those processes and
 * deletes those services in the destructor. The constructor copies a program file for each one,
 * then registers or starts the copy. Copying, registering and starting all go through one retry
 * loop with a shared budget, and note the first error for the caller to read. Only steps that
 * succeeded enter the two lists, and these lists are all that the destructor works from.
 */
#include "tests/support/busy_machine.h"

#include "tests/support/slowness.h"

namespace delmo::testing {

namespace {

std::wstring SystemFolder() {
  wchar_t path[MAX_PATH]{};
  GetSystemDirectoryW(path, MAX_PATH);
  return path;
}

// Looks for the "MZ" that opens a Windows executable. The byte count is checked too, so an empty
// or one-byte file is not taken for a program.
bool IsProgram(const std::wstring& path) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  char head[2]{};
  DWORD got = 0;
  const bool mz = ReadFile(file, head, 2, &got, nullptr) && got == 2 && head[0] == 'M' && head[1] == 'Z';
  CloseHandle(file);
  return mz;
}

}  // namespace

// Wine maps drive Z: to the Unix root by default, which turns an absolute Unix path into one
// Windows calls accept.
std::wstring BusyMachine::IdleProgram() { return L"Z:" + std::wstring(DELMO_IDLE_PROCESS_PATH); }

std::vector<std::wstring> BusyMachine::WinePrograms() {
  std::vector<std::wstring> programs;
  const std::wstring system = SystemFolder();
  WIN32_FIND_DATAW found{};
  HANDLE search = FindFirstFileW((system + L"\\*.exe").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return programs;
  do {
    const std::wstring path = system + L"\\" + found.cFileName;
    if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && IsProgram(path)) programs.push_back(path);
  } while (FindNextFileW(search, &found));
  FindClose(search);
  return programs;
}

BusyMachine::BusyMachine(const std::wstring& folder, int services, int processes, const std::wstring& prefix)
    : folder_(folder) {
  CreateDirectoryW(folder.c_str(), nullptr);
  const std::vector<std::wstring> wine = WinePrograms();
  if (services > 0 && wine.empty()) Failed(L"FindFirstFileW", SystemFolder() + L"\\*.exe");
  for (int i = 0; i < services && !wine.empty(); ++i) {
    // Wraps around when there are more services than programs: with 3 programs, service 4 copies
    // program 1.
    const std::wstring& source = wine[static_cast<std::size_t>(i) % wine.size()];
    const std::wstring name = source.substr(source.find_last_of(L'\\') + 1);
    const std::wstring copy = folder + L"\\svc" + std::to_wstring(i) + L"-" + name;
    // The quotes keep a path with spaces in one piece when the service command line is read.
    if (Copy(source, copy)) AddService(prefix + std::to_wstring(i), L"\"" + copy + L"\"");
  }
  const std::wstring idle = IdleProgram();
  for (int i = 0; i < processes; ++i) {
    const std::wstring copy = folder + L"\\proc" + std::to_wstring(i) + L".exe";
    if (Copy(idle, copy)) StartProcess(copy);
  }
}

BusyMachine::~BusyMachine() {
  for (PROCESS_INFORMATION& p : processes_) {
    TerminateProcess(p.hProcess, 0);
    // TerminateProcess only starts the ending, so wait until the process is really gone, but not
    // without a limit.
    WaitForSingleObject(p.hProcess, Patience(5000));
    CloseHandle(p.hThread);
    CloseHandle(p.hProcess);
  }
  SC_HANDLE manager = OpenSCManagerW(nullptr, nullptr, SC_MANAGER_ALL_ACCESS);
  for (const std::wstring& name : services_) {
    // Without a manager each name is skipped, so a refused connection does not stop the
    // destructor.
    SC_HANDLE service = manager ? OpenServiceW(manager, name.c_str(), DELETE) : nullptr;
    if (!service) continue;
    DeleteService(service);
    CloseServiceHandle(service);
  }
  if (manager) CloseServiceHandle(manager);
}

bool BusyMachine::AddService(const std::wstring& name, const std::wstring& command) {
  return Retrying([&] {
    SC_HANDLE manager = OpenSCManagerW(nullptr, nullptr, SC_MANAGER_ALL_ACCESS);
    if (!manager) {
      Failed(L"OpenSCManagerW");
      return false;
    }
    SC_HANDLE service = CreateServiceW(manager, name.c_str(), name.c_str(), SERVICE_ALL_ACCESS,
                                       SERVICE_WIN32_OWN_PROCESS, SERVICE_DEMAND_START, SERVICE_ERROR_IGNORE,
                                       command.c_str(), nullptr, nullptr, nullptr, nullptr, nullptr);
    if (service) {
      // Recorded only once created, so the destructor never deletes a service of the same name
      // that was there before.
      services_.push_back(name);
      CloseServiceHandle(service);
    } else {
      // Must come before the manager handle is closed, as that call could change the last error.
      Failed(L"CreateServiceW", name);
    }
    CloseServiceHandle(manager);
    return service != nullptr;
  });
}

DWORD BusyMachine::StartProcess(const std::wstring& program) {
  PROCESS_INFORMATION info{};
  const bool started = Retrying([&] {
    // CreateProcessW may write into its command line, so each attempt builds a fresh, writable
    // one.
    std::wstring command = L"\"" + program + L"\"";
    STARTUPINFOW startup{sizeof startup};
    if (CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info))
      return true;
    Failed(L"CreateProcessW", program);
    return false;
  });
  if (!started) return 0;
  // Both handles stay open in the list, which owns them until the destructor closes them.
  processes_.push_back(info);
  return info.dwProcessId;
}

bool BusyMachine::Copy(const std::wstring& source, const std::wstring& copy) {
  return Retrying([&] {
    if (CopyFileW(source.c_str(), copy.c_str(), FALSE)) return true;
    Failed(L"CopyFileW", copy);
    return false;
  });
}

// The first attempt is free and each further one takes a retry from the shared budget. With 100
// retries and 100 ms pauses, a step that never succeeds runs 101 times and sleeps about 10 s in
// all. After that, every later step gets a single attempt.
bool BusyMachine::Retrying(const std::function<bool()>& attempt) {
  while (!attempt()) {
    if (retries_left_ == 0) return false;
    --retries_left_;
    Sleep(kRetryPauseMs);
  }
  return true;
}

void BusyMachine::Failed(const wchar_t* step, const std::wstring& subject) {
  const DWORD error = GetLastError();  // first: building the text may change it
  // A failure is kept even when a retry then succeeds, so a filled text does not by itself mean
  // that a service or process is absent.
  if (!failure_.empty()) return;
  failure_ = step;
  if (!subject.empty()) failure_ += L" " + subject;
  failure_ += L": error " + std::to_wstring(error);
}

}  // namespace delmo::testing
