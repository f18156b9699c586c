#include "app/scan_request.h"

#include <string_view>

#include "app/activity.h"
#include "app/frm_jail.h"
#include "app/frm_main.h"
#include "forms/prompts.h"

namespace delmo::app {

namespace {

constexpr DWORD kMaxPathChars = 32'767;

std::optional<std::wstring> g_queued;
bool g_ready = false;

bool IsSpace(wchar_t c) { return c == L' ' || c == L'\t'; }

std::wstring_view Trim(std::wstring_view s) {
  while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
  return s;
}

// Any scan, fix or end of scan running, the quarantine window at work (its commands yield), or
// a modal window open over the main window.
bool IsBusy(const frmMain& main) {
  return CurrentActivity() != Activity::Idle || forms::Instance<frmJail>().Busy() ||
         (main.hwnd && !IsWindowEnabled(main.hwnd));
}

bool PathExists(const std::wstring& path) {
  return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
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

bool IsScanRequestAnswer(LRESULT answer) {
  switch (static_cast<ScanRequestAnswer>(answer)) {
    case ScanRequestAnswer::Accepted:
    case ScanRequestAnswer::Busy:
    case ScanRequestAnswer::Missing: return true;
  }
  return false;
}

void RefuseScanPath(HWND owner, const std::wstring& text) {
  forms::MsgBox(owner, text, MB_ICONEXCLAMATION, L"DELMO");
}

std::wstring MissingPathText(const std::wstring& path) { return L"Path not found : " + path; }

std::wstring BusyText(const std::wstring& path) {
  return L"DELMO is busy. Scan this path again when the current scan has finished : " + path;
}

std::wstring NoAnswerText(const std::wstring& path) {
  return L"DELMO is not responding. This path was not scanned : " + path;
}

std::wstring CancelledText(const std::wstring& path) {
  return L"The wait for DELMO was cancelled. This path was not scanned : " + path;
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

void QueueScanPath(const std::wstring& path) { g_queued = path; }

void ScanRequestsReady(frmMain& main) {
  g_ready = true;
  if (g_queued) PostMessageW(main.hwnd, kScanRequestMessage, 0, 0);
}

LRESULT AnswerScanRequest(frmMain& main, HWND sender, const COPYDATASTRUCT& data) {
  const std::optional<std::wstring> handed = PathOfRequest(data);
  if (!handed) return 0;
  const std::wstring& path = *handed;
  if (!PathExists(path)) return static_cast<LRESULT>(ScanRequestAnswer::Missing);
  // One path at a time: a running scan keeps its rows for the user to fix.
  if (g_queued || IsBusy(main)) return static_cast<LRESULT>(ScanRequestAnswer::Busy);
  // The second start has stopped waiting (its user cancelled, or this window did not answer for
  // a long while): it tells its user the path was not scanned. Checked last, right before the
  // path is taken, so that nothing slow (a network path's lookup) lies between the two.
  if (sender && !IsWindow(sender)) return 0;
  g_queued = path;
  if (g_ready) PostMessageW(main.hwnd, kScanRequestMessage, 0, 0);
  return static_cast<LRESULT>(ScanRequestAnswer::Accepted);
}

void RunQueuedScanRequest(frmMain& main) {
  if (!g_queued) return;
  const std::wstring path = *g_queued;
  g_queued.reset();
  if (!PathExists(path)) return RefuseScanPath(main.hwnd, MissingPathText(path));
  if (IsBusy(main)) return RefuseScanPath(main.hwnd, BusyText(path));  // a scan began since the answer
  main.ScanPath(path);
}

}  // namespace delmo::app
