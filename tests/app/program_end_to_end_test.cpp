// The real program driven as a user drives it: a removable drive with the EICAR test file in its
// root and in a folder, a hidden file and a hidden autorun.inf; "Removable Scan", "Start S&can",
// the "Scan Finished" box, the rows of the file list read across processes (a root file once),
// "Check ALL" clicked, "FIX All" with no failure, the outcome on disk; the quarantine window's
// "Restore"; a second start; "Exit Application" from the tray menu during a scan; a row the
// start-up's service scan found; a program file without its signatures. Pictures of the panels
// go to artifacts/. The first case, the program's removable scan and FIX All on a folder with a
// non-ASCII name, runs in the i686 build as well: both programs' main windows go to artifacts/
// as program-32-bit and program-64-bit.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>

#include <set>
#include <string>
#include <vector>

#include "engine/file_helpers.h"
#include "engine/quarantine.h"
#include "engine/signature_db.h"
#include "tests/app/program_driver.h"
#include "tests/support/busy_machine.h"
#include "tests/support/pixels.h"
#include "tests/support/remote_window.h"
#include "tests/support/removable_drive.h"
#include "tests/support/slowness.h"
#include "tests/support/temp_dir.h"

namespace {

using delmo::testing::ReadFileBytes;
using delmo::testing::WriteFileBytes;
using namespace delmo::testing;
using namespace delmo::app::testing;

void Shot(HWND main, const char* name) {
  // The program paints every window that waits for it before this returns (sent across).
  RedrawWindow(main, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  delmo::testing::SaveArtifact(delmo::testing::CaptureClient(main), name);
}

// Both "Check ALL" boxes (the registry tab's is hidden behind its tab).
std::vector<HWND> CheckAllBoxes(HWND main) {
  std::vector<HWND> boxes;
  for (HWND h : Descendants(main))
    if (WindowTextOf(h) == L"Check ALL") boxes.push_back(h);
  return boxes;
}

// The installed program started; its main window once it shows (nullptr when it does not).
HWND StartAndWaitForMain(const StartedProcess& program) {
  if (!program.ok) return nullptr;
  return WaitForTopLevel(program.pi.dwProcessId, nullptr, kMainTitle, 60000);
}

// "Removable Scan" from the "Scan" panel, answered: returns the text of the box the scan ends in.
std::wstring RemovableScan(HWND main, DWORD pid) {
  for (const wchar_t* caption : {L"&Scan", L"Removable Scan"}) {
    HWND button = FindControl(main, caption);
    if (!button) return std::wstring(L"<no button> ") + caption;
    SendMessageW(button, BM_CLICK, 0, 0);
  }
  HWND start = FindControl(main, L"Start S&can");
  if (!start) return L"<no button> Start S&can";
  PostMessageW(start, BM_CLICK, 0, 0);  // the scan runs inside the click and ends in a box
  return AnswerBox(pid);
}

// Takes the signature resources out of an installed program file, as a failed or partial update
// of the file may leave it: the name of their resource type is changed in the file's resource
// directory (the counted UTF-16 name "CUSTOM", which no other resource has), so the program finds
// none of them. "" once none is found, else what failed.
std::string RemoveSignatures(const std::wstring& exe) {
  const std::string type("\x06\0C\0U\0S\0T\0O\0M\0", 14);
  std::string bytes = ReadFileBytes(exe);
  const std::size_t at = bytes.find(type);
  if (at == std::string::npos || bytes.find(type, at + 1) != std::string::npos)
    return "the resource type's name is not in the file exactly once";
  bytes[at + type.size() - 2] = 'X';  // "CUSTOX"
  if (!WriteFileBytes(exe, bytes)) return "the program file could not be written";
  HMODULE image = LoadLibraryExW(exe.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  if (!image) return "the program file no longer loads: " + std::to_string(GetLastError());
  const bool kept = FindResourceW(image, MAKEINTRESOURCEW(delmo::engine::kFirstSignatureResource), L"CUSTOM");
  FreeLibrary(image);
  return kept ? "a signature resource is still there" : "";
}

// A removable scan and FIX All, as the running program of either width does them: the EICAR
// test file in the drive's root and in a folder with a non-ASCII name, among clean files that
// must come through byte for byte. Every wait is bounded for a slow (emulated) machine.
TEST(ProgramEndToEnd, BothWidthsRemovableScanFixAllKeepsCleanFiles) {
  const auto root = delmo::testing::RemovableDriveRoot();
  ASSERT_TRUE(root.has_value()) << "E: is not a removable drive here";
  const std::wstring folder = *root + L"Fotos \u00C4rger \u65E5\u672C \u0416";
  ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
  const std::wstring root_eicar = *root + L"eicar.com", folder_eicar = folder + L"\\eicar.com";
  std::string binary(256, '\0');
  for (int i = 0; i < 256; ++i) binary[i] = static_cast<char>(i);
  const std::vector<std::pair<std::wstring, std::string>> clean = {
      {*root + L"readme.txt", "a plain note\r\n"},
      {folder + L"\\photo.jpg", binary},
      {folder + L"\\Gr\u00FC\u00DFe.txt", "gr\xC3\xBC\xC3\x9F"},
      {folder + L"\\empty.dat", ""},
      {folder + L"\\eicar.txt.bak", std::string(kEicar).substr(1)},  // one byte short: clean
  };
  ASSERT_TRUE(WriteFileBytes(root_eicar, kEicar));
  ASSERT_TRUE(WriteFileBytes(folder_eicar, kEicar));
  for (const auto& [path, bytes] : clean) ASSERT_TRUE(WriteFileBytes(path, bytes));

  delmo::testing::TempDir home;
  const std::wstring exe = InstallProgram(home);
  ASSERT_FALSE(exe.empty());
  StartedProcess program(exe);
  const DWORD pid = program.pi.dwProcessId;
  HWND main = StartAndWaitForMain(program);
  ASSERT_NE(main, nullptr);
  Shot(main, sizeof(void*) == 4 ? "program-32-bit" : "program-64-bit");

  EXPECT_EQ(RemovableScan(main, pid), L"Scan Finished");
  const std::vector<ResultRow> rows = ResultRows(program.pi.hProcess, main);
  EXPECT_THAT(rows, ::testing::UnorderedElementsAre(ResultRow{L"EICAR-Test-File", root_eicar},
                                                    ResultRow{L"EICAR-Test-File", folder_eicar}));

  HWND check_all = FindControl(main, L"Check ALL");
  ASSERT_NE(check_all, nullptr);
  SendMessageW(check_all, BM_CLICK, 0, 0);
  EXPECT_TRUE(WaitUntil([&] { return SendMessageW(check_all, BM_GETCHECK, 0, 0) == BST_CHECKED; }, 10000));
  HWND fix_all = FindControl(main, L"FIX All");
  ASSERT_NE(fix_all, nullptr);
  PostMessageW(fix_all, BM_CLICK, 0, 0);
  const std::wstring fixed = AnswerBox(pid), failed = AnswerBox(pid);
  EXPECT_EQ(fixed, L"Fixed      : 2 object(s)");
  EXPECT_EQ(failed, L"Fail Fixed : 0 object(s)");

  EXPECT_EQ(GetFileAttributesW(root_eicar.c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetFileAttributesW(folder_eicar.c_str()), INVALID_FILE_ATTRIBUTES);
  for (const auto& [path, bytes] : clean) EXPECT_EQ(ReadFileBytes(path), bytes) << path;
}

TEST(ProgramEndToEnd, RemovableScanFixAllAndExitFromTheTray) {
  const auto root = delmo::testing::RemovableDriveRoot();
  ASSERT_TRUE(root.has_value()) << "E: is not a removable drive here";
  // The drive: two files in a folder (the walk finds them) and autorun.inf in the root.
  const std::wstring files = *root + L"files";
  CreateDirectoryW(files.c_str(), nullptr);
  const std::wstring eicar = files + L"\\eicar.com", hidden = files + L"\\notes.txt",
                     plain = files + L"\\readme.doc", autorun = *root + L"autorun.inf",
                     root_eicar = *root + L"eicar.com";
  const std::string autorun_bytes = "[autorun]\r\nopen=notes.exe\r\n";
  ASSERT_TRUE(WriteFileBytes(eicar, kEicar));
  ASSERT_TRUE(WriteFileBytes(root_eicar, kEicar));  // the root check and the walk both visit it
  ASSERT_TRUE(WriteFileBytes(hidden, "hidden notes"));
  ASSERT_TRUE(WriteFileBytes(plain, "a plain document"));
  ASSERT_TRUE(WriteFileBytes(autorun, autorun_bytes));
  SetFileAttributesW(hidden.c_str(), FILE_ATTRIBUTE_HIDDEN);
  SetFileAttributesW(autorun.c_str(), FILE_ATTRIBUTE_HIDDEN);  // Wine adds the archive bit: 34

  // The program in a folder of its own inside this throwaway prefix, settings in %windir%.
  delmo::testing::TempDir home;
  const std::wstring exe = InstallProgram(home);
  ASSERT_FALSE(exe.empty());

  StartedProcess program(exe);
  const DWORD pid = program.pi.dwProcessId;
  HWND main = StartAndWaitForMain(program);
  ASSERT_NE(main, nullptr);
  Shot(main, "panel-home");

  // A second start ends at once, silently.
  {
    StartedProcess second(exe);
    ASSERT_TRUE(second.ok);
    ASSERT_EQ(WaitForSingleObject(second.pi.hProcess, Patience(20000)), WAIT_OBJECT_0);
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

  const std::vector<ResultRow> rows = ResultRows(program.pi.hProcess, main);
  SCOPED_TRACE(::testing::PrintToString(Describe(rows)));
  auto name_of = [&](const std::wstring& path) {
    for (const ResultRow& r : rows)
      if (r.path == path) return r.name;
    return std::wstring(L"<no row>");
  };
  EXPECT_EQ(name_of(eicar), L"EICAR-Test-File");
  EXPECT_EQ(name_of(root_eicar), L"EICAR-Test-File");
  EXPECT_EQ(CountRows(rows, root_eicar), 1);
  EXPECT_EQ(name_of(hidden), L"Hidden File");
  EXPECT_EQ(CountRows(rows, autorun), 2);  // "Suspected ! [Autorun]" and hidden: two findings
  EXPECT_EQ(CountRows(rows, plain), 0);
  std::set<std::pair<std::wstring, std::wstring>> findings;
  for (const ResultRow& r : rows) EXPECT_TRUE(findings.insert({r.name, r.path}).second) << r.name << L" " << r.path;
  Shot(main, "panel-scan-results");

  // The end of the scan enabled both "Check ALL" boxes; a user's click ticks the file list's.
  const std::vector<HWND> boxes = CheckAllBoxes(main);
  ASSERT_EQ(boxes.size(), 2u);
  for (HWND box : boxes) EXPECT_TRUE(IsWindowEnabled(box));
  HWND check_all = FindControl(main, L"Check ALL");
  ASSERT_NE(check_all, nullptr);
  ClickOn(check_all);
  EXPECT_TRUE(WaitUntil([&] { return SendMessageW(check_all, BM_GETCHECK, 0, 0) == BST_CHECKED; }, 10000));
  // "FIX All"; two report boxes follow, and nothing failed: the second finding on autorun.inf
  // is done once its file is in quarantine.
  HWND fix_all = FindControl(main, L"FIX All");
  ASSERT_NE(fix_all, nullptr);
  PostMessageW(fix_all, BM_CLICK, 0, 0);
  const std::wstring fixed = AnswerBox(pid), failed = AnswerBox(pid);
  EXPECT_EQ(fixed, L"Fixed      : 4 object(s)");
  EXPECT_EQ(failed, L"Fail Fixed : 0 object(s)");
  Shot(main, "panel-scan-fixed");

  // On disk: EICAR deleted (a signature hit), the hidden file unhidden, the hidden autorun.inf
  // moved into quarantine whole, the plain file untouched.
  EXPECT_EQ(GetFileAttributesW(eicar.c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetFileAttributesW(root_eicar.c_str()), INVALID_FILE_ATTRIBUTES);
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
  ASSERT_TRUE(WaitUntil([&] { return SendMessageW(jail_list, LVM_GETITEMCOUNT, 0, 0) == 1; }, 10000))
      << "the quarantine window never listed the file";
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
  // The modal loop enables the main window again just after it hides the dialog.
  EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(options) && IsWindowEnabled(main); }, 10000));
  EXPECT_EQ(ReadFileBytes(SettingsPath()), SettingsBytes());

  // "Exit Application" in the middle of a scan of the Windows folder: the tray icon's menu,
  // last item, chosen with the keyboard.
  SendMessageW(FindControl(main, L"&Scan"), BM_CLICK, 0, 0);
  SendMessageW(FindControl(main, L"Full / System Scan"), BM_CLICK, 0, 0);
  PostMessageW(FindControl(main, L"Start S&can"), BM_CLICK, 0, 0);
  ASSERT_TRUE(WaitUntil([&] { return WindowTextOf(start) == L"Stop S&can"; }, 10000));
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
  ASSERT_EQ(WaitForSingleObject(program.pi.hProcess, Patience(20000)), WAIT_OBJECT_0);
  EXPECT_EQ(program.ExitCode(), 0u);
  EXPECT_FALSE(Shell_NotifyIconW(NIM_MODIFY, &probe));  // and now it is gone
}

// A program file without its signatures says so once its window shows, and its scan ends saying
// that no file was checked against signatures, the EICAR file unfound; the whole program file
// starts without a word and its scan ends as ever, the file found.
TEST(ProgramEndToEnd, AProgramWithoutItsSignaturesSaysSoAtStartAndAtEveryScansEnd) {
  const auto root = delmo::testing::RemovableDriveRoot();
  ASSERT_TRUE(root.has_value()) << "E: is not a removable drive here";
  const std::wstring folder = *root + L"no signatures";
  ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
  const std::wstring eicar = folder + L"\\eicar.com";
  for (const bool removed : {true, false}) {
    SCOPED_TRACE(removed ? "signatures removed" : "the whole program file");
    ASSERT_TRUE(WriteFileBytes(eicar, kEicar));
    delmo::testing::TempDir home;
    const std::wstring exe = InstallProgram(home);
    ASSERT_FALSE(exe.empty());
    if (removed) ASSERT_EQ(RemoveSignatures(exe), "");
    StartedProcess program(exe);
    const DWORD pid = program.pi.dwProcessId;
    HWND main = StartAndWaitForMain(program);
    ASSERT_NE(main, nullptr);
    // Told after the window shows and before anything else the user does: with no such box the
    // first box is the scan's own.
    if (removed)
      EXPECT_EQ(AnswerBox(pid), L"No virus signature is loaded !\r\nNo file will be checked against signatures.");
    EXPECT_EQ(RemovableScan(main, pid),
              removed ? L"Scan Finished\r\n\r\nNo signature loaded : no file was checked against signatures"
                      : L"Scan Finished");
    const std::vector<ResultRow> rows = ResultRows(program.pi.hProcess, main);
    SCOPED_TRACE(::testing::PrintToString(Describe(rows)));
    EXPECT_EQ(CountRows(rows, eicar), removed ? 0 : 1);
  }
  DeleteFileW(eicar.c_str());
  RemoveDirectoryW(folder.c_str());
}

// A start-up row in the real program: an infected service program is found while the program
// starts, before its window shows; the Scan panel that holds the row is made for it, and the row
// is there when the user opens the results.
TEST(ProgramEndToEnd, AnInfectedServiceFoundAtStartUpIsInTheResults) {
  delmo::testing::TempDir dir;
  const std::wstring service_program = dir / L"eicar-service.com";
  ASSERT_TRUE(WriteFileBytes(service_program, kEicar));
  delmo::testing::BusyMachine machine(dir.path(), 0, 0);  // removes the service should the program not
  ASSERT_TRUE(machine.AddService(L"DelmoStartUpRow", L"\"" + service_program + L"\""));

  delmo::testing::TempDir home;
  const std::wstring exe = InstallProgram(home);
  ASSERT_FALSE(exe.empty());
  StartedProcess program(exe);
  HWND main = StartAndWaitForMain(program);
  ASSERT_NE(main, nullptr);

  // Home shows first; "&Scan", then "View Result >>".
  for (const wchar_t* caption : {L"&Scan", L"View Result >>"}) {
    HWND button = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (button = FindControl(main, caption)) != nullptr; }, 10000)) << caption;
    SendMessageW(button, BM_CLICK, 0, 0);
  }
  const std::vector<ResultRow> rows = ResultRows(program.pi.hProcess, main);
  SCOPED_TRACE(::testing::PrintToString(Describe(rows)));
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0], (ResultRow{L"EICAR-Test-File", service_program}));
  HWND check_all = FindControl(main, L"Check ALL");
  ASSERT_NE(check_all, nullptr);
  EXPECT_TRUE(IsWindowEnabled(check_all)) << "a start-up row enables the list's tools";

  // The service is gone.
  SC_HANDLE manager = OpenSCManagerW(nullptr, nullptr, SC_MANAGER_CONNECT);
  ASSERT_NE(manager, nullptr);
  SC_HANDLE service = OpenServiceW(manager, L"DelmoStartUpRow", SERVICE_QUERY_STATUS);
  EXPECT_EQ(service, nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SERVICE_DOES_NOT_EXIST));
  if (service) CloseServiceHandle(service);
  CloseServiceHandle(manager);
}

}  // namespace
