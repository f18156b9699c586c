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

// Kills the process only while a fresh snapshot still shows this id under this name;
// otherwise it fails as a kill whose open failed (four error boxes).
void KillRemembered(DWORD processId, const std::wstring& name);

// True when the name is in the prohibited list (any case), or holds ".scr" while
// gKillScreensavers is 1: the process is then killed and the user told.
bool CheckProhibitedApp(const std::wstring& name, const std::vector<std::wstring>& prohibited,
                        DWORD processId);

}  // namespace delmo::app::killproc
