/*
 * Sets up an installed copy of the program for a test and reads its result list from outside.
 * Installing puts the executable in place and the settings file in the Windows folder, so copies
 * share one settings file. The result functions find the list window first, then fetch its rows as
 * plain values that can be compared, counted or printed.
 */
#include "tests/app/program_driver.h"

#include <commctrl.h>

#include "tests/support/input.h"
#include "tests/support/remote_window.h"

namespace delmo::app::testing {

namespace {
// ck1 ck2 ck3 ck4 ck5 ck6 ckPE ckMul ckHer Run-at-startup: hidden objects on, the rest as designed.
constexpr char kSettings[] = "DELMO Configuration\rDon't Change Anything Manually\r1010111011";
}  // namespace

std::wstring SettingsPath() {
  wchar_t windir[MAX_PATH]{};
  GetEnvironmentVariableW(L"windir", windir, MAX_PATH);
  return std::wstring(windir) + L"\\DELMO.ini";
}

const char* SettingsBytes() { return kSettings; }

std::wstring InstallProgram(const delmo::testing::TempDir& home) {
  const std::wstring exe = home / L"DELMO Antivirus.exe";
  return InstallProgramAs(exe) ? exe : std::wstring();
}

bool InstallProgramAs(const std::wstring& exe) {
  // The settings are written only once the copy succeeded; FALSE lets the copy replace an existing
  // file.
  return CopyFileW(L"Z:" DELMO_PROGRAM_PATH, exe.c_str(), FALSE) &&
         delmo::testing::WriteFileBytes(SettingsPath(), kSettings);
}

InstanceMark::InstanceMark() {
  const bool taken = WaitUntil([&] {
    // Each try first drops the handle of the last one, which would itself keep the mutex alive and
    // make every later try report ERROR_ALREADY_EXISTS.
    Release();
    handle_ = CreateMutexW(nullptr, FALSE, L"Local\\DELMO Antivirus.Instance");
    return handle_ && GetLastError() != ERROR_ALREADY_EXISTS;
  }, 20000);
  // After a timeout the handle may refer to another process's mutex; dropping it makes held()
  // return false.
  if (!taken) Release();
}

void InstanceMark::Release() {
  if (handle_) CloseHandle(handle_);
  handle_ = nullptr;
}

void ClickOn(HWND control) {
  RECT r{};
  GetClientRect(control, &r);
  delmo::testing::MouseTo(control, POINT{(r.right - r.left) / 2, (r.bottom - r.top) / 2});
  delmo::testing::MouseClick();
}

HWND ResultList(HWND main) {
  for (HWND h : delmo::testing::Descendants(main)) {
    if (delmo::testing::ClassOf(h) != WC_LISTVIEWW || !IsWindowVisible(h)) continue;
    HWND header = reinterpret_cast<HWND>(SendMessageW(h, LVM_GETHEADER, 0, 0));
    if (header && SendMessageW(header, HDM_GETITEMCOUNT, 0, 0) == 4) return h;
  }
  return nullptr;
}

std::vector<ResultRow> ResultRows(HANDLE process, HWND main) {
  std::vector<ResultRow> rows;
  HWND list = ResultList(main);
  if (!list) return rows;
  const int n = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
  for (int r = 0; r < n; ++r)
    rows.push_back({delmo::testing::RemoteItemText(process, list, r, 0),
                    delmo::testing::RemoteItemText(process, list, r, 1)});
  return rows;
}

void PrintTo(const ResultRow& row, std::ostream* out) {
  const std::wstring text = row.name + L" | " + row.path;
  // One UTF-16 unit needs at most three UTF-8 bytes, and a surrogate pair four for its two units,
  // so the buffer suffices before it is cut to the written length.
  std::string utf8(text.size() * 3, '\0');
  utf8.resize(WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), utf8.data(),
                                  static_cast<int>(utf8.size()), nullptr, nullptr));
  *out << utf8;
}

std::wstring Describe(const std::vector<ResultRow>& rows) {
  std::wstring text;
  for (const ResultRow& r : rows) text += r.name + L" | " + r.path + L"\n";
  return text;
}

int CountRows(const std::vector<ResultRow>& rows, const std::wstring& path) {
  int n = 0;
  // Ignores case, unlike ResultRow's ==: E:\EICAR.COM counts for E:\eicar.com.
  for (const ResultRow& r : rows) n += lstrcmpiW(r.path.c_str(), path.c_str()) == 0;
  return n;
}

}  // namespace delmo::app::testing
