/*
 * Starts a program and works its windows from outside, as a test of the finished executable needs.
 * StartedProcess owns the process, its ID leads to the top-level windows, and from there controls
 * are found by caption. Most calls use window messages that the system carries across processes;
 * list view texts need memory inside the other process, which RemoteBuffer provides. Searches
 * poll, because the other program makes its windows in its own time.
 */
#include "tests/support/remote_window.h"

#include <commctrl.h>
#include "forms/clock.h"
#include "tests/support/pump.h"
#include "tests/support/slowness.h"
#include "tests/support/start_process.h"

namespace delmo::testing {

StartedProcess::StartedProcess(const std::wstring& exe, const std::wstring& arguments, const wchar_t* desktop) {
  STARTUPINFOW si{};
  si.cb = sizeof(si);
  // lpDesktop takes a writable pointer, so the name is copied into a string that outlives the
  // start call.
  std::wstring desktop_name = desktop ? desktop : L"";
  if (desktop) si.lpDesktop = desktop_name.data();
  std::wstring cmd = L"\"" + exe + L"\"";
  if (!arguments.empty()) cmd += L" " + arguments;
  // The program runs in its own folder: C:\\app\\x.exe starts in C:\\app.
  const std::wstring folder = exe.substr(0, exe.find_last_of(L'\\'));
  ok = CreateProcessRetrying(nullptr, cmd, FALSE, folder.c_str(), si, pi);
}

StartedProcess::~StartedProcess() {
  if (!ok) return;
  // Only a program still running is killed; one that has ended keeps its own exit code.
  if (WaitForSingleObject(pi.hProcess, 0) == WAIT_TIMEOUT) TerminateProcess(pi.hProcess, 1);
  WaitForSingleObject(pi.hProcess, Patience(5000));
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
}

// Gives STILL_ACTIVE (259) while the process runs, and 1 if the code cannot be read.
DWORD StartedProcess::ExitCode() const {
  DWORD code = 1;
  GetExitCodeProcess(pi.hProcess, &code);
  return code;
}

DWORD OwnerPid(HWND w) {
  DWORD pid = 0;
  GetWindowThreadProcessId(w, &pid);
  return pid;
}

HWND TopLevel(DWORD pid, const wchar_t* cls, const wchar_t* title) {
  // Each search goes on behind the last match, so windows of other processes with the same class
  // and title are passed over. A null class or title matches any.
  for (HWND w = FindWindowExW(nullptr, nullptr, cls, title); w; w = FindWindowExW(nullptr, w, cls, title))
    if (OwnerPid(w) == pid && IsWindowVisible(w)) return w;
  return nullptr;
}

HWND WaitForTopLevel(DWORD pid, const wchar_t* cls, const wchar_t* title, DWORD timeout_ms, DWORD look_ms) {
  const std::uint64_t end = forms::Milliseconds() + Patience(timeout_ms);
  for (;;) {
    // Looks before it checks the time, so there is at least one look.
    if (HWND h = TopLevel(pid, cls, title)) return h;
    if (forms::Milliseconds() > end) return nullptr;
    Sleep(look_ms);
  }
}

std::wstring WindowTextOf(HWND h) {
  wchar_t buffer[512]{};
  DWORD_PTR copied = 0;
  // The time limit keeps a hung program from hanging the test. The buffer starts zeroed, so a
  // failed call gives an empty text; longer texts are cut to 511 characters.
  SendMessageTimeoutW(h, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(buffer), SMTO_BLOCK, Patience(10000), &copied);
  return buffer;
}

std::wstring ClassOf(HWND h) {
  wchar_t buffer[128]{};
  GetClassNameW(h, buffer, 128);
  return buffer;
}

namespace {
BOOL CALLBACK CollectChild(HWND h, LPARAM lp) {  // named: a lambda is no stdcall in 32-bit code
  reinterpret_cast<std::vector<HWND>*>(lp)->push_back(h);
  return TRUE;
}
}  // namespace

std::vector<HWND> Descendants(HWND parent) {
  std::vector<HWND> all;
  EnumChildWindows(parent, CollectChild, reinterpret_cast<LPARAM>(&all));
  return all;
}

HWND FindControl(HWND main, const std::wstring& caption) {
  for (HWND h : Descendants(main))
    if (IsWindowVisible(h) && WindowTextOf(h) == caption) return h;
  return nullptr;
}

std::wstring AnswerBox(DWORD pid, DWORD timeout_ms) {
  HWND box = WaitForTopLevel(pid, L"#32770", nullptr, timeout_ms);
  if (!box) return L"<no box>";
  wchar_t text[512]{};
  // A message box gives its text control the ID -1, which is 0xFFFF as a 16-bit value.
  GetDlgItemTextW(box, 0xFFFF, text, 512);
  // Posted, not sent, so this call does not wait for the other program to handle it.
  PostMessageW(box, WM_COMMAND, IDOK, 0);
  WaitUntil([&] { return !IsWindow(box) || !IsWindowVisible(box); }, 5000);
  return text;
}

namespace {
// A buffer in another process, for list messages that carry pointers.
class RemoteBuffer {
 public:
  // The process handle is borrowed and must stay open longer than the buffer, whose destructor
  // uses it.
  RemoteBuffer(HANDLE process, std::size_t size) : process_(process) {
    base_ = VirtualAllocEx(process, nullptr, size, MEM_COMMIT, PAGE_READWRITE);
  }
  ~RemoteBuffer() {
    // MEM_RELEASE demands size 0 and frees the whole allocation.
    if (base_) VirtualFreeEx(process_, base_, 0, MEM_RELEASE);
  }
  RemoteBuffer(const RemoteBuffer&) = delete;
  RemoteBuffer& operator=(const RemoteBuffer&) = delete;
  char* at(std::size_t offset) const { return static_cast<char*>(base_) + offset; }
  bool Write(std::size_t offset, const void* data, std::size_t n) const {
    return WriteProcessMemory(process_, at(offset), data, n, nullptr);
  }
  bool Read(std::size_t offset, void* data, std::size_t n) const {
    return ReadProcessMemory(process_, at(offset), data, n, nullptr);
  }
  explicit operator bool() const { return base_ != nullptr; }

 private:
  HANDLE process_;
  void* base_ = nullptr;
};
}  // namespace

std::wstring RemoteItemText(HANDLE process, HWND list, int row, int column) {
  constexpr int kChars = 512;
  // One block holds the LVITEMW at offset 0 and the text right behind it. Both programs must have
  // the same bitness, since the structure contains pointers.
  RemoteBuffer remote(process, sizeof(LVITEMW) + kChars * sizeof(wchar_t));
  if (!remote) return L"<no memory>";
  LVITEMW item{};
  item.iSubItem = column;
  item.cchTextMax = kChars;
  // This address is valid only in the other process and must not be followed here.
  item.pszText = reinterpret_cast<wchar_t*>(remote.at(sizeof(LVITEMW)));
  remote.Write(0, &item, sizeof(item));
  // Returns only once the list has answered, so the text is ready to read.
  SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(remote.at(0)));
  wchar_t text[kChars]{};
  // Leaves out the last character, which stays zero and so ends the text even when all 512 were
  // filled.
  remote.Read(sizeof(LVITEMW), text, sizeof(text) - sizeof(wchar_t));
  return text;
}

}  // namespace delmo::testing
