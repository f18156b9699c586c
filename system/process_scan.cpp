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
void Remember(std::vector<InfectedProcess>& table, const std::shared_ptr<HeldProcess>& process,
              const std::wstring& path, const DriveMap& drives) {
  if (IsProtectedProcess(process->id(), path)) return;
  table.push_back({process->id(), path, process});
  SuspendResumeProcess(*process, false, drives);
}

void ScanModules(const std::shared_ptr<HeldProcess>& process, engine::Caption& label,
                 const std::wstring& path, const DriveMap& drives) {
  // The held handle keeps the ID from going to another process while its modules are read.
  for (const ModuleRecord& module : EnumProcessModulesNt(process->id())) {
    std::wstring module_path = DevicePathToDosPath(module.Path, drives);
    label.SetCaption(L"Module : (0x" + HexText(module.Base) + L") - " + module_path);
    bool infected = ScanIfPresent(module_path);
    if (engine::gStopScan) return;
    if (infected && process->id() != gOwnProcessId) {
      MarkLastRow(L"[Unload From Process]");
      Remember(gInfectedModules, process, path, drives);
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

void KillAndLock(const std::wstring& path, const HeldProcess& process, bool restart, bool lock,
                 const DriveMap& drives) {
  Sleep(200);
  if (process && process.Ended()) {
    // It ended on its own: nothing to kill and nothing to start again, but its file stays shut.
    if (lock) engine::LockFileHandle(path);
    return;
  }
  if (KillProcessNt(process, drives) != 1) return;
  if (restart)
    Restart(path);
  else if (lock)
    engine::LockFileHandle(path);
}

// Each listed process held at once, so that none of their IDs can go to another process
// during the walk; nullptr where it could not be opened.
std::vector<std::shared_ptr<HeldProcess>> HoldAll(const std::vector<ProcessRecord>& records) {
  std::vector<std::shared_ptr<HeldProcess>> held;
  held.reserve(records.size());
  for (const ProcessRecord& record : records) {
    auto process = std::make_shared<HeldProcess>(record.ProcessId);
    held.push_back(*process ? std::move(process) : nullptr);
  }
  return held;
}

// The program file of the process: read on its held handle, so that the file scanned is the
// one of the process acted on; the listing's own path when the handle cannot tell.
std::wstring PathOf(const ProcessRecord& record, const HeldProcess* process, const DriveMap& drives) {
  if (process)
    if (auto path = ReadProcessImagePath(process->handle(), drives)) return *path;
  return DevicePathToDosPath(record.ImagePath, drives);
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
  std::vector<std::shared_ptr<HeldProcess>> held = HoldAll(records);

  for (std::size_t i = 0; i < records.size(); ++i) {
    const std::shared_ptr<HeldProcess>& process = held[i];
    DWORD id = records[i].ProcessId;
    std::wstring path = PathOf(records[i], process.get(), drives);
    label.SetCaption(L"Process : (" + std::to_wstring(id) + L") - " + path);
    if (!path.empty() && EqualsIgnoreCase(path, script_host)) {
      if (process) KillProcessNt(*process, drives);
      continue;
    }
    bool infected = ScanIfPresent(path);
    if (engine::gStopScan) break;
    if (infected && id != gOwnProcessId) {
      // A protected process keeps this text although it is never stopped; so does one that
      // ended before the kill (it is no longer running, and its file is locked).
      MarkLastRow(L"in Memory [Terminated+Locked]");
      // One that could not be opened can be neither frozen nor killed.
      if (process) Remember(gInfectedPids, process, path, drives);
    } else if (scan_modules && process) {
      ScanModules(process, label, path, drives);
    }
  }

  // The kill passes run even after a stop: what was frozen must not stay frozen.
  for (const InfectedProcess& p : gInfectedModules) KillAndLock(p.Path, *p.Process, true, false, drives);
  for (const InfectedProcess& p : gInfectedPids) KillAndLock(p.Path, *p.Process, false, true, drives);
  // Let go of the ended processes; the tables keep their IDs and paths.
  for (auto* table : {&gInfectedModules, &gInfectedPids})
    for (InfectedProcess& p : *table) p.Process.reset();
}

void ScanProcessModules(DWORD process_id, engine::Caption& label, const std::wstring& path) {
  auto process = std::make_shared<HeldProcess>(process_id);
  if (*process) ScanModules(process, label, path, BuildDriveMap());
}

void KillAndLock(const std::wstring& path, DWORD process_id, bool restart, bool lock) {
  KillAndLock(path, HeldProcess(process_id), restart, lock, BuildDriveMap());
}

int KillProcessByPath(const std::wstring& path) {
  DriveMap drives = BuildDriveMap();
  int result = 0;
  for (const ProcessRecord& record : EnumProcessesNt(ProcessDetail::WithoutImageSize)) {
    if (!EqualsIgnoreCase(DevicePathToDosPath(record.ImagePath, drives), path)) continue;
    // Checked again on the handle the kill goes through: the ID may have changed hands.
    HeldProcess process(record.ProcessId);
    auto image = ReadProcessImagePath(process.handle(), drives);
    if (!image || image->empty() || !EqualsIgnoreCase(*image, path) ||
        IsProtectedProcess(record.ProcessId, *image))
      continue;
    result = KillProcessNt(process, drives);
  }
  return result;
}

}  // namespace delmo::sys
