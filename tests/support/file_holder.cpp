// Another program holding a file open, as an indexer or a backup does: signals the named event
// once it holds the file, then waits until it is ended. Arguments: the path, the event's name,
// and the sharing it grants (decimal, none when left out). Exit code 3: the file could not be held.
#include <windows.h>
#include <shellapi.h>

#include <cwchar>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  int count = 0;
  wchar_t** args = CommandLineToArgvW(GetCommandLineW(), &count);
  if (!args || (count != 3 && count != 4)) return 3;
  const DWORD share = count == 4 ? std::wcstoul(args[3], nullptr, 10) : 0;
  const HANDLE file = CreateFileW(args[1], GENERIC_READ, share, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 3;
  const HANDLE held = OpenEventW(EVENT_MODIFY_STATE, FALSE, args[2]);
  if (!held || !SetEvent(held)) return 3;
  Sleep(INFINITE);
  return 0;
}
