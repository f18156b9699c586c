/*
 * Runs the file-open dialog from a library loaded on first use, and holds the replaceable backend
 * that callers reach through Current.
 */
#include "controls/dialog/dialog_backend.h"

#include "forms/system_function.h"

namespace delmo::controls {

namespace {
DialogBackend g_system;
DialogBackend* g_current = &g_system;

HMODULE CommonDialogs() {
  // The static loads the library once and keeps it for the life of the process.
  static const HMODULE module = LoadLibraryW(L"comdlg32.dll");
  return module;
}
}  // namespace

bool DialogBackend::OpenFileName(OPENFILENAMEW& record) {
  const auto open = forms::SystemFunction<BOOL(WINAPI*)(OPENFILENAMEW*)>(CommonDialogs(), "GetOpenFileNameW");
  return open && open(&record) != FALSE;
}

DWORD DialogBackend::ExtendedError() {
  const auto error = forms::SystemFunction<DWORD(WINAPI*)()>(CommonDialogs(), "CommDlgExtendedError");
  // Zero would read as a user's cancel, so a missing function reports an error code instead.
  return error ? error() : CDERR_INITIALIZATION;
}

DialogBackend& DialogBackend::Current() { return *g_current; }
// The pointer is borrowed: the caller must keep the backend alive while it is set.
void DialogBackend::Set(DialogBackend* backend) { g_current = backend ? backend : &g_system; }

}  // namespace delmo::controls
