#include "system/startup_scan.h"

#include <windows.h>
#include <shlobj.h>

#include <array>

#include "engine/file_helpers.h"
#include "engine/scan.h"
#include "engine/scan_state.h"
#include "system/reg_rows.h"
#include "system/registry.h"
#include "system/text_case.h"
#include "system/wow64.h"

namespace delmo::sys {
namespace {

struct RunKey {
  const wchar_t* root;  // short name, as the rows show it
  const wchar_t* path;
};

constexpr std::array<RunKey, 5> kRunKeys{{
    {L"HKCU", L"Software\\Microsoft\\Windows\\CurrentVersion\\Run"},
    {L"HKLM", L"Software\\Microsoft\\Windows\\CurrentVersion\\Run"},
    {L"HKLM", L"Software\\Microsoft\\Windows\\CurrentVersion\\Run-"},
    {L"HKLM", L"Software\\Microsoft\\Windows\\CurrentVersion\\RunOnce"},
    {L"HKLM", L"Software\\Microsoft\\Windows\\CurrentVersion\\RunOnceEx"},
}};

constexpr const wchar_t* kWinlogonKey = L"SOFTWARE\\microsoft\\Windows NT\\CurrentVersion\\Winlogon";
constexpr const wchar_t* kWindowsKey = L"SOFTWARE\\microsoft\\Windows NT\\CurrentVersion\\Windows";

std::wstring ReplaceAll(std::wstring text, std::wstring_view what) {
  if (what.empty()) return text;
  for (auto pos = text.find(what); pos != std::wstring::npos; pos = text.find(what, pos))
    text.erase(pos, what.size());
  return text;
}

// Shows the file, scans it and counts it; true when the scan detected it.
bool ScanEntryFile(engine::Caption& label, const std::wstring& entry, const std::wstring& file) {
  label.SetCaption(L"[" + entry + L"] - " + file);
  return engine::ScanAndCount(file).detected;
}

// The file scan's own row (the last of lvResult) takes the start-up entry's status.
void SetLastFileRowStatus(const std::wstring& status) {
  auto& files = engine::Surface().lvResult();
  const long last = files.count() - 1;
  if (last >= 0) files.SetSubItemText(last, 3, status);
}

std::wstring LastFileRowName() {
  auto& files = engine::Surface().lvResult();
  const long last = files.count() - 1;
  return last >= 0 ? files.ItemText(last) : std::wstring();
}

// `root` is the run's root in one of its views.
void ScanRunKey(const RunKey& run, HKEY root, engine::Caption& label, engine::ScanOption fix_box) {
  for (const auto& value : EnumRegValues(root, run.path)) {
    const auto file = CommandLineToFilePath(value.data);
    if (!engine::FileExists(file)) continue;
    if (!ScanEntryFile(label, value.name, file)) continue;

    CountRegistryFinding();
    const long row = AddRegRow(L"Virus Startup (" + LastFileRowName() + L")", 8,
                               std::wstring(run.root) + L"\\" + run.path + L"\\" + ShownValueName(value.name) +
                                   L" => (" + file + L")",
                               std::to_wstring(value.data.size()) + L" B", L"Waiting",
                               {RootKeyFromShortName(run.root), run.path, value.name, L"", file, root == LocalMachine64()});
    if (engine::Surface().Option(fix_box) == 1) {
      // Only a delete that worked counts as fixed; otherwise the row waits for the fixer. The
      // value is read again first: one that now starts another program is left as it is.
      if (StartupValueNames(root, run.path, value.name, file) && Writer().DeleteValue(root, run.path, value.name))
        MarkRegRowFixed(row, 9);
    } else {
      SetLastFileRowStatus(L"Found in Reg-Startup");
    }
  }
}

void ScanWinlogonShell(engine::Caption& label) {
  const auto shell = GetRegString(HKEY_LOCAL_MACHINE, kWinlogonKey, L"Shell");
  if (UpperCase(shell) == L"EXPLORER.EXE") return;
  const auto space = shell.find(L' ');
  const auto file = space == std::wstring::npos ? shell : shell.substr(space + 1);
  if (engine::FileExists(file) && ScanEntryFile(label, L"EXPLORER.EXE", file))
    SetLastFileRowStatus(L"Found in Explorer-Startup");
}

void ScanWinlogonUserinit(engine::Caption& label, const std::wstring& system_folder) {
  const auto userinit = GetRegString(HKEY_LOCAL_MACHINE, kWinlogonKey, L"Userinit");
  const auto own = system_folder + L"\\userinit.exe";
  if (EqualsIgnoreCase(userinit, own)) return;
  const auto file = TrimLeadingSpace(ReplaceAll(UpperCase(userinit), UpperCase(own) + L","));
  if (engine::FileExists(file) && ScanEntryFile(label, L"USERINIT", file))
    SetLastFileRowStatus(L"Found in Userinit-Startup");
}

void ScanWindowsLoad(engine::Caption& label) {
  const auto load = GetRegString(HKEY_LOCAL_MACHINE, kWindowsKey, L"Load");
  if (!engine::FileExists(load) || !ScanEntryFile(label, L"LOAD", load)) return;
  // Deliberately deleted even with auto-fix off: Load only ever starts the program it names.
  // Unless it names another one by now.
  if (StartupValueNames(HKEY_LOCAL_MACHINE, kWindowsKey, L"Load", load))
    Writer().DeleteValue(HKEY_LOCAL_MACHINE, kWindowsKey, L"Load");
  SetLastFileRowStatus(L"[Found in WinLoad-Startup]");
}

// The path a command line names once its arguments and quotes are cut off, before a bare name
// is looked up in the folders.
std::wstring CutCommandLine(std::wstring_view command_line) {
  std::wstring path(command_line);
  if (const auto slash = path.find(L'/'); slash != std::wstring::npos)
    path.resize(slash);
  else if (const auto dash = path.rfind(L'-'); dash != std::wstring::npos)
    path.resize(dash);
  while (!path.empty() && path.back() == L' ') path.pop_back();
  std::erase(path, L'"');

  constexpr std::wstring_view kScriptHost = L"wscript.exe";
  if (path.size() >= kScriptHost.size() &&
      EqualsIgnoreCase(std::wstring_view(path).substr(0, kScriptHost.size()), kScriptHost)) {
    // From the drive letter of the script's path on.
    if (const auto drive = path.find(L":\\"); drive != std::wstring::npos && drive > 0)
      path.erase(0, drive - 1);
  }
  return path;
}

bool IsBareName(const std::wstring& path) { return path.find(L'\\') == std::wstring::npos; }

}  // namespace

ProgramFolders SystemProgramFolders() {
  return {engine::GetSpecialFolder(CSIDL_WINDOWS), engine::GetSpecialFolder(CSIDL_SYSTEM)};
}

std::wstring TrimLeadingSpace(std::wstring_view text) {
  if (!text.empty() && text.front() == L' ') text.remove_prefix(1);
  return std::wstring(text);
}

std::wstring CommandLineToFilePath(std::wstring_view command_line, const ProgramFolders& folders) {
  if (engine::FileExists(std::wstring(command_line))) return std::wstring(command_line);
  std::wstring path = CutCommandLine(command_line);
  if (IsBareName(path)) {
    for (const auto* folder : {&folders.windows, &folders.system}) {
      const auto candidate = *folder + L"\\" + path;
      if (engine::FileExists(candidate)) {
        path = candidate;
        break;
      }
    }
  }
  return engine::FileExists(path) ? path : std::wstring(kNoFile);
}

bool CommandLineNames(std::wstring_view command_line, std::wstring_view program, const ProgramFolders& folders) {
  if (program.empty()) return false;
  if (EqualsIgnoreCase(command_line, program)) return true;
  const std::wstring path = CutCommandLine(command_line);
  if (EqualsIgnoreCase(path, program)) return true;
  if (!IsBareName(path)) return false;
  for (const auto* folder : {&folders.windows, &folders.system})
    if (EqualsIgnoreCase(*folder + L"\\" + path, program)) return true;
  return false;
}

bool StartupValueNames(HKEY root, std::wstring_view key, std::wstring_view name, std::wstring_view program) {
  // Read by enumeration: the same data rules as the scan's, and a name that holds a NUL.
  for (const auto& value : EnumRegValues(root, key))
    if (value.name == name) return CommandLineNames(value.data, program);
  return false;
}

void ScanStartupEntries(engine::Caption& label, bool scan_folders, engine::ScanOption fix_box) {
  engine::FileInfected = false;
  for (const auto& run : kRunKeys) ScanRunKey(run, RootHandle(RootKeyFromShortName(run.root)), label, fix_box);
  // A 32-bit program on 64-bit Windows opens HKLM's keys in the 32-bit view; the 64-bit
  // programs start from the other one, which is read (and fixed) as well.
  if (RunningUnderWow64()) {
    for (const auto& run : kRunKeys)
      if (RootKeyFromShortName(run.root) == RegRoot::LocalMachine) ScanRunKey(run, LocalMachine64(), label, fix_box);
  }

  const auto folders = SystemProgramFolders();
  ScanWinlogonShell(label);
  ScanWinlogonUserinit(label, folders.system);
  ScanWindowsLoad(label);

  if (scan_folders) {
    for (const int csidl : {CSIDL_STARTUP, CSIDL_COMMON_STARTUP}) {
      // An unknown folder must not turn into a walk of the current drive's root.
      const auto folder = engine::GetSpecialFolder(csidl);
      if (!folder.empty()) engine::ScanFolder(folder, label, true);
    }
  }
}

}  // namespace delmo::sys
