#include "app/scan_request.h"

#include <tlhelp32.h>

#include <cwchar>
#include <iterator>
#include <string_view>

#include "app/activity.h"
#include "app/frm_main.h"
#include "forms/clock.h"
#include "forms/prompts.h"

namespace delmo::app {

namespace {

constexpr ULONG_PTR kScanRequestTag = 0x44534331;  // marks our WM_COPYDATA among any other
constexpr DWORD kMaxPathChars = 32'767;
// How long a second start looks for the running instance's window (it may still be starting)
// and waits for its answer (its start-up scans pump only now and then). A slow machine takes
// minutes for either (32-bit Wine under emulation shows the window after about five), so the
// bounds are wide; the search ends early when no other instance runs any more.
constexpr DWORD kFindWindowMs = 15 * 60'000;
constexpr DWORD kAnswerMs = 15 * 60'000;
constexpr DWORD kFindWindowStepMs = 100;
constexpr DWORD kInstanceCheckMs = 2'000;

std::optional<std::wstring> g_queued;
bool g_ready = false;

bool IsSpace(wchar_t c) { return c == L' ' || c == L'\t'; }

std::wstring_view Trim(std::wstring_view s) {
  while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
  return s;
}

// Any scan, fix or end of scan running, or a modal window open over the main window.
bool IsBusy(const frmMain& main) {
  return CurrentActivity() != Activity::Idle || (main.hwnd && !IsWindowEnabled(main.hwnd));
}

bool PathExists(const std::wstring& path) {
  return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

void Refuse(HWND owner, const std::wstring& text) {
  forms::MsgBox(owner, text, MB_ICONEXCLAMATION, L"DELMO");
}

// The running instance's main window, on any desktop of this window station: the second start
// may run on another desktop than the first (Wine starts a program outside its virtual desktop
// on the default one), and a window lookup sees only its own desktop.
struct MainSearch {
  DWORD self = GetCurrentProcessId();
  HWND found = nullptr;
};

BOOL CALLBACK MatchRunningMain(HWND w, LPARAM lp) {
  auto& search = *reinterpret_cast<MainSearch*>(lp);
  wchar_t caption[std::size(kMainCaption) + 1]{};
  // The stored caption, read without a message to a window that may be busy.
  InternalGetWindowText(w, caption, static_cast<int>(std::size(caption)));
  DWORD pid = 0;
  GetWindowThreadProcessId(w, &pid);
  if (pid == search.self || std::wcscmp(caption, kMainCaption) != 0) return TRUE;
  search.found = w;
  return FALSE;
}

BOOL CALLBACK SearchDesktop(LPWSTR name, LPARAM lp) {
  HDESK desktop = OpenDesktopW(name, 0, FALSE, DESKTOP_READOBJECTS | DESKTOP_ENUMERATE);
  if (!desktop) return TRUE;
  EnumDesktopWindows(desktop, MatchRunningMain, lp);
  CloseDesktop(desktop);
  return reinterpret_cast<MainSearch*>(lp)->found == nullptr;
}

HWND FindRunningMain() {
  MainSearch search;
  EnumDesktopWindows(GetThreadDesktop(GetCurrentThreadId()), MatchRunningMain, reinterpret_cast<LPARAM>(&search));
  if (!search.found) EnumDesktopsW(GetProcessWindowStation(), SearchDesktop, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// Another process of this program's file name runs (the instance a second start hands over to).
bool OtherInstanceRuns() {
  wchar_t own[MAX_PATH]{};
  GetModuleFileNameW(nullptr, own, MAX_PATH);
  const wchar_t* own_name = std::wcsrchr(own, L'\\') ? std::wcsrchr(own, L'\\') + 1 : own;
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return true;  // cannot tell: keep looking
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof(entry);
  bool found = false;
  for (BOOL more = Process32FirstW(snapshot, &entry); more && !found; more = Process32NextW(snapshot, &entry))
    found = entry.th32ProcessID != GetCurrentProcessId() && lstrcmpiW(entry.szExeFile, own_name) == 0;
  CloseHandle(snapshot);
  return found;
}

HWND WaitForRunningMain() {
  const std::uint64_t start = forms::Milliseconds();
  std::uint64_t checked = 0;
  for (std::uint64_t now = start; now - start < kFindWindowMs; now = forms::Milliseconds()) {
    if (HWND main = FindRunningMain()) return main;
    if (now - checked >= kInstanceCheckMs) {
      if (!OtherInstanceRuns()) return nullptr;
      checked = now;
    }
    Sleep(kFindWindowStepMs);
  }
  return nullptr;
}

// The path a request block carries: our tag, whole UTF-16 units, one path of at most
// kMaxPathChars characters ended by its only NUL. Anything else is no request of ours.
std::optional<std::wstring> PathOfRequest(const COPYDATASTRUCT& data) {
  constexpr DWORD kUnit = sizeof(wchar_t);
  if (data.dwData != kScanRequestTag || !data.lpData || data.cbData % kUnit != 0 || data.cbData < 2 * kUnit ||
      data.cbData > (kMaxPathChars + 1) * kUnit)
    return std::nullopt;
  const std::wstring_view block(static_cast<const wchar_t*>(data.lpData), data.cbData / kUnit);
  if (block.find(L'\0') != block.size() - 1) return std::nullopt;
  return std::wstring(block.substr(0, block.size() - 1));
}

}  // namespace

std::optional<std::wstring> ScanPathArgument(std::wstring_view line) {
  line = Trim(line);
  // The program name: up to the closing quote, or to the first blank.
  if (!line.empty() && line.front() == L'"') {
    const auto close = line.find(L'"', 1);
    line.remove_prefix(close == std::wstring_view::npos ? line.size() : close + 1);
  } else {
    const auto blank = line.find_first_of(L" \t");
    line.remove_prefix(blank == std::wstring_view::npos ? line.size() : blank);
  }
  line = Trim(line);
  if (line.size() < 2 || line[0] != L'-' || (line[1] != L'S' && line[1] != L's')) return std::nullopt;
  if (line.size() > 2 && !IsSpace(line[2])) return std::nullopt;
  std::wstring_view path = Trim(line.substr(2));
  // Quoted as the verb writes it ("%1"), or bare as an older verb wrote it.
  if (path.size() >= 2 && path.front() == L'"' && path.back() == L'"') path = path.substr(1, path.size() - 2);
  if (path.empty()) return std::nullopt;
  return std::wstring(path);
}

std::wstring MissingPathText(const std::wstring& path) { return L"Path not found : " + path; }

std::wstring BusyText(const std::wstring& path) {
  return L"DELMO is busy. Scan this path again when the current scan has finished : " + path;
}

std::wstring NoAnswerText(const std::wstring& path) {
  return L"DELMO is not responding. This path was not scanned : " + path;
}

std::wstring FullScanPath(const std::wstring& path) {
  // The buffer's size comes back when it is too small (a path may pass MAX_PATH).
  std::wstring full(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    if (n == 0) return path;
    if (n < full.size()) {
      full.resize(n);
      return full;
    }
    full.resize(n);
  }
}

void HandOverScanPath(const std::wstring& path) {
  HWND main = WaitForRunningMain();
  // The user asked for a scan: a running instance that cannot be reached is worth a word.
  if (!main) return Refuse(nullptr, NoAnswerText(path));
  DWORD pid = 0;
  GetWindowThreadProcessId(main, &pid);
  AllowSetForegroundWindow(pid);  // the running window comes to the front for its scan
  COPYDATASTRUCT data{};
  data.dwData = kScanRequestTag;
  data.cbData = static_cast<DWORD>((path.size() + 1) * sizeof(wchar_t));
  data.lpData = const_cast<wchar_t*>(path.c_str());
  DWORD_PTR answer = 0;
  // No SMTO_ABORTIFHUNG: a window that has not pumped for five seconds counts as hung, which a
  // slow machine's start-up scans reach; the bound alone ends a wait for a window that never answers.
  if (!SendMessageTimeoutW(main, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data), SMTO_NORMAL, kAnswerMs,
                           &answer))
    answer = 0;
  switch (static_cast<ScanRequestAnswer>(answer)) {
    case ScanRequestAnswer::Accepted: break;
    case ScanRequestAnswer::Busy: Refuse(nullptr, BusyText(path)); break;
    case ScanRequestAnswer::Missing: Refuse(nullptr, MissingPathText(path)); break;
    default: Refuse(nullptr, NoAnswerText(path)); break;  // no answer, or a window not ours
  }
}

void QueueScanPath(const std::wstring& path) { g_queued = path; }

void ScanRequestsReady(frmMain& main) {
  g_ready = true;
  if (g_queued) PostMessageW(main.hwnd, kScanRequestMessage, 0, 0);
}

LRESULT AnswerScanRequest(frmMain& main, const COPYDATASTRUCT& data) {
  const std::optional<std::wstring> handed = PathOfRequest(data);
  if (!handed) return 0;
  const std::wstring& path = *handed;
  if (!PathExists(path)) return static_cast<LRESULT>(ScanRequestAnswer::Missing);
  // One path at a time: a running scan keeps its rows for the user to fix.
  if (g_queued || IsBusy(main)) return static_cast<LRESULT>(ScanRequestAnswer::Busy);
  g_queued = path;
  if (g_ready) PostMessageW(main.hwnd, kScanRequestMessage, 0, 0);
  return static_cast<LRESULT>(ScanRequestAnswer::Accepted);
}

void RunQueuedScanRequest(frmMain& main) {
  if (!g_queued) return;
  const std::wstring path = *g_queued;
  g_queued.reset();
  if (!PathExists(path)) return Refuse(main.hwnd, MissingPathText(path));
  if (IsBusy(main)) return Refuse(main.hwnd, BusyText(path));  // a scan began since the answer
  main.ScanPath(path);
}

}  // namespace delmo::app
