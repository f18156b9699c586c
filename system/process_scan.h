#pragma once

// The scan of what is running: the program file of every process and, on request, every file
// mapped into it. An infected process is frozen at once, killed after the walk and its file
// kept open so it cannot start again; a process with an infected module is frozen, killed
// after the walk and started again from its own file.

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/scan_surface.h"
#include "system/core/process_paths.h"
#include "system/process_control.h"

namespace delmo::sys {

struct InfectedProcess {
  DWORD ProcessId = 0;
  std::wstring Path;  // the process's program file, drive form
  // Held from the listing until the kill passes end: what is frozen, killed and locked.
  std::shared_ptr<HeldProcess> Process;
};

extern DWORD gOwnProcessId;                        // refreshed at each process scan
extern std::vector<InfectedProcess> gInfectedPids;     // to kill and lock
extern std::vector<InfectedProcess> gInfectedModules;  // to kill and restart

void ScanProcesses(bool scan_modules, engine::Caption& label);
void ScanProcessModules(DWORD process_id, engine::Caption& label, const std::wstring& path);
// Waits 200 ms, kills the process and, only when that worked, restarts its file or locks it.
// A process that had ended meanwhile is not restarted; its file is still locked.
void KillAndLock(const std::wstring& path, DWORD process_id, bool restart, bool lock);
// Kills every process running the file (drive form, case ignored, read on the handle the kill
// goes through), except protected ones and ourselves. 1 when the last matching kill worked,
// else 0.
int KillProcessByPath(const std::wstring& path);

// windir + "\System32\wscript.exe": killed unscanned by the process scan.
std::wstring ScriptHostPath();
// Tests point the script host at a file of theirs ("" goes back to the real one).
void SetScriptHostPathForTest(const std::wstring& path);

}  // namespace delmo::sys
