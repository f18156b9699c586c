/*
 * Starts a helper program that opens the file and reports through a named event, so that the
 * sharing conflict comes from a real second process. The constructor returns once the helper has
 * signalled or the attempts have failed, and child_ is filled only in the first case, which is
 * what held() tests. The destructor ends the helper and waits for its end.
 */
#include "tests/support/held_by_another_program.h"

#include "tests/support/slowness.h"
#include "tests/support/start_process.h"

namespace delmo::testing {

namespace {
// Wine's Z: drive stands for the Unix root, so an absolute Unix path works behind it.
std::wstring HolderProgram() { return L"Z:" + std::wstring(DELMO_FILE_HOLDER_PATH); }
}  // namespace

HeldByAnotherProgram::HeldByAnotherProgram(const std::wstring& path, DWORD share) {
  // Process ID and counter together keep the names of objects alive at the same time apart.
  static unsigned next = 0;
  const std::wstring event_name =
      L"delmo-held-file-" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(++next);
  // Must exist before the child starts, since the child only opens it by name.
  const HANDLE event = CreateEventW(nullptr, TRUE, FALSE, event_name.c_str());
  if (!event) {
    failure_ = "CreateEventW: error " + std::to_string(GetLastError());
    return;
  }
  const std::wstring program = HolderProgram();
  // A child that ends before it signals, as a start Wine lost does, is started once more.
  for (int attempt = 1; attempt <= 2 && !held(); ++attempt) {
    std::wstring command = L"\"" + program + L"\" \"" + path + L"\" " + event_name + L" " + std::to_wstring(share);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION child{};
    if (!CreateProcessRetrying(program.c_str(), command, FALSE, nullptr, startup, child)) {
      failure_ = "cannot start the holder: error " + std::to_string(GetLastError());
      break;
    }
    const HANDLE either[] = {event, child.hProcess};
    // If both are signalled, the lower index wins, so the event counts first.
    const DWORD woke = WaitForMultipleObjects(2, either, FALSE, Patience(60000));
    if (woke == WAIT_OBJECT_0) {
      child_ = child;
      break;
    }
    DWORD code = 0;
    GetExitCodeProcess(child.hProcess, &code);
    failure_ = woke == WAIT_TIMEOUT ? "the holder never held the file"
                                    : "the holder ended with exit code " + std::to_string(code);
    // Asked before the kill below, whose exit code 1 would otherwise be there to judge.
    const bool lost = EndedAsALostStart(child.hProcess);
    if (woke == WAIT_TIMEOUT) TerminateProcess(child.hProcess, 1);
    CloseHandle(child.hThread);
    CloseHandle(child.hProcess);
    if (!lost) break;
    CountLostStart("file_holder.exe");
  }
  CloseHandle(event);
}

HeldByAnotherProgram::~HeldByAnotherProgram() {
  if (!held()) return;
  TerminateProcess(child_.hProcess, 0);
  WaitForSingleObject(child_.hProcess, Patience(10000));  // the file is free once it has ended
  CloseHandle(child_.hThread);
  CloseHandle(child_.hProcess);
}

}  // namespace delmo::testing
