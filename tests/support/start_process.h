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

}  // namespace delmo::testing
