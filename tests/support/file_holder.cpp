// Another program holding a file open without sharing it: signals the named event once it
// holds the file, then waits until it is ended. Exit code 3: the file could not be held.
#include <windows.h>
#include <shellapi.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  int count = 0;
  wchar_t** args = CommandLineToArgvW(GetCommandLineW(), &count);
  if (!args || count != 3) return 3;
  const HANDLE file = CreateFileW(args[1], GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 3;
  const HANDLE held = OpenEventW(EVENT_MODIFY_STATE, FALSE, args[2]);
  if (!held || !SetEvent(held)) return 3;
  Sleep(INFINITE);
  return 0;
}
