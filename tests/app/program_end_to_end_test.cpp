// The real program driven as a user drives it: a removable drive with the EICAR test file, a
// hidden file and a hidden autorun.inf; "Removable Scan", "Start S&can", the "Scan Finished"
// box, the rows of the file list read across processes, "Check ALL", "FIX All", the outcome on
// disk; the quarantine window's "Restore"; a second start; "Exit Application" from the tray menu
// during a scan. Pictures of the panels go to
// artifacts/.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>

#include <string>
#include <vector>

#include "engine/file_helpers.h"
#include "engine/quarantine.h"
#include "tests/support/pixels.h"
#include "tests/support/pixels.h"
#include "tests/support/remote_window.h"
#include "tests/support/removable_drive.h"
#include "tests/support/temp_dir.h"

namespace {

using delmo::testing::ReadFileBytes;
using delmo::testing::WriteFileBytes;
using namespace delmo::testing;

constexpr char kEicar[] = "X5O!P%@AP[4\\PZX54(P^)7CC)7}$EICAR-STANDARD-ANTIVIRUS-TEST-FILE!$H+H*";
constexpr wchar_t kMainTitle[] = L"DELMO Antivirus Rev.1.1";
// ck1 ck2 ck3 ck4 ck5 ck6 ckPE ckMul ckHer Run-at-startup: hidden objects on, the rest as designed.
constexpr char kSettings[] = "DELMO Configuration\rDon't Change Anything Manually\r1010111011";

template <class Pred>
HWND WaitFor(Pred pred, DWORD timeout_ms) {
  for (DWORD waited = 0; waited <= timeout_ms; waited += 20) {
    if (HWND h = pred()) return h;
    Sleep(20);
  }
  return nullptr;
}

// The file result list: the visible list window with four columns.
HWND ResultList(HWND main) {
  for (HWND h : Descendants(main)) {
    if (ClassOf(h) != WC_LISTVIEWW || !IsWindowVisible(h)) continue;
    HWND header = reinterpret_cast<HWND>(SendMessageW(h, LVM_GETHEADER, 0, 0));
    if (header && SendMessageW(header, HDM_GETITEMCOUNT, 0, 0) == 4) return h;
  }
  return nullptr;
}

void Shot(HWND main, const char* name) {
  Sleep(150);
  delmo::testing::SaveArtifact(delmo::testing::CaptureClient(main), name);
}

TEST(ProgramEndToEnd, RemovableScanFixAllAndExitFromTheTray) {
  const auto root = delmo::testing::RemovableDriveRoot();
  ASSERT_TRUE(root.has_value()) << "E: is not a removable drive here";
  // The drive: two files in a folder (the walk finds them) and autorun.inf in the root.
  const std::wstring files = *root + L"files";
  CreateDirectoryW(files.c_str(), nullptr);
  const std::wstring eicar = files + L"\\eicar.com", hidden = files + L"\\notes.txt",
                     plain = files + L"\\readme.doc", autorun = *root + L"autorun.inf";
  const std::string autorun_bytes = "[autorun]\r\nopen=notes.exe\r\n";
  ASSERT_TRUE(WriteFileBytes(eicar, kEicar));
  ASSERT_TRUE(WriteFileBytes(hidden, "hidden notes"));
  ASSERT_TRUE(WriteFileBytes(plain, "a plain document"));
  ASSERT_TRUE(WriteFileBytes(autorun, autorun_bytes));
  SetFileAttributesW(hidden.c_str(), FILE_ATTRIBUTE_HIDDEN);
  SetFileAttributesW(autorun.c_str(), FILE_ATTRIBUTE_HIDDEN);  // Wine adds the archive bit: 34

  // The program in a folder of its own inside this throwaway prefix, settings in %windir%.
  delmo::testing::TempDir home;
  const std::wstring exe = home / L"DELMO Antivirus.exe";
  ASSERT_TRUE(CopyFileW(L"Z:" DELMO_PROGRAM_PATH, exe.c_str(), FALSE));
  wchar_t windir[MAX_PATH]{};
  GetEnvironmentVariableW(L"windir", windir, MAX_PATH);
  ASSERT_TRUE(WriteFileBytes(std::wstring(windir) + L"\\DELMO.ini", kSettings));

  StartedProcess program(exe);
  ASSERT_TRUE(program.ok) << GetLastError();
  const DWORD pid = program.pi.dwProcessId;
  HWND main = WaitForTopLevel(pid, nullptr, kMainTitle, 60000);
  ASSERT_NE(main, nullptr);
  Shot(main, "panel-home");

  // A second start ends at once, silently.
  {
    StartedProcess second(exe);
    ASSERT_TRUE(second.ok);
    ASSERT_EQ(WaitForSingleObject(second.pi.hProcess, 20000), WAIT_OBJECT_0);
    EXPECT_EQ(second.ExitCode(), 0u);
  }

  HWND scan = FindControl(main, L"&Scan");
  ASSERT_NE(scan, nullptr);
  SendMessageW(scan, BM_CLICK, 0, 0);
  Shot(main, "panel-scan-options");
  HWND removable = FindControl(main, L"Removable Scan");
  ASSERT_NE(removable, nullptr);
  SendMessageW(removable, BM_CLICK, 0, 0);
  HWND start = FindControl(main, L"Start S&can");
  ASSERT_NE(start, nullptr);
  PostMessageW(start, BM_CLICK, 0, 0);  // the scan runs inside the click and ends in a box
  EXPECT_EQ(AnswerBox(pid), L"Scan Finished");

  HWND list = ResultList(main);
  ASSERT_NE(list, nullptr);
  const int rows = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
  std::vector<std::wstring> names, paths;
  for (int r = 0; r < rows; ++r) {
    names.push_back(RemoteItemText(program.pi.hProcess, list, r, 0));
    paths.push_back(RemoteItemText(program.pi.hProcess, list, r, 1));
  }
  auto row_of = [&](const std::wstring& path) {
    for (int r = 0; r < rows; ++r)
      if (paths[r] == path) return r;
    return -1;
  };
  std::wstring shown;
  for (int r = 0; r < rows; ++r) shown += names[r] + L" | " + paths[r] + L"\n";
  SCOPED_TRACE(::testing::PrintToString(shown));
  ASSERT_GE(row_of(eicar), 0);
  EXPECT_EQ(names[row_of(eicar)], L"EICAR-Test-File");
  ASSERT_GE(row_of(hidden), 0);
  EXPECT_EQ(names[row_of(hidden)], L"Hidden File");
  ASSERT_GE(row_of(autorun), 0);
  EXPECT_EQ(row_of(plain), -1);
  Shot(main, "panel-scan-results");

  // Tick every row, then "FIX All"; two report boxes follow.
  HWND check_all = FindControl(main, L"Check ALL");
  ASSERT_NE(check_all, nullptr);
  SendMessageW(check_all, BM_CLICK, 0, 0);
  HWND fix_all = FindControl(main, L"FIX All");
  ASSERT_NE(fix_all, nullptr);
  PostMessageW(fix_all, BM_CLICK, 0, 0);
  const std::wstring fixed = AnswerBox(pid), failed = AnswerBox(pid);
  EXPECT_EQ(fixed.rfind(L"Fixed      : ", 0), 0u) << fixed;
  EXPECT_EQ(failed.rfind(L"Fail Fixed : ", 0), 0u) << failed;
  Shot(main, "panel-scan-fixed");

  // On disk: EICAR deleted (a signature hit), the hidden file unhidden, the hidden autorun.inf
  // moved into quarantine whole, the plain file untouched.
  EXPECT_EQ(GetFileAttributesW(eicar.c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetFileAttributesW(hidden.c_str()) & FILE_ATTRIBUTE_HIDDEN, 0u);
  EXPECT_EQ(ReadFileBytes(hidden), "hidden notes");
  EXPECT_EQ(ReadFileBytes(plain), "a plain document");
  EXPECT_EQ(GetFileAttributesW(autorun.c_str()), INVALID_FILE_ATTRIBUTES);
  const auto quarantined = delmo::engine::ListFolderFiles(home / L"Quarantine");
  int qen = 0;
  for (const std::wstring& q : quarantined) {
    if (q.size() < 4 || q.substr(q.size() - 4) != L".qen") continue;
    ++qen;
    const std::wstring restored = home / L"restored.inf";
    ASSERT_TRUE(delmo::engine::RestoreQuarantinedFile(q, restored));
    EXPECT_EQ(ReadFileBytes(restored), autorun_bytes);
  }
  EXPECT_EQ(qen, 1);

  // The quarantine window lists the file, and "Restore" brings back the original bytes.
  HWND jail_button = FindControl(main, L"&Quarantine");
  ASSERT_NE(jail_button, nullptr);
  PostMessageW(jail_button, BM_CLICK, 0, 0);
  HWND jail = WaitForTopLevel(pid, nullptr, L"Quarantines : 1 file(s)", 20000);
  ASSERT_NE(jail, nullptr);
  HWND jail_list = nullptr;
  for (HWND h : Descendants(jail))
    if (ClassOf(h) == WC_LISTVIEWW) jail_list = h;
  ASSERT_NE(jail_list, nullptr);
  for (int i = 0; i < 200 && SendMessageW(jail_list, LVM_GETITEMCOUNT, 0, 0) != 1; ++i) Sleep(10);
  EXPECT_EQ(RemoteItemText(program.pi.hProcess, jail_list, 0, 1), autorun);
  Shot(jail, "quarantine-window");
  HWND restore = FindControl(jail, L"Restore");
  ASSERT_NE(restore, nullptr);
  PostMessageW(restore, BM_CLICK, 0, 0);
  EXPECT_EQ(AnswerBox(pid), L"Virus Restored !");
  EXPECT_EQ(ReadFileBytes(autorun), autorun_bytes);
  EXPECT_EQ(WindowTextOf(jail), L"Quarantines : 0 file(s)");
  HWND jail_exit = FindControl(jail, L"&Exit");
  ASSERT_NE(jail_exit, nullptr);
  SendMessageW(jail_exit, BM_CLICK, 0, 0);
  EXPECT_FALSE(IsWindowVisible(jail));

  // The other panels, for a person to look at.
  for (auto [caption, name] : {std::pair{L"Data&base", "panel-database"}, {L"A&bout", "panel-about"},
                               {L"To&ols", "panel-tools"}}) {
    HWND b = FindControl(main, caption);
    ASSERT_NE(b, nullptr) << name;
    SendMessageW(b, BM_CLICK, 0, 0);
    Shot(main, name);
  }

  // The options dialog, modal over the main window; its close cancels and releases the button.
  HWND options_button = FindControl(main, L"&Options");
  ASSERT_NE(options_button, nullptr);
  PostMessageW(options_button, BM_CLICK, 0, 0);
  HWND options = WaitForTopLevel(pid, nullptr, L"Options", 10000);
  ASSERT_NE(options, nullptr);
  Shot(options, "dialog-options");
  EXPECT_FALSE(IsWindowEnabled(main));
  PostMessageW(options, WM_CLOSE, 0, 0);
  // The dialog hides first, then its loop gives the main window back: wait for both.
  ASSERT_NE(WaitFor([&] { return IsWindowVisible(options) || !IsWindowEnabled(main) ? nullptr : main; }, 10000),
            nullptr);
  EXPECT_EQ(ReadFileBytes(std::wstring(windir) + L"\\DELMO.ini"), kSettings);

  // "Exit Application" in the middle of a scan of the Windows folder: the tray icon's menu,
  // last item, chosen with the keyboard.
  SendMessageW(FindControl(main, L"&Scan"), BM_CLICK, 0, 0);
  SendMessageW(FindControl(main, L"Full / System Scan"), BM_CLICK, 0, 0);
  PostMessageW(FindControl(main, L"Start S&can"), BM_CLICK, 0, 0);
  ASSERT_NE(WaitFor([&] { return WindowTextOf(start) == L"Stop S&can" ? start : nullptr; }, 10000), nullptr);
  NOTIFYICONDATAW probe{};
  probe.cbSize = sizeof(probe);
  probe.hWnd = main;
  probe.uID = 1;
  EXPECT_TRUE(Shell_NotifyIconW(NIM_MODIFY, &probe));  // the icon is there
  PostMessageW(main, WM_APP + 1, 1, WM_RBUTTONUP);
  HWND menu = WaitForTopLevel(pid, L"#32768", nullptr, 10000);
  ASSERT_NE(menu, nullptr);
  PostMessageW(menu, WM_KEYDOWN, VK_UP, 0);
  PostMessageW(menu, WM_KEYDOWN, VK_RETURN, 0);
  ASSERT_EQ(WaitForSingleObject(program.pi.hProcess, 20000), WAIT_OBJECT_0);
  EXPECT_EQ(program.ExitCode(), 0u);
  EXPECT_FALSE(Shell_NotifyIconW(NIM_MODIFY, &probe));  // and now it is gone
}

}  // namespace
