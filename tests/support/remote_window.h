#pragma once

// Driving another process's windows as a user would: find its windows and controls, read
// captions (owner-drawn controls answer WM_GETTEXT), answer its message boxes, read list rows
// through a buffer in its memory. Every timeout_ms is a Windows machine's: it scales with
// Slowness() (slowness.h).

#include <windows.h>

#include <string>
#include <vector>

namespace delmo::testing {

// A program started from its own folder, with arguments after its quoted path, on this
// desktop or the one named; ended (when still running) and closed when the object goes.
struct StartedProcess {
  PROCESS_INFORMATION pi{};
  bool ok = false;
  explicit StartedProcess(const std::wstring& exe, const std::wstring& arguments = {},
                          const wchar_t* desktop = nullptr);
  ~StartedProcess();
  StartedProcess(const StartedProcess&) = delete;
  StartedProcess& operator=(const StartedProcess&) = delete;
  DWORD ExitCode() const;
};

DWORD OwnerPid(HWND w);
// A visible top-level window of the process (class and title may be nullptr).
HWND TopLevel(DWORD pid, const wchar_t* cls, const wchar_t* title);
// Looks every look_ms milliseconds until found or timeout_ms passed.
HWND WaitForTopLevel(DWORD pid, const wchar_t* cls, const wchar_t* title, DWORD timeout_ms, DWORD look_ms = 2);
std::wstring WindowTextOf(HWND h);
std::wstring ClassOf(HWND h);
std::vector<HWND> Descendants(HWND parent);
// The visible control with that caption (hidden twins on other tabs are skipped).
HWND FindControl(HWND main, const std::wstring& caption);
// Waits for a message box of the process, returns its text and presses OK ("<no box>" on time-out).
std::wstring AnswerBox(DWORD pid, DWORD timeout_ms = 120000);
// LVM_GETITEMTEXTW across processes.
std::wstring RemoteItemText(HANDLE process, HWND list, int row, int column);

}  // namespace delmo::testing
