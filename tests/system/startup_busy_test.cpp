// The start-up's service and process scans (as the main window's load runs them) on a machine
// as busy as a user's, with one infected service program and one infected running program
// among the many: exactly their two rows, with their texts, and the service deleted, the
// process ended and its file held locked.

#include <gtest/gtest.h>

#include "engine/scan_state.h"
#include "forms/format.h"
#include "system/process_scan.h"
#include "system/services.h"
#include "tests/support/busy_machine.h"
#include "tests/support/slowness.h"
#include "tests/system/process_scan_fixture.h"
#include "tests/system/process_test_child.h"

namespace delmo::sys {
namespace {

using delmo::testing::BusyMachine;
using delmo::testing::ChildProcess;
using delmo::testing::CopyFixture;

constexpr int kServices = 150;
constexpr int kProcesses = 50;

std::wstring SizeOf(const std::wstring& path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data);
  return forms::FormatGrouped((std::uint64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow) + L" B";
}

DWORD ServiceOpenError(const std::wstring& name) {
  SC_HANDLE manager = OpenSCManagerW(nullptr, nullptr, SC_MANAGER_CONNECT);
  SC_HANDLE service = OpenServiceW(manager, name.c_str(), SERVICE_QUERY_STATUS);
  const DWORD error = service ? 0 : GetLastError();
  if (service) CloseServiceHandle(service);
  CloseServiceHandle(manager);
  return error;
}

class BusyStartUp : public testing::SystemScanTest {};

TEST_F(BusyStartUp, OnlyTheInfectedServiceAndProcessGiveRowsAndActions) {
  BusyMachine busy(dir / L"busy", kServices, kProcesses);
  ASSERT_EQ(busy.services(), kServices) << busy.failure();
  ASSERT_EQ(busy.processes(), kProcesses) << busy.failure();

  // Programs of their own, so no busy program shares their code.
  const std::wstring service_exe = CopyFixture(L"delmo_fixture_service.exe", dir.path(), L"infected-service.exe");
  ASSERT_TRUE(busy.AddService(L"DelmoBusyInfected", L"\"" + service_exe + L"\""));
  const std::wstring process_exe = CopyFixture(L"delmo_fixture_child.exe", dir.path(), L"infected-process.exe");
  ChildProcess child(process_exe);
  ASSERT_TRUE(child.started());
  const DWORD pid = child.id();
  Infect(service_exe);
  Infect(process_exe);

  ScanServices(label, true);
  ScanProcesses(false, label);

  struct Expected {
    std::wstring path, status;
  };
  const Expected expected[] = {{service_exe, L"Service Destroyed !"}, {process_exe, L"in Memory [Terminated+Locked]"}};
  ASSERT_EQ(surface.files.rows.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    const engine::testing::Row& row = surface.files.rows[i];
    SCOPED_TRACE(expected[i].path);
    EXPECT_EQ(row.name, L"Test.Infected");
    EXPECT_EQ(row.icon, 2);
    EXPECT_EQ(row.path(), expected[i].path);
    EXPECT_EQ(row.sub.at(2), SizeOf(expected[i].path));
    EXPECT_EQ(row.sub.at(3), expected[i].status);
  }
  EXPECT_EQ(engine::VirusCount, 2);
  EXPECT_TRUE(label.Saw(L"Service ! " + service_exe));
  EXPECT_TRUE(label.Saw(L"Process : (" + std::to_wstring(pid) + L") - " + process_exe));
  EXPECT_GE(engine::FilesScanned, kServices + kProcesses + 2);

  // The service is deleted, the process ended, its file held locked.
  EXPECT_EQ(ServiceOpenError(L"DelmoBusyInfected"), static_cast<DWORD>(ERROR_SERVICE_DOES_NOT_EXIST));
  EXPECT_EQ(WaitForSingleObject(child.handle(), delmo::testing::Patience(10000)), WAIT_OBJECT_0);
  HANDLE read = CreateFileW(process_exe.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  EXPECT_EQ(read, INVALID_HANDLE_VALUE);
  if (read != INVALID_HANDLE_VALUE) CloseHandle(read);
  // The clean services stay.
  EXPECT_EQ(ServiceOpenError(L"DelmoBusy0"), 0u);
}

}  // namespace
}  // namespace delmo::sys
