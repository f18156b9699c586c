/*
 * Starts pages, programs, command lines and property sheets through one replaceable object.
 * Callers reach it through shell(), which dereferences a pointer that starts at the real
 * implementation here and that SetShell redirects. Only the address is kept, so an installed
 * object must stay alive until another one, or nullptr, is set.
 */
#include "app/shell_launch.h"

#include <shellapi.h>

#include "system/shell_verb.h"

namespace delmo::app {

namespace {

class RealShell final : public Shell {
 public:
  void OpenPage(HWND owner, const std::wstring& url) override {
    ShellExecuteW(owner, nullptr, url.c_str(), nullptr, L"C:\\", SW_SHOWNORMAL);
  }
  bool StartProgram(HWND owner, const std::wstring& file, const std::wstring& folder) override {
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof(info);
    // The caller reports a failure itself; the start is complete on return, since the program
    // may end right after it.
    info.fMask = SEE_MASK_FLAG_NO_UI | SEE_MASK_FLAG_DDEWAIT;
    info.hwnd = owner;
    info.lpFile = file.c_str();
    info.lpDirectory = folder.c_str();
    info.nShow = SW_SHOWNORMAL;
    return ShellExecuteExW(&info) != FALSE;
  }
  void Run(const std::wstring& command_line) override {
    // CreateProcessW may write into its command-line buffer, so it gets a writable copy and not
    // the caller's const string.
    std::wstring cmd = command_line;
    STARTUPINFOW si{};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi{};
    if (CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
      CloseHandle(pi.hThread);
      CloseHandle(pi.hProcess);
    }
  }
  void ShowProperties(HWND owner, const std::wstring& path) override {
    sys::ShowFileProperties(path, owner);
  }
};

RealShell g_real;
Shell* g_shell = &g_real;

}  // namespace

Shell& shell() { return *g_shell; }
void SetShell(Shell* s) { g_shell = s ? s : &g_real; }

std::wstring ExplorerCommand(const std::wstring& folder) {
  // The quotes keep a folder with spaces in one piece: C:\My Files gives explorer.exe /e,"C:\My
  // Files".
  return L"explorer.exe /e,\"" + folder + L"\"";
}

}  // namespace delmo::app
