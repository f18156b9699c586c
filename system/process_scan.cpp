#include "system/process_scan.h"

#include <cwchar>

#include "engine/file_helpers.h"
#include "engine/scan.h"
#include "engine/scan_state.h"
#include "system/process_control.h"
#include "system/process_list.h"
#include "system/text_case.h"
#include "system/wow64.h"

namespace delmo::sys {

DWORD gOwnProcessId = 0;
std::vector<InfectedProcess> gInfectedPids;
std::vector<InfectedProcess> gInfectedModules;

namespace {

std::wstring gScriptHostOverride;

// Upper-case hexadecimal without leading zeros.
std::wstring HexText(std::uintptr_t value) {
  wchar_t text[32] = {};
  std::swprintf(text, 32, L"%llX", static_cast<unsigned long long>(value));
  return text;
}

// Scans a file when it exists; true only when this scan detected it.
bool ScanIfPresent(const std::wstring& path) {
  if (path.empty() || !engine::FileExists(path)) return false;
  return engine::ScanAndCount(path).detected;
}

// Column 3 of the row the file scan has just added.
void MarkLastRow(const std::wstring& status) {
  engine::ResultList& results = engine::Surface().lvResult();
  if (results.count() > 0) results.SetSubItemText(results.count() - 1, 3, status);
}

// Freezes and remembers an infected process, unless it is one we must never stop.
void Remember(std::vector<InfectedProcess>& table, DWORD process_id, const std::wstring& path,
              const DriveMap& drives) {
  if (IsProtectedProcess(process_id, path)) return;
  table.push_back({process_id, path});
  SuspendResumeProcess(process_id, false, drives);
}

void ScanModules(DWORD process_id, engine::Caption& label, const std::wstring& path,
                 const DriveMap& drives) {
  for (const ModuleRecord& module : EnumProcessModulesNt(process_id)) {
    std::wstring module_path = DevicePathToDosPath(module.Path, drives);
    label.SetCaption(L"Module : (0x" + HexText(module.Base) + L") - " + module_path);
    bool infected = ScanIfPresent(module_path);
    if (engine::gStopScan) return;
    if (infected && process_id != gOwnProcessId) {
      MarkLastRow(L"[Unload From Process]");
      Remember(gInfectedModules, process_id, path, drives);
    }
  }
}

void Restart(const std::wstring& path) {
  std::wstring command = L"\"" + path + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_MINIMIZE;
  PROCESS_INFORMATION info{};
  if (CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                     &startup, &info)) {
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
  }
}

void KillAndLock(const std::wstring& path, DWORD process_id, bool restart, bool lock,
                 const DriveMap& drives) {
  Sleep(200);
  if (KillProcessNt(process_id, drives) != 1) return;
  if (restart)
    Restart(path);
  else if (lock)
    engine::LockFileHandle(path);
}

}  // namespace

std::wstring ScriptHostPath() {
  if (!gScriptHostOverride.empty()) return gScriptHostOverride;
  return engine::WindowsFolder() + L"\\System32\\wscript.exe";
}

void SetScriptHostPathForTest(const std::wstring& path) { gScriptHostOverride = path; }

void ScanProcesses(bool scan_modules, engine::Caption& label) {
  // A 32-bit build on 64-bit Windows would read 64-bit processes blind and scan the 32-bit
  // system folder in place of the real one: the 64-bit build does this scan there.
  if (RunningUnderWow64()) return;
  DriveMap drives = BuildDriveMap();
  std::vector<ProcessRecord> records = EnumProcessesNt(ProcessDetail::WithoutImageSize);
  gOwnProcessId = GetCurrentProcessId();
  engine::FileInfected = false;
  if (records.empty()) return;
  gInfectedPids.clear();
  gInfectedModules.clear();
  const std::wstring script_host = ScriptHostPath();

  for (const ProcessRecord& record : records) {
    std::wstring path = DevicePathToDosPath(record.ImagePath, drives);
    DWORD id = record.ProcessId;
    label.SetCaption(L"Process : (" + std::to_wstring(id) + L") - " + path);
    if (!path.empty() && EqualsIgnoreCase(path, script_host)) {
      KillProcessNt(id, drives);
      continue;
    }
    bool infected = ScanIfPresent(path);
    if (engine::gStopScan) break;
    if (infected && id != gOwnProcessId) {
      // A protected process keeps this text although it is never stopped.
      MarkLastRow(L"in Memory [Terminated+Locked]");
      Remember(gInfectedPids, id, path, drives);
    } else if (scan_modules) {
      ScanModules(id, label, path, drives);
    }
  }

  // The kill passes run even after a stop: what was frozen must not stay frozen.
  for (const InfectedProcess& p : gInfectedModules) KillAndLock(p.Path, p.ProcessId, true, false, drives);
  for (const InfectedProcess& p : gInfectedPids) KillAndLock(p.Path, p.ProcessId, false, true, drives);
}

void ScanProcessModules(DWORD process_id, engine::Caption& label, const std::wstring& path) {
  ScanModules(process_id, label, path, BuildDriveMap());
}

void KillAndLock(const std::wstring& path, DWORD process_id, bool restart, bool lock) {
  KillAndLock(path, process_id, restart, lock, BuildDriveMap());
}

int KillProcessByPath(const std::wstring& path) {
  DriveMap drives = BuildDriveMap();
  int result = 0;
  for (const ProcessRecord& record : EnumProcessesNt(ProcessDetail::WithoutImageSize)) {
    std::wstring image = DevicePathToDosPath(record.ImagePath, drives);
    if (image.empty() || !EqualsIgnoreCase(image, path) || IsProtectedProcess(record.ProcessId, image))
      continue;
    result = KillProcessNt(record.ProcessId, drives);
  }
  return result;
}

}  // namespace delmo::sys
