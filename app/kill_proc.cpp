/*
 * Ends processes either by a bare ID or through a handle kept since a row was picked. Both ways
 * ask IsSpared before KillThrough, which closes the handle it is given. A PickedProcess is built
 * from an ID and the ListingTime of its listing, so that an ID reused later is not mistaken for
 * the listed program. CheckProhibitedApp matches a name against a list and then kills by ID.
 */
#include "app/kill_proc.h"

#include <tlhelp32.h>

#include "forms/prompts.h"
#include "system/text_case.h"

namespace delmo::app::killproc {

short gKillScreensavers = 0;

namespace {
struct Handle {
  HANDLE h;
  ~Handle() {
    if (h && h != INVALID_HANDLE_VALUE) CloseHandle(h);
  }
};

// Critical system processes by executable name: the manager knows names only.
constexpr const wchar_t* kCriticalNames[] = {L"csrss.exe",    L"winlogon.exe", L"smss.exe",
                                             L"services.exe", L"lsass.exe",    L"wininit.exe"};

// Takes a new snapshot for each call; the result is empty both when that fails and when the ID is
// not in it.
std::optional<std::wstring> NameOf(DWORD id) {
  const auto all = SnapshotProcesses();
  if (!all) return std::nullopt;
  for (const ProcessEntry& p : *all)
    if (p.id == id) return p.name;
  return std::nullopt;
}

// Joins the halves so that two times compare as one number: high 1 and low 5 give 4294967301.
ULONGLONG Ticks(const FILETIME& time) {
  return (static_cast<ULONGLONG>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

// The kill's steps through the handle (nullptr: the open failed); each failed step shows the
// box and the next step still runs. Closes the handle.
void KillThrough(HANDLE process) {
  if (!process) ShowKillError();
  // A null handle fails at each of the four steps, so four boxes show. If only the exit code
  // cannot be read, the process is ended with this 0.
  DWORD code = 0;
  if (!GetExitCodeProcess(process, &code)) ShowKillError();
  if (!TerminateProcess(process, code)) ShowKillError();
  if (!process || !CloseHandle(process)) ShowKillError();
}
}  // namespace

FILETIME ListingTime() {
  FILETIME now{};
  GetSystemTimeAsFileTime(&now);
  return now;
}

PickedProcess::PickedProcess(DWORD id, const FILETIME& listedAt) : id_(id) {
  // Terminate serves the kill, query serves GetProcessTimes and the exit code, and synchronize
  // serves the wait in Running.
  HANDLE process = OpenProcess(PROCESS_TERMINATE | PROCESS_QUERY_INFORMATION | SYNCHRONIZE, FALSE, id);
  if (!process) return;
  FILETIME created{}, exited{}, kernel{}, user{};
  // A process created exactly at listedAt still counts as listed; when it is younger or its times
  // cannot be read, handle_ stays null.
  if (GetProcessTimes(process, &created, &exited, &kernel, &user) && Ticks(created) <= Ticks(listedAt))
    handle_ = process;
  else
    CloseHandle(process);
}

PickedProcess::~PickedProcess() {
  if (handle_) CloseHandle(handle_);
}

PickedProcess::PickedProcess(PickedProcess&& other) noexcept : id_(other.id_), handle_(other.handle_) {
  other.handle_ = nullptr;
}

PickedProcess& PickedProcess::operator=(PickedProcess&& other) noexcept {
  if (this != &other) {
    if (handle_) CloseHandle(handle_);
    id_ = other.id_;
    handle_ = other.handle_;
    other.handle_ = nullptr;
  }
  return *this;
}

HANDLE PickedProcess::Release() {
  HANDLE process = handle_;
  handle_ = nullptr;
  return process;
}

// A process handle is signalled once the process ends, so a zero wait that times out means it
// still runs.
bool PickedProcess::Running() const { return handle_ && WaitForSingleObject(handle_, 0) == WAIT_TIMEOUT; }

std::optional<std::vector<ProcessEntry>> SnapshotProcesses() {
  Handle snapshot{CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0)};
  if (snapshot.h == INVALID_HANDLE_VALUE) return std::nullopt;
  // The wide entry at its own size: the documented 296 bytes are the 32-bit ANSI entry,
  // which a 64-bit system refuses.
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof(entry);
  std::vector<ProcessEntry> list;
  for (BOOL ok = Process32FirstW(snapshot.h, &entry); ok; ok = Process32NextW(snapshot.h, &entry))
    list.push_back({entry.th32ProcessID, sys::LowerCase(entry.szExeFile)});
  return list;
}

bool IsSpared(DWORD id, const std::wstring& name) {
  if (id == GetCurrentProcessId() || sys::EqualsIgnoreCase(name, L"DELMO Advanced.exe")) return true;
  for (const wchar_t* critical : kCriticalNames)
    if (sys::EqualsIgnoreCase(name, critical)) return true;
  return false;
}

void ShowKillError() { forms::MsgBox(nullptr, L"Path not found!", MB_OK | MB_ICONHAND, L"Vorlin"); }

void Kill_Process(DWORD& processId) {
  if (const auto name = NameOf(processId); name && IsSpared(processId, *name)) return;
  // Still protects our own process when no name was found above and IsSpared was therefore not
  // asked.
  if (processId == GetCurrentProcessId()) return;
  KillThrough(OpenProcess(PROCESS_TERMINATE | PROCESS_QUERY_INFORMATION, FALSE, processId));
}

void KillRemembered(PickedProcess& picked, const std::wstring& name) {
  if (!picked.Running()) {
    // Gone, or never the row's program: nothing to open.
    for (int step = 0; step < 4; ++step) ShowKillError();
    return;
  }
  if (IsSpared(picked.id(), name)) return;
  // Release empties picked first: KillThrough closes the handle, and the destructor must not close
  // it a second time.
  KillThrough(picked.Release());
}

bool CheckProhibitedApp(const std::wstring& name, const std::vector<std::wstring>& prohibited,
                        DWORD processId) {
  // An empty list turns the whole check off, the screensaver test included.
  if (prohibited.empty()) return false;
  const bool screensaver = gKillScreensavers == 1 && sys::LowerCase(name).find(L".scr") != std::wstring::npos;
  bool hit = screensaver;
  for (const std::wstring& entry : prohibited) {
    if (hit) break;
    hit = sys::EqualsIgnoreCase(name, entry);
  }
  if (!hit) return false;
  Kill_Process(processId);
  forms::MsgBox(nullptr,
                L"This application is currently prohibited to run. Sentrel is terminating this process.",
                MB_OK | MB_ICONINFORMATION | MB_SYSTEMMODAL, L"Application is Prohibited");
  return true;
}

}  // namespace delmo::app::killproc
