// The native process layer against real processes: the child fixture is listed with its
// modules, suspended, resumed and killed.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "system/process_control.h"
#include "system/process_list.h"
#include "tests/support/temp_dir.h"
#include "tests/support/slowness.h"
#include "tests/system/process_test_child.h"
#include "forms/ordinal_text.h"

namespace delmo::sys {
namespace {

using testing::ChildProcess;
using testing::CopyFixture;
using testing::TempDir;

// Compares the whole text without regard to case and does not resolve or normalize anything, so
// both sides must already be in the same form.
bool SamePath(const std::wstring& a, const std::wstring& b) {
  return forms::EqualsOrdinalIgnoreCase(a, b);
}

class ProcessLayer : public ::testing::Test {
 protected:
  // Must stay the first member: the initializers below use its path, and being destroyed last it
  // outlasts them.
  TempDir dir;
  std::wstring exe = CopyFixture(L"delmo_fixture_child.exe", dir.path(), L"child.exe");
  std::wstring dll = CopyFixture(L"delmo_fixture_module.dll", dir.path());
  std::wstring data = dir / L"child.dat";
};

TEST_F(ProcessLayer, ListsTheChildWithItsThreadsParentAndPath) {
  ChildProcess child(exe, data, dll);
  ASSERT_TRUE(child.started());
  auto records = EnumProcessesNt();
  auto it = std::find_if(records.begin(), records.end(),
                         [&](const ProcessRecord& r) { return r.ProcessId == child.id(); });
  ASSERT_NE(it, records.end());
  EXPECT_EQ(it->ParentProcessId, GetCurrentProcessId());
  // An exact count, so a change to the number of threads the child fixture starts must be made
  // here too.
  EXPECT_EQ(it->ThreadCount, 3);
  EXPECT_FALSE(it->Hidden);
  EXPECT_FALSE(it->AccessFailed);
  EXPECT_NE(it->ImageBase, 0u);
  EXPECT_GT(it->ImageSize, 0u);
  EXPECT_TRUE(SamePath(it->ImageName, L"child.exe")) << it->ImageName;
  EXPECT_TRUE(SamePath(DevicePathToDosPath(it->ImagePath), exe)) << it->ImagePath;
  // The idle process cannot be opened but keeps its record.
  auto idle = std::find_if(records.begin(), records.end(),
                           [](const ProcessRecord& r) { return r.ProcessId == 0; });
  // The record is checked only if the list has one, so a system that does not report process 0
  // still passes.
  if (idle != records.end()) {
    EXPECT_TRUE(idle->AccessFailed);
    EXPECT_TRUE(idle->ImagePath.empty());
  }
}

TEST_F(ProcessLayer, ModulesIncludeTheProgramItsDllAndTheDataFile) {
  ChildProcess child(exe, data, dll);
  ASSERT_TRUE(child.started());
  // Built once and passed to each conversion, since the lookup below converts the path of every
  // module it tries.
  DriveMap drives = BuildDriveMap();
  auto modules = EnumProcessModulesNt(child.id());
  auto has = [&](const std::wstring& path) {
    return std::any_of(modules.begin(), modules.end(), [&](const ModuleRecord& m) {
      return SamePath(DevicePathToDosPath(m.Path, drives), path) && m.Size > 0 && m.Base != 0;
    });
  };
  EXPECT_TRUE(has(exe));
  EXPECT_TRUE(has(dll));
  EXPECT_TRUE(has(data));
  EXPECT_TRUE(EnumProcessModulesNt(0x7FFFFFF0).empty());
}

// A file of this process mapped from a path of over 2,200 characters (Windows takes such a
// path with the "\\?\" prefix), with the folders it needs; all of it goes with the object.
class LongPathMapping {
 public:
  // Each step depends on the one before, and the first failure leaves the view null, which the
  // test checks. The members then hold exactly what was created, so the destructor can undo a
  // half-finished build.
  explicit LongPathMapping(const std::wstring& base) : path_(base) {
    // Eleven folders, a to k, each add a backslash and 200 characters, 2211 in all. One name stays
    // below the usual limit of 255 characters, so the length has to come from depth.
    for (wchar_t letter = L'a'; letter < L'a' + 11; ++letter) {
      path_ += L"\\" + std::wstring(200, letter);
      if (!CreateDirectoryW(Long(path_).c_str(), nullptr)) return;
      folders_.push_back(path_);
    }
    path_ += L"\\long.dat";
    file_ = CreateFileW(Long(path_).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file_ == INVALID_HANDLE_VALUE) return;
    DWORD written = 0;
    // The file needs content, because Windows refuses to create a mapping of the file's own size
    // when the file is empty.
    WriteFile(file_, "mapped data", 11, &written, nullptr);
    mapping_ = CreateFileMappingW(file_, nullptr, PAGE_READONLY, 0, 0, nullptr);
    if (mapping_) view_ = MapViewOfFile(mapping_, FILE_MAP_READ, 0, 0, 0);
  }
  // Goes in reverse order of creation. The file cannot be deleted while it is still mapped, and a
  // folder can be removed only when empty, so the deepest goes first.
  ~LongPathMapping() {
    if (view_) UnmapViewOfFile(view_);
    if (mapping_) CloseHandle(mapping_);
    if (file_ != INVALID_HANDLE_VALUE) {
      CloseHandle(file_);
      DeleteFileW(Long(path_).c_str());
    }
    for (auto folder = folders_.rbegin(); folder != folders_.rend(); ++folder) RemoveDirectoryW(Long(*folder).c_str());
  }
  // A copy would close the same handles and delete the same folders a second time.
  LongPathMapping(const LongPathMapping&) = delete;
  LongPathMapping& operator=(const LongPathMapping&) = delete;

  const void* view() const { return view_; }
  const std::wstring& path() const { return path_; }

 private:
  // Added only at the calls into Windows. The stored path stays without the prefix, so it can be
  // compared with what the layer reports.
  static std::wstring Long(const std::wstring& path) { return L"\\\\?\\" + path; }
  std::wstring path_;
  std::vector<std::wstring> folders_;
  // The two handles start with different values because CreateFileW reports failure with
  // INVALID_HANDLE_VALUE and CreateFileMappingW with null.
  HANDLE file_ = INVALID_HANDLE_VALUE;
  HANDLE mapping_ = nullptr;
  void* view_ = nullptr;
};

TEST_F(ProcessLayer, FileMappedFromAPathOverTwoThousandCharactersIsListed) {
  LongPathMapping mapped(dir.path());
  ASSERT_NE(mapped.view(), nullptr) << GetLastError();
  ASSERT_GT(mapped.path().size(), 2200u);
  const auto modules = EnumProcessModulesNt(GetCurrentProcessId());
  // Searched by the address of the view, not by path, so a path that was cut short shows up as a
  // wrong path and not as a missing module.
  const auto it = std::find_if(modules.begin(), modules.end(), [&](const ModuleRecord& m) {
    return m.Base == reinterpret_cast<std::uintptr_t>(mapped.view());
  });
  ASSERT_NE(it, modules.end()) << "the mapped file is not listed";
  EXPECT_TRUE(SamePath(DevicePathToDosPath(it->Path), mapped.path())) << it->Path.size() << " characters";
  EXPECT_EQ(it->Name, L"long.dat");
}

TEST_F(ProcessLayer, SuspendStopsBothThreadsAndOneResumeUndoesTwoSuspends) {
  ChildProcess child(exe);
  ASSERT_TRUE(child.started());
  ASSERT_TRUE(child.Counting());
  EXPECT_EQ(SuspendResumeProcess(child.id(), false), 1);
  EXPECT_TRUE(child.Frozen());
  // Frozen a second time on purpose: each thread's suspend count is now 2, and one resume call
  // must bring it back to 0.
  EXPECT_EQ(SuspendResumeProcess(child.id(), false), 1);
  EXPECT_TRUE(child.Frozen());
  EXPECT_EQ(SuspendResumeProcess(child.id(), true), 1);
  EXPECT_TRUE(child.Counting());
}

TEST_F(ProcessLayer, KillEndsTheChild) {
  ChildProcess child(exe);
  ASSERT_TRUE(child.started());
  EXPECT_EQ(KillProcessNt(child.id()), 1);
  // Termination may still be finishing when the kill returns, so the test waits on the process
  // before it asks for the exit code.
  ASSERT_EQ(WaitForSingleObject(child.handle(), delmo::testing::Patience(5000)), WAIT_OBJECT_0);
  // Starts at 1 so that a failed query cannot pass for the expected exit code 0.
  DWORD code = 1;
  GetExitCodeProcess(child.handle(), &code);
  EXPECT_EQ(code, 0u);
  EXPECT_EQ(KillProcessNt(child.id()), 0);  // gone
}

TEST_F(ProcessLayer, OwnProcessIsNeverFrozenOrKilled) {
  EXPECT_EQ(KillProcessNt(GetCurrentProcessId()), 0);
  EXPECT_EQ(SuspendResumeProcess(GetCurrentProcessId(), false), 0);
  // The path here is harmless, so the protection must come from the process id alone.
  EXPECT_TRUE(IsProtectedProcess(GetCurrentProcessId(), L"C:\\anything.exe"));
}

TEST(ProcessPaths, ProtectedNamesOnlyInTheSystemFolder) {
  std::wstring sys = SystemFolder();
  // Process ids on Windows are multiples of four, so 99999 cannot be this test's own id and the
  // answer depends on the path alone.
  EXPECT_TRUE(IsProtectedProcess(99999, sys + L"\\csrss.exe"));
  EXPECT_TRUE(IsProtectedProcess(99999, sys + L"\\LSASS.EXE"));
  EXPECT_FALSE(IsProtectedProcess(99999, L"C:\\temp\\csrss.exe"));
  EXPECT_FALSE(IsProtectedProcess(99999, sys + L"\\notepad.exe"));
}

TEST(ProcessPaths, DriveFormOfWhatTheSystemReports) {
  DriveMap drives = BuildDriveMap();
  // Index 2 is drive C, as the expected paths show. An empty entry would turn the first check
  // below into one on a path without any device.
  ASSERT_FALSE(drives.devices[2].empty());
  std::wstring device(drives.devices[2].begin(), drives.devices[2].end());
  EXPECT_EQ(DevicePathToDosPath(device + L"\\x\\y.exe", drives), L"C:\\x\\y.exe");
  EXPECT_EQ(DevicePathToDosPath(L"\\??\\C:\\a.exe", drives), L"C:\\a.exe");
  wchar_t windir[MAX_PATH] = {};
  GetEnvironmentVariableW(L"windir", windir, MAX_PATH);
  EXPECT_EQ(ExpandSystemRootPath(L"\\SystemRoot\\system32\\a.sys"),
            std::wstring(windir) + L"\\system32\\a.sys");
}

}  // namespace
}  // namespace delmo::sys
