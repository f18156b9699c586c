// Starting a child process from a test. Wine, under load, now and then refuses a start (seen:
// error 1359); such a start is tried again a few times before the test fails on it.
#pragma once

#include <windows.h>

#include <string>

namespace delmo::testing {

// CreateProcessW with no flags and the test's own environment. On failure GetLastError holds
// the last attempt's error.
bool CreateProcessRetrying(const wchar_t* application, std::wstring& command, BOOL inherit_handles,
                           const wchar_t* folder, STARTUPINFOW& startup, PROCESS_INFORMATION& info);

// Whether a child ended the way a process does when Wine lost its start: with exit code 1 or 0,
// before it signalled anything (tools/wine-run starts a test program again on the same rule).
bool EndedAsALostStart(HANDLE process);

// Counts a child started again because Wine lost its start, where the run counts its test
// programs started again (the file DELMO_WINE_RESTARTS, see tools/test); `name` names it there.
void CountLostStart(const std::string& name);

}  // namespace delmo::testing
