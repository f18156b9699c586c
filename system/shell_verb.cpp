/*
 * Keeps a context-menu verb in the registry and opens the shell's properties sheet for a file.
 * Adding, removing and checking the verb walk one table, so an entry added there is covered by all
 * three. The command text is built from the running program's path at the time of the call.
 */
#include "system/shell_verb.h"

#include <array>

#include "system/registry.h"

namespace delmo::sys {
namespace {

struct VerbKeys {
  HKEY root;
  const wchar_t* verb;
  const wchar_t* command;
};

// Folders first, then every file type.
const std::array<VerbKeys, 2> kVerbKeys{{
    {HKEY_LOCAL_MACHINE, L"Software\\Classes\\Folder\\shell\\Scan With DELMO",
     L"Software\\Classes\\Folder\\shell\\Scan With DELMO\\command"},
    {HKEY_CLASSES_ROOT, L"*\\shell\\Scan With DELMO", L"*\\shell\\Scan With DELMO\\command"},
}};

// Fields as the properties verb needs them: invoke through the item's context menu, hand back
// the process (closed below), never let the shell show a box of its own.
constexpr ULONG kPropertiesMask = SEE_MASK_INVOKEIDLIST | SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI;

BOOL CallShell(SHELLEXECUTEINFOW* info) { return ShellExecuteExW(info); }

}  // namespace

std::wstring ModulePath() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (n == 0) return {};
    // A cut path returns the full buffer size, so 260 characters grow to 520, then 1040. A smaller
    // count leaves out the terminator, and the resize drops the unused tail.
    if (n < path.size()) {
      path.resize(n);
      return path;
    }
    path.resize(path.size() * 2);
  }
}

std::wstring ShellScanCommand() { return L"\"" + ModulePath() + L"\" -S \"%1\""; }

bool AddShellScanMenu() {
  const auto command = ShellScanCommand();
  bool ok = true;
  // The write stands left of && so that a failure on the first key still lets the second be tried.
  for (const auto& keys : kVerbKeys) ok = SetRegString(keys.root, keys.command, L"", command) && ok;
  return ok;
}

bool RemoveShellScanMenu() {
  bool gone = true;
  for (const auto& keys : kVerbKeys) {
    DeleteRegKey(keys.root, keys.command);
    DeleteRegKey(keys.root, keys.verb);
    // Judged by what is left, not by the deletes' results, so a verb that was never registered
    // counts as removed.
    gone = gone && !RegKeyExists(keys.root, keys.verb);
  }
  return gone;
}

void ShowFileProperties(const std::wstring& path, HWND owner, ShellExecuteExCall call) {
  SHELLEXECUTEINFOW info{};
  info.cbSize = sizeof(info);
  info.fMask = kPropertiesMask;
  info.hwnd = owner;
  info.lpVerb = L"properties";
  info.lpFile = path.c_str();
  info.lpParameters = L"";
  info.lpDirectory = L"";
  info.nShow = SW_HIDE;
  info.hInstApp = GetModuleHandleW(nullptr);
  (call ? call : CallShell)(&info);
  // The struct starts zeroed, so a call that sets no process handle leaves nothing to close.
  if (info.hProcess) CloseHandle(info.hProcess);
}

}  // namespace delmo::sys

namespace delmo::sys {

bool ShellScanMenuExists() {
  for (const auto& keys : kVerbKeys)
    if (RegKeyExists(keys.root, keys.command)) return true;
  return false;
}

}  // namespace delmo::sys
