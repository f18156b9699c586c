/*
 * Makes links and immutable files by starting Linux programs from Wine and then watching the
 * Windows side for the effect. Paths go through UnixPathOf, the program is started by
 * StartUnixProgram, and WaitUntil polls a condition, because a successful start says nothing about
 * the program's result.
 */
#include "tests/support/unix_side.h"

#include <windows.h>

#include "tests/support/pump.h"
#include "tests/support/start_process.h"

namespace delmo::testing {
namespace {

// Whether the file opens for writing, or the folder's times can be set (an immutable one's
// cannot).
bool Writable(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  const bool folder = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
  // A folder can be opened only with FILE_FLAG_BACKUP_SEMANTICS, and only attribute rights are
  // asked for, which the time check below needs.
  const HANDLE file = CreateFileW(path.c_str(), folder ? FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES : GENERIC_WRITE,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                  folder ? FILE_FLAG_BACKUP_SEMANTICS : 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  FILETIME written;
  // Writes back the time just read, so the probe leaves the folder's time as it was.
  const bool writable = !folder || (GetFileTime(file, nullptr, nullptr, &written) &&
                                    SetFileTime(file, nullptr, nullptr, &written));
  CloseHandle(file);
  return writable;
}

}  // namespace

std::wstring UnixPathOf(const std::wstring& path) {
  using ToUnix = char*(CDECL*)(LPCWSTR);
  // Wine's kernel32 exports this function and Windows' does not; there the lookup gives null and
  // the result is "".
  const auto to_unix = reinterpret_cast<ToUnix>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
  char* unix_path = to_unix ? to_unix(path.c_str()) : nullptr;
  if (!unix_path) return {};
  std::wstring wide;
  // Going through unsigned char prevents sign extension: byte 0xC3 becomes 0x00C3, not 0xFFC3.
  for (const char* c = unix_path; *c; ++c) wide += static_cast<wchar_t>(static_cast<unsigned char>(*c));
  // Wine allocates the string on the process heap and leaves freeing it to the caller.
  HeapFree(GetProcessHeap(), 0, unix_path);
  return wide;
}

bool StartUnixProgram(const wchar_t* program, std::initializer_list<std::wstring> arguments) {
  // Program and arguments are each quoted so that spaces survive; an argument must not contain a
  // quote itself.
  std::wstring command = L"\"" + std::wstring(program) + L"\"";
  for (const std::wstring& argument : arguments) command += L" \"" + argument + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process{};
  if (!CreateProcessRetrying(program, command, FALSE, nullptr, startup, process)) return false;
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return true;
}

bool MakeUnixLink(const std::wstring& link, const std::wstring& target) {
  const std::wstring unix_target = UnixPathOf(target);
  // Converts the folder and appends the link's own name: "C:\a\b" becomes the Unix path of "C:\a"
  // plus "/b".
  const std::wstring unix_folder = UnixPathOf(link.substr(0, link.rfind(L'\\')));
  if (unix_target.empty() || unix_folder.empty()) return false;
  const std::wstring unix_link = unix_folder + L"/" + link.substr(link.rfind(L'\\') + 1);
  if (!StartUnixProgram(L"Z:\\bin\\ln", {L"-s", unix_target, unix_link})) return false;
  return WaitUntil([&] { return GetFileAttributesW(link.c_str()) != INVALID_FILE_ATTRIBUTES; });
}

ImmutableFile::ImmutableFile(std::wstring path) : path_(std::move(path)) {
  const std::wstring unix_path = UnixPathOf(path_);
  // Starting chattr is not enough for made_: the path must also be seen to refuse writing.
  made_ = !unix_path.empty() && StartUnixProgram(L"Z:\\usr\\bin\\chattr", {L"+i", unix_path}) &&
          WaitUntil([&] { return !Writable(path_); });
}

ImmutableFile::~ImmutableFile() {
  // Also after a failed start: chattr may still have run.
  const std::wstring unix_path = UnixPathOf(path_);
  // Waits until the path is writable again, so that a later removal succeeds. For a file inside a
  // TempDir, declare this object after the TempDir, so that it is destroyed first.
  if (!unix_path.empty() && StartUnixProgram(L"Z:\\usr\\bin\\chattr", {L"-i", unix_path}))
    WaitUntil([&] { return Writable(path_); });
}

}  // namespace delmo::testing
