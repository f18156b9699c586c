// The process and module scan against real children in a private prefix: infected programs
// are killed and locked, hosts of an infected module restarted, protected processes spared.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "engine/file_helpers.h"
#include "engine/scan_state.h"
#include "engine/signature_db.h"
#include "system/process_control.h"
#include "system/process_list.h"
#include "system/process_scan.h"
#include "tests/engine/scan_fake_surface.h"
#include "tests/support/busy_machine.h"
#include "tests/support/id_reuse.h"
#include "tests/support/start_process.h"
#include "tests/support/temp_dir.h"
#include "tests/support/pump.h"
#include "tests/support/slowness.h"
#include "tests/system/process_scan_fixture.h"
#include "tests/system/process_test_child.h"
#include "forms/ordinal_text.h"

namespace delmo::sys {
namespace {

using delmo::testing::ChildProcess;
using delmo::testing::CopyVariant;
using delmo::testing::MakeIdNextToGo;
using delmo::testing::Patience;
using delmo::testing::WaitUntil;

class ProcessScan : public testing::SystemScanTest {
 protected:
  std::wstring Child(char mark) {
    return CopyVariant(L"delmo_fixture_child.exe", dir.path(), std::wstring(L"child-") + wchar_t(mark) + L".exe", mark);
  }
};

TEST_F(ProcessScan, InfectedProgramIsKilledAfterTheWalkAndLocked) {
  std::wstring exe = Child('a');
  ChildProcess child(exe);
  ASSERT_TRUE(child.started());
  Infect(exe);
  ScanProcesses(false, label);
  const auto* row = RowOf(exe);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->sub.at(3), L"in Memory [Terminated+Locked]");
  EXPECT_EQ(WaitForSingleObject(child.handle(), Patience(5000)), WAIT_OBJECT_0);
  ASSERT_EQ(gInfectedPids.size(), 1u);
  EXPECT_EQ(gInfectedPids[0].ProcessId, child.id());
  HANDLE read = CreateFileW(exe.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  EXPECT_EQ(read, INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
  if (read != INVALID_HANDLE_VALUE) CloseHandle(read);
  // Captions of the walk: the child's line, our own process scanned too.
  EXPECT_TRUE(label.Saw(L"Process : (" + std::to_wstring(child.id()) + L") - " + exe));
}

// A copy of the idle program (a file code of its own, unlike the children), running until it
// is ended.
class IdleCopy {
 public:
  IdleCopy(const std::wstring& folder, const std::wstring& name) : path_(folder + L"\\" + name) {
    CopyFileW(delmo::testing::BusyMachine::IdleProgram().c_str(), path_.c_str(), FALSE);
    std::wstring command = L"\"" + path_ + L"\"";
    STARTUPINFOW startup{sizeof startup};
    delmo::testing::CreateProcessRetrying(path_.c_str(), command, FALSE, nullptr, startup, info_);
  }
  ~IdleCopy() { EndAndLetGo(); }
  const std::wstring& path() const { return path_; }
  DWORD id() const { return info_.dwProcessId; }
  bool Ended() const { return WaitForSingleObject(info_.hProcess, Patience(5000)) == WAIT_OBJECT_0; }
  // Ends it and lets go of its handles, so that nothing of ours keeps its ID.
  void EndAndLetGo() { delmo::testing::EndAndLetGo(info_, 1); }

 private:
  std::wstring path_;
  PROCESS_INFORMATION info_{};
};

// A clean child started under the ID of a process that was just ended, when Wine hands the ID
// out again (a few tries); otherwise a clean child under another ID.
std::unique_ptr<ChildProcess> CleanChildUnderId(const std::wstring& exe, DWORD id) {
  std::unique_ptr<ChildProcess> clean;
  for (int attempt = 0; attempt < 3 && MakeIdNextToGo(id); ++attempt) {
    clean = std::make_unique<ChildProcess>(exe);
    if (clean->id() == id) return clean;
  }
  if (!clean) clean = std::make_unique<ChildProcess>(exe);
  return clean;
}

TEST_F(ProcessScan, AnEndedProcessesIdGoesToTheNextProgramStarted) {
  // What the cases below rely on: once nothing holds it, the ID is handed out again.
  IdleCopy first(dir.path(), L"first.exe");
  ASSERT_NE(first.id(), 0u);
  const DWORD id = first.id();
  first.EndAndLetGo();
  EXPECT_EQ(CleanChildUnderId(Child('r'), id)->id(), id);
}

// The detected program ends during the scan and a clean one may start under its ID: the scan
// acts on the process it listed, and one that ended is left ended, never the clean one.
TEST_F(ProcessScan, OnlyTheListedProcessIsFrozenKilledAndLocked) {
  enum class End { Never, BeforeTheWalk, AfterTheFreeze };
  struct Case {
    const char* what;
    End end;
    bool script_host;
  };
  const Case cases[] = {
      {"running until the kill", End::Never, false},
      {"ended before the walk reached it", End::BeforeTheWalk, false},
      {"ended after it was frozen", End::AfterTheFreeze, false},
      {"script host ended before the walk reached it", End::BeforeTheWalk, true},
  };
  const std::wstring clean_exe = Child('f');
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    surface.files.rows.clear();
    label.lines.clear();
    engine::Signatures().Clear();
    IdleCopy detected(dir.path(), L"detected-" + std::to_wstring(++n) + L".exe");
    ASSERT_NE(detected.id(), 0u);
    const DWORD id = detected.id();
    ChildProcess after(clean_exe);  // listed after it: a caption follows its row
    ASSERT_TRUE(after.started());
    Infect(detected.path());
    ASSERT_NE(engine::FileChecksumFull(clean_exe), engine::FileChecksumFull(detected.path()));
    if (c.script_host) SetScriptHostPathForTest(detected.path());

    std::unique_ptr<ChildProcess> clean;
    label.on_caption = [&](const std::wstring& text) {
      if (clean || c.end == End::Never || !text.starts_with(L"Process : (")) return;
      if (c.end == End::AfterTheFreeze && !RowOf(detected.path())) return;
      detected.EndAndLetGo();
      clean = CleanChildUnderId(clean_exe, id);
    };
    ScanProcesses(false, label);
    label.on_caption = nullptr;
    SetScriptHostPathForTest(L"");

    EXPECT_TRUE(after.Running());
    if (c.end == End::Never) {
      EXPECT_TRUE(detected.Ended());
    } else {
      ASSERT_TRUE(clean && clean->started());
      EXPECT_TRUE(clean->Running());
      EXPECT_TRUE(clean->Counting()) << "never frozen";
    }
    if (c.script_host) {
      EXPECT_EQ(RowOf(detected.path()), nullptr);
      continue;
    }
    const auto* row = RowOf(detected.path());
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->sub.at(3), L"in Memory [Terminated+Locked]");
    ASSERT_EQ(gInfectedPids.size(), 1u);
    EXPECT_EQ(gInfectedPids[0].ProcessId, id);
    // Its file is locked either way: it may not start again.
    HANDLE read = CreateFileW(detected.path().c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                              nullptr);
    EXPECT_EQ(read, INVALID_HANDLE_VALUE);
    if (read != INVALID_HANDLE_VALUE) CloseHandle(read);
  }
}

TEST_F(ProcessScan, HostOfAnInfectedModuleIsRestartedWithoutIt) {
  std::wstring exe = Child('b');
  std::wstring dll = delmo::testing::CopyVariant(L"delmo_fixture_module.dll", dir.path(), L"mod-b.dll", 'b');
  ChildProcess child(exe, dir / L"b.dat", dll);
  ASSERT_TRUE(child.started());
  Infect(dll);
  ScanProcesses(true, label);
  const auto* row = RowOf(dll);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->sub.at(3), L"[Unload From Process]");
  EXPECT_EQ(RowOf(exe), nullptr);
  EXPECT_EQ(WaitForSingleObject(child.handle(), Patience(5000)), WAIT_OBJECT_0);
  EXPECT_TRUE(label.SawPrefix(L"Module : (0x"));
  // Started again from its own file, without arguments and so without the DLL.
  std::vector<DWORD> running;
  WaitUntil([&] { return !(running = ProcessesOf(exe)).empty(); }, 5000);
  ASSERT_EQ(running.size(), 1u);
  DriveMap drives = BuildDriveMap();
  for (const ModuleRecord& m : EnumProcessModulesNt(running[0]))
    EXPECT_FALSE(forms::EqualsOrdinalIgnoreCase(DevicePathToDosPath(m.Path, drives), dll));
  delmo::testing::EndProcessesOf(exe);
}

TEST_F(ProcessScan, StopEndsTheWalkButTheKillStillHappens) {
  std::wstring exe = Child('c');
  ChildProcess first(exe), second(exe);
  ASSERT_TRUE(first.started() && second.started());
  Infect(exe);
  int lines_after_finding = 0;
  label.on_caption = [&](const std::wstring& text) {
    if (surface.files.rows.empty() || !text.starts_with(L"Process : (")) return;
    ++lines_after_finding;
    engine::gStopScan = true;  // Stop pressed while the next process is shown
  };
  ScanProcesses(false, label);
  EXPECT_EQ(lines_after_finding, 1);
  ASSERT_EQ(gInfectedPids.size(), 1u);
  EXPECT_EQ(gInfectedPids[0].ProcessId, first.id());
  EXPECT_EQ(WaitForSingleObject(first.handle(), Patience(5000)), WAIT_OBJECT_0);
  // The second was scanned when the stop came: never frozen, never killed.
  EXPECT_TRUE(second.Running());
  EXPECT_TRUE(second.Counting());
}

TEST_F(ProcessScan, ScriptHostIsKilledUnscannedWithoutARow) {
  std::wstring exe = Child('d');
  ChildProcess child(exe);
  ASSERT_TRUE(child.started());
  Infect(exe);  // a scan would add a row
  SetScriptHostPathForTest(exe);
  ScanProcesses(false, label);
  SetScriptHostPathForTest(L"");
  EXPECT_EQ(WaitForSingleObject(child.handle(), Patience(5000)), WAIT_OBJECT_0);
  EXPECT_EQ(RowOf(exe), nullptr);
  EXPECT_TRUE(label.Saw(L"Process : (" + std::to_wstring(child.id()) + L") - " + exe));
}

TEST_F(ProcessScan, KillProcessByPathKillsEveryMatchButNeverUs) {
  std::wstring exe = Child('e');
  ChildProcess one(exe), two(exe);
  ASSERT_TRUE(one.started() && two.started());
  EXPECT_EQ(KillProcessByPath(exe), 1);
  EXPECT_EQ(WaitForSingleObject(one.handle(), Patience(5000)), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(two.handle(), Patience(5000)), WAIT_OBJECT_0);
  EXPECT_EQ(KillProcessByPath(dir / L"unused.exe"), 0);
  wchar_t self[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  EXPECT_EQ(KillProcessByPath(self), 0);
}

TEST_F(ProcessScan, OwnProcessAndItsModulesAreScannedButNeverStopped) {
  wchar_t self[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  Infect(self);  // found as our program and again as the image mapped into us
  ScanProcesses(true, label);
  int rows = 0;
  for (const auto& row : surface.files.rows)
    if (row.sub.count(1) && forms::EqualsOrdinalIgnoreCase(row.sub.at(1), self)) {
      ++rows;
      EXPECT_NE(row.sub.at(3), L"in Memory [Terminated+Locked]");
      EXPECT_NE(row.sub.at(3), L"[Unload From Process]");
    }
  EXPECT_EQ(rows, 2);
  EXPECT_TRUE(label.SawPrefix(L"Process : (" + std::to_wstring(GetCurrentProcessId()) + L") - "));
  EXPECT_TRUE(gInfectedPids.empty());
  EXPECT_TRUE(gInfectedModules.empty());
}

TEST_F(ProcessScan, ProtectedSystemProcessGetsItsRowAndKeepsRunning) {
  std::wstring services = SystemFolder() + L"\\services.exe";
  std::vector<DWORD> before = ProcessesOf(services);
  ASSERT_FALSE(before.empty());
  Infect(services);
  ScanProcesses(false, label);
  const auto* row = RowOf(services);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->sub.at(3), L"in Memory [Terminated+Locked]");
  EXPECT_TRUE(gInfectedPids.empty());
  EXPECT_EQ(KillProcessByPath(services), 0);
  EXPECT_EQ(ProcessesOf(services), before);
  EXPECT_EQ(SuspendResumeProcess(before[0], false), 0);
}

}  // namespace
}  // namespace delmo::sys
