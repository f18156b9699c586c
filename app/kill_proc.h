#pragma once

// The process manager's kill, its error box and the check for prohibited programs. This is
// not the process scan's kill: it uses the documented process functions only.

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace delmo::app::killproc {

struct ProcessEntry {
  DWORD id = 0;
  std::wstring name;  // executable name, lower case
};

// The running processes in snapshot order; nothing when no snapshot can be taken.
std::optional<std::vector<ProcessEntry>> SnapshotProcesses();

// Processes the manager never kills: our own, a critical system process (by executable
// name) and "DELMO Advanced.exe" (any case).
bool IsSpared(DWORD id, const std::wstring& name);

// When 1, any name containing ".scr" counts as prohibited (nothing sets it).
extern short gKillScreensavers;

// "Path not found!" (critical, title "Vorlin").
void ShowKillError();

// Opens, reads the exit code, terminates with it and closes; each failed step shows the
// error box and the next step still runs. A spared process is left alone, quietly.
void Kill_Process(DWORD& processId);

// The process a row showed, held open from its selection: while it is held its ID cannot go to
// another program, so the kill reaches this process or nothing.
class PickedProcess {
 public:
  PickedProcess() = default;
  // Holds the process under the id only when it is the one a listing taken at listedAt showed:
  // one started after that took the ID of a program that ended, and is not held.
  PickedProcess(DWORD id, const FILETIME& listedAt);
  ~PickedProcess();
  PickedProcess(PickedProcess&& other) noexcept;
  PickedProcess& operator=(PickedProcess&& other) noexcept;
  PickedProcess(const PickedProcess&) = delete;
  PickedProcess& operator=(const PickedProcess&) = delete;

  DWORD id() const { return id_; }
  // The handle, now owned by the caller.
  HANDLE Release();
  // Held and still running.
  bool Running() const;

 private:
  DWORD id_ = 0;
  HANDLE handle_ = nullptr;
};

// The moment a listing is taken, for PickedProcess.
FILETIME ListingTime();

// Kills the picked process while it still runs; one that ended, or that was never held,
// fails as a kill whose open failed (four error boxes) and nothing is ended.
void KillRemembered(PickedProcess& picked, const std::wstring& name);

// True when the name is in the prohibited list (any case), or holds ".scr" while
// gKillScreensavers is 1: the process is then killed and the user told.
bool CheckProhibitedApp(const std::wstring& name, const std::vector<std::wstring>& prohibited,
                        DWORD processId);

}  // namespace delmo::app::killproc
