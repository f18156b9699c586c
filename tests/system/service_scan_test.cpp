// The service layer and scan against real services created in a private prefix.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/scan_state.h"
#include "system/services.h"
#include "tests/support/pump.h"
#include "tests/system/process_scan_fixture.h"
#include "tests/system/process_test_child.h"

namespace delmo::sys {
namespace {

// Exercises the listing, stopping, deleting and scanning of services against the real service
// control manager, and the listing once more against a fake enumerator. A typical scan test copies
// a fixture program, registers it through Create, marks the file with Infect and runs
// ScanServices. It then reads the outcome from cell 3 of the file's row and from the manager
// itself. Where a test must act in the middle of a scan, it does so from the label's caption
// callback. Registered names collect in created_, and the destructor stops and deletes them, also
// after a failed ASSERT.
class ServiceScan : public testing::SystemScanTest {
 protected:
  ~ServiceScan() override {
    // A name the scan has already deleted needs no special care: StopDeleteService returns 0 for
    // an unknown service, and the result is ignored here.
    for (const auto& name : created_) StopDeleteService(L"", name, true);
  }

  // Creates a demand-start service on the command line; true when it exists.
  bool Create(const std::wstring& name, const std::wstring& command) {
    SC_HANDLE manager = OpenSCManagerW(nullptr, nullptr, SC_MANAGER_ALL_ACCESS);
    // The manager stores the command line without checking that the program exists, so a test may
    // register a path to nothing. The display name is always the name plus " display", which the
    // listing test relies on.
    SC_HANDLE service = CreateServiceW(manager, name.c_str(), (name + L" display").c_str(),
                                       SERVICE_ALL_ACCESS, SERVICE_WIN32_OWN_PROCESS,
                                       SERVICE_DEMAND_START, SERVICE_ERROR_IGNORE, command.c_str(),
                                       nullptr, nullptr, nullptr, nullptr, nullptr);
    // Only a service this call made is remembered. If the name was already taken, CreateServiceW
    // fails, and the destructor must not delete a service that belongs to something else.
    if (service) {
      created_.push_back(name);
      CloseServiceHandle(service);
    }
    CloseServiceHandle(manager);
    return service != nullptr;
  }

  // StartServiceW returns before the service has reported itself running, so the state is polled
  // for a nominal 5 seconds. The result comes from the last state read, not from the start call
  // alone.
  static bool StartAndWait(const std::wstring& name, const wchar_t* argument = nullptr) {
    SC_HANDLE manager = OpenSCManagerW(nullptr, nullptr, SC_MANAGER_ALL_ACCESS);
    SC_HANDLE service = OpenServiceW(manager, name.c_str(), SERVICE_ALL_ACCESS);
    const wchar_t* arguments[] = {argument};
    // Without an argument the count is 0 and the array null. With one, the service's main function
    // receives it as its second argument, since the first is the service name.
    bool running = StartServiceW(service, argument ? 1 : 0, argument ? arguments : nullptr) != FALSE;
    // Zero is none of the service states (SERVICE_STOPPED is 1), so a failed start or query cannot
    // look like a running service.
    SERVICE_STATUS status{};
    if (running) {
      delmo::testing::WaitUntil([&] {
        return QueryServiceStatus(service, &status) && status.dwCurrentState == SERVICE_RUNNING;
      }, 5000);
    }
    CloseServiceHandle(service);
    CloseServiceHandle(manager);
    return running && status.dwCurrentState == SERVICE_RUNNING;
  }

  // Gives 0 while the service can be opened, otherwise the error. A deleted service stays in the
  // manager's database until it has stopped and its open handles are closed, so callers poll this
  // after deleting a running one.
  static DWORD OpenError(const std::wstring& name) {
    SC_HANDLE manager = OpenSCManagerW(nullptr, nullptr, SC_MANAGER_CONNECT);
    SC_HANDLE service = OpenServiceW(manager, name.c_str(), SERVICE_QUERY_STATUS);
    // The error is taken before the handles are closed, because a later call may overwrite the
    // thread's last error.
    DWORD error = service ? 0 : GetLastError();
    if (service) CloseServiceHandle(service);
    CloseServiceHandle(manager);
    return error;
  }

  // The pointer goes into the caller's vector and is valid only as long as that vector lives. With
  // a temporary list, the result may only be compared with null.
  static const ServiceRecord* Find(const std::vector<ServiceRecord>& records, const std::wstring& name) {
    auto it = std::find_if(records.begin(), records.end(),
                           [&](const ServiceRecord& r) { return r.ServiceName == name; });
    return it == records.end() ? nullptr : &*it;
  }

  // The command line the manager now holds for the service; "" when it cannot be read.
  static std::wstring CommandOf(const std::wstring& name) {
    SC_HANDLE manager = OpenSCManagerW(nullptr, nullptr, SC_MANAGER_CONNECT);
    SC_HANDLE service = OpenServiceW(manager, name.c_str(), SERVICE_QUERY_CONFIG);
    // 8 KiB is the most QueryServiceConfigW ever asks for, so no second call with a larger buffer
    // is needed. The strings lie inside this buffer, which is why the command line is copied out
    // before returning.
    std::vector<std::uint8_t> buffer(8u << 10);
    auto* config = reinterpret_cast<QUERY_SERVICE_CONFIGW*>(buffer.data());
    DWORD needed = 0;
    std::wstring command;
    if (service && QueryServiceConfigW(service, config, static_cast<DWORD>(buffer.size()), &needed) &&
        config->lpBinaryPathName)
      command = config->lpBinaryPathName;
    if (service) CloseServiceHandle(service);
    CloseServiceHandle(manager);
    return command;
  }

  // The mark goes into the file name, so 'r' gives svc-r.exe, and into the copy itself. Each test
  // takes a mark of its own to keep its program apart from the others.
  std::wstring ServiceProgram(char mark) {
    return delmo::testing::CopyVariant(L"delmo_fixture_service.exe", dir.path(),
                                       std::wstring(L"svc-") + wchar_t(mark) + L".exe", mark);
  }

 private:
  // May hold a name twice: a test that deletes a service and creates it again adds it again. The
  // second delete then finds nothing.
  std::vector<std::wstring> created_;
};

// A manager with more services than one answer holds: like the real one, a call returns at most
// 256 KiB whatever the buffer, from the resume handle on, with ERROR_MORE_DATA until the last.
constexpr DWORD kManyServices = 3000;  // about 300 KiB of entries
// The cap must stay below the total size of the entries, or the list would fit one answer and the
// test would no longer reach the resume path.
constexpr std::size_t kMostPerCall = 256u << 10;

std::wstring ManyServiceName(DWORD i) { return L"DelmoMany" + std::to_wstring(i); }

// Ignores the type and state filters and gives the same list to whatever is asked. The resume
// handle is simply the index of the next service to return.
BOOL WINAPI EnumManyServices(SC_HANDLE, DWORD, DWORD, LPENUM_SERVICE_STATUSW entries, DWORD size,
                             LPDWORD needed, LPDWORD count, LPDWORD resume) {
  // An entry takes its structure plus two strings, service and display name, at two bytes a
  // character with their NULs. For i = 1000 the name has 13 characters, so the strings take 14 * 2
  // * 2 = 56 bytes.
  const auto bytes_of = [](DWORD i) { return sizeof(ENUM_SERVICE_STATUSW) + 2 * (ManyServiceName(i).size() + 1) * 2; };
  *count = 0;
  std::size_t used = 0;
  DWORD i = *resume;
  const std::size_t room = std::min<std::size_t>(size, kMostPerCall);
  // Only whole entries are counted. With the 48-byte structure of a 64-bit build, a full 256 KiB
  // holds services 0 to 2562, so the remaining 437 need another call.
  for (; i < kManyServices && used + bytes_of(i) <= room; ++i) ++*count, used += bytes_of(i);
  // Strings from the end of the buffer down, entries from the start up.
  auto* text_end = reinterpret_cast<wchar_t*>(reinterpret_cast<std::uint8_t*>(entries) + size);
  for (DWORD k = 0; k < *count; ++k) {
    // *resume still holds the start of this answer here; it may move on only after the loop, or
    // the names would be shifted.
    const std::wstring name = ManyServiceName(*resume + k);
    for (LPWSTR* field : {&entries[k].lpServiceName, &entries[k].lpDisplayName}) {
      text_end -= name.size() + 1;
      std::copy(name.c_str(), name.c_str() + name.size() + 1, text_end);
      *field = text_end;
    }
    entries[k].ServiceStatus = SERVICE_STATUS{SERVICE_WIN32_OWN_PROCESS, SERVICE_STOPPED};
  }
  // As with the real call, the size reported is that of the entries still to come, not of the
  // whole list.
  std::size_t rest = 0;
  for (DWORD k = i; k < kManyServices; ++k) rest += bytes_of(k);
  *needed = static_cast<DWORD>(rest);
  *resume = i;
  // TRUE comes only with the last service delivered. Until then the entries already written are
  // valid although the call reports failure, and the caller must keep them and go on.
  if (i == kManyServices) return TRUE;
  SetLastError(ERROR_MORE_DATA);
  return FALSE;
}

TEST(ServiceList, ListTooLongForOneAnswerIsGatheredWhole) {
  SetEnumServicesForTest(EnumManyServices);
  const auto records = EnumServices(L"", true, true, true, true);
  // The fake is taken out before the first ASSERT. A failing ASSERT leaves the test at once, and
  // the fake would then answer the tests that follow.
  SetEnumServicesForTest(nullptr);
  ASSERT_EQ(records.size(), kManyServices);
  // Both ends and the middle are checked by position, so an entry lost, repeated or reordered
  // where two answers meet shows up as a wrong name.
  for (const DWORD i : {DWORD{0}, DWORD{1}, kManyServices / 2, kManyServices - 1}) {
    EXPECT_EQ(records[i].ServiceName, ManyServiceName(i));
    EXPECT_EQ(records[i].DisplayName, ManyServiceName(i));
    EXPECT_TRUE(records[i].Error);  // no such service to read the configuration of
  }
}

// The configuration of this computer's services is read where the manager keeps it: for every
// service it must equal the manager's own answer.
TEST_F(ServiceScan, EveryServiceReadsAsTheManagerAnswersIt) {
  // Makes sure that at least one command line holds a variable. The manager hands it out
  // unexpanded, so a reader that expanded it would differ.
  ASSERT_TRUE(Create(L"DelmoExpanded", L"%SystemRoot%\\system32\\svc-x.exe -k run"));
  const auto records = EnumServices(L"", true, true, true, true);
  // Guards against a loop over a nearly empty list, which would pass without having compared much.
  ASSERT_GT(records.size(), 5u);
  SC_HANDLE manager = OpenSCManagerW(nullptr, nullptr, SC_MANAGER_CONNECT);
  std::vector<std::uint8_t> buffer(8u << 10);
  auto* config = reinterpret_cast<QUERY_SERVICE_CONFIGW*>(buffer.data());
  // The manager may give a null pointer for a text that is not set; it compares as an empty
  // string.
  const auto text = [](const wchar_t* t) { return std::wstring(t ? t : L""); };
  for (const ServiceRecord& r : records) {
    SCOPED_TRACE(r.ServiceName);
    SC_HANDLE service = OpenServiceW(manager, r.ServiceName.c_str(), SERVICE_QUERY_CONFIG);
    DWORD needed = 0;
    // Each query overwrites the shared buffer, so a service must be compared before the next one
    // is read.
    ASSERT_TRUE(service && QueryServiceConfigW(service, config, static_cast<DWORD>(buffer.size()), &needed));
    CloseServiceHandle(service);
    EXPECT_EQ(r.StartType, config->dwStartType);
    EXPECT_EQ(r.BinaryPathName, text(config->lpBinaryPathName));
    EXPECT_EQ(r.LoadOrderGroup, text(config->lpLoadOrderGroup));
    // Error must be set exactly when there is no command line, not merely when some other field is
    // empty.
    EXPECT_EQ(r.Error, r.BinaryPathName.empty());
  }
  CloseServiceHandle(manager);
  const ServiceRecord* expanded = Find(records, L"DelmoExpanded");
  ASSERT_NE(expanded, nullptr);
  EXPECT_EQ(expanded->BinaryPathName, L"%SystemRoot%\\system32\\svc-x.exe -k run");
}

TEST_F(ServiceScan, ListsAServiceWithItsCommandLineAndProgramFile) {
  std::wstring exe = ServiceProgram('l');
  ASSERT_TRUE(Create(L"DelmoListed", L"\\??\\" + exe + L" -k run"));
  auto records = EnumServices(L"", true, true, true, true);
  const ServiceRecord* r = Find(records, L"DelmoListed");
  ASSERT_NE(r, nullptr);
  EXPECT_FALSE(r->Error);
  EXPECT_EQ(r->DisplayName, L"DelmoListed display");
  EXPECT_EQ(r->BinaryPathName, L"\\??\\" + exe + L" -k run");
  EXPECT_EQ(r->ImagePath, exe);
  EXPECT_EQ(r->StartType, static_cast<DWORD>(SERVICE_DEMAND_START));
  EXPECT_EQ(r->CurrentState, static_cast<DWORD>(SERVICE_STOPPED));
  // The type is a set of flags, so only the own-process bit is compared.
  EXPECT_EQ(r->ServiceType & SERVICE_WIN32_OWN_PROCESS, static_cast<DWORD>(SERVICE_WIN32_OWN_PROCESS));
  // Only the drivers: our service is not among them.
  EXPECT_EQ(Find(EnumServices(L"", false, true, false, false), L"DelmoListed"), nullptr);
  // An empty name and an unknown service both give 0, the same as a failed stop or delete; only 1
  // means success.
  EXPECT_EQ(StopDeleteService(L"", L"", true), 0);
  EXPECT_EQ(StopDeleteService(L"", L"DelmoNoSuchService", true), 0);
}

TEST_F(ServiceScan, RunningInfectedServiceIsStoppedAndDeleted) {
  std::wstring exe = ServiceProgram('r');
  ASSERT_TRUE(Create(L"DelmoRunning", L"\"" + exe + L"\""));
  ASSERT_TRUE(StartAndWait(L"DelmoRunning"));
  Infect(exe);
  ScanServices(label, true);
  const auto* row = RowOf(exe);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->sub.at(3), L"Service Destroyed !");
  EXPECT_TRUE(label.Saw(L"Service ! " + exe));
  EXPECT_EQ(engine::FilesScanned, engine::FilesChecked);
  // The computer's own services are scanned as well, so only a lower bound can be given.
  EXPECT_GE(engine::FilesScanned, 1);
  DWORD error = 0;
  // The service process may still be ending when the scan returns, so its removal is waited for.
  // The error itself is then compared, so that another failure to open does not pass as a
  // deletion.
  delmo::testing::WaitUntil([&] { return (error = OpenError(L"DelmoRunning")) != 0; }, 5000);
  EXPECT_EQ(error, static_cast<DWORD>(ERROR_SERVICE_DOES_NOT_EXIST));
}

TEST_F(ServiceScan, ServiceThatRefusesTheStopIsStillDeleted) {
  // Never started: the stop control fails (1062), the delete goes through.
  std::wstring exe = delmo::testing::CopyVariant(L"delmo_fixture_child.exe", dir.path(), L"never.exe", 'n');
  // The program need not be a service at all, since nothing starts it.
  ASSERT_TRUE(Create(L"DelmoNeverStarted", L"\\??\\" + exe));
  Infect(exe);
  ScanServices(label, true);
  const auto* row = RowOf(exe);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->sub.at(3), L"Service Destroyed !");
  EXPECT_EQ(OpenError(L"DelmoNeverStarted"), static_cast<DWORD>(ERROR_SERVICE_DOES_NOT_EXIST));
}

TEST_F(ServiceScan, RunningServiceThatRefusesTheStopFailsWithoutDelete) {
  std::wstring exe = ServiceProgram('x');
  ASSERT_TRUE(Create(L"DelmoUnstoppable", L"\"" + exe + L"\""));
  ASSERT_TRUE(StartAndWait(L"DelmoUnstoppable", L"refuse-stop"));
  Infect(exe);
  // Without the delete flag the refused stop alone decides the result. In the test before, with
  // the flag set, the failed stop did not matter because the delete worked.
  ScanServices(label, false);
  const auto* row = RowOf(exe);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->sub.at(3), L"Service Fail Destroyed !");
  EXPECT_EQ(OpenError(L"DelmoUnstoppable"), 0u);
  // Let it end, so that nothing of the test keeps running.
  SC_HANDLE manager = OpenSCManagerW(nullptr, nullptr, SC_MANAGER_CONNECT);
  // A user-defined control needs this right of its own, and its code must lie between 128 and 255.
  // The ordinary stop is no use here, as this service refuses it.
  SC_HANDLE service = OpenServiceW(manager, L"DelmoUnstoppable", SERVICE_USER_DEFINED_CONTROL);
  SERVICE_STATUS status{};
  EXPECT_TRUE(ControlService(service, 200, &status));
  CloseServiceHandle(service);
  CloseServiceHandle(manager);
}

TEST_F(ServiceScan, WithoutDeleteAStoppedServiceCountsAsStopped) {
  std::wstring exe = ServiceProgram('s');
  ASSERT_TRUE(Create(L"DelmoStopOnly", L"\"" + exe + L"\""));
  ASSERT_TRUE(StartAndWait(L"DelmoStopOnly"));
  // The stop alone counts as success when no delete is asked for, and the service must still be
  // registered afterwards.
  EXPECT_EQ(StopDeleteService(L"", L"DelmoStopOnly", false), 1);
  EXPECT_EQ(OpenError(L"DelmoStopOnly"), 0u);
}

// The list is read once; before the scan acts on a detected service, something else may point
// that name at a clean program. Only the service that still runs the scanned file is touched.
TEST_F(ServiceScan, ServiceChangedDuringTheScanIsLeftAlone) {
  const std::wstring clean = L"\"" + ServiceProgram('c') + L"\"";
  // SERVICE_NO_CHANGE and the null arguments leave every other setting as it is; only the command
  // line is replaced.
  const auto repoint = [](const std::wstring& name, const std::wstring& command) {
    SC_HANDLE manager = OpenSCManagerW(nullptr, nullptr, SC_MANAGER_CONNECT);
    SC_HANDLE service = OpenServiceW(manager, name.c_str(), SERVICE_CHANGE_CONFIG);
    const bool changed = service && ChangeServiceConfigW(service, SERVICE_NO_CHANGE, SERVICE_NO_CHANGE,
                                                         SERVICE_NO_CHANGE, command.c_str(), nullptr, nullptr,
                                                         nullptr, nullptr, nullptr, nullptr);
    if (service) CloseServiceHandle(service);
    CloseServiceHandle(manager);
    return changed;
  };
  // Each change gets the service's name and its own command line.
  using Change = std::function<bool(const std::wstring& name, const std::wstring& own)>;
  const struct Case {
    const wchar_t* name;
    char mark;
    Change change;               // null: none
    std::wstring command_after;  // "" when the service is gone
    const wchar_t* status;
  } cases[] = {
      {L"DelmoUnchanged", 'u', nullptr, L"", L"Service Destroyed !"},
      {L"DelmoRepointed", 'p', [&](const std::wstring& name, const std::wstring&) { return repoint(name, clean); },
       clean, L"Service Fail Destroyed !"},
      {L"DelmoRemade", 'm',
       [&](const std::wstring& name, const std::wstring&) {
         // The old service has to be gone completely before the name is used again, since
         // CreateServiceW fails while a deletion is still pending. Hence the wait between the two
         // steps.
         if (StopDeleteService(L"", name, true) != 1) return false;
         delmo::testing::WaitUntil([&] { return OpenError(name) == ERROR_SERVICE_DOES_NOT_EXIST; }, 5000);
         return Create(name, clean);
       },
       clean, L"Service Fail Destroyed !"},
      // Other arguments, the same program: still the service that was found.
      {L"DelmoNewArguments", 'a',
       [&](const std::wstring& name, const std::wstring& own) { return repoint(name, own + L" -k other"); }, L"",
       L"Service Destroyed !"},
  };
  std::vector<std::wstring> programs;
  // All services are registered before the one scan, so its list holds each of them with the
  // infected program. programs keeps the order of cases, and both are read by the same index
  // below.
  for (const Case& c : cases) {
    programs.push_back(ServiceProgram(c.mark));
    ASSERT_TRUE(Create(c.name, L"\"" + programs.back() + L"\""));
    Infect(programs.back());
  }
  std::vector<std::wstring> failed_changes;
  // The caption for a file comes after the list was read and before its service is acted on, which
  // is the moment the change has to fall into. Failures are collected, because a change that did
  // not happen would make the status checks meaningless.
  label.on_caption = [&](const std::wstring& text) {
    for (std::size_t i = 0; i < std::size(cases); ++i)
      if (cases[i].change && text == L"Service ! " + programs[i] &&
          !cases[i].change(cases[i].name, L"\"" + programs[i] + L"\""))
        failed_changes.push_back(cases[i].name);
  };
  ScanServices(label, true);
  EXPECT_TRUE(failed_changes.empty());
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.name);
    const auto* row = RowOf(programs[i]);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->sub.at(3), c.status);
    // An empty command_after stands for a deleted service, whose removal may take a moment.
    // Otherwise the service must still hold exactly the clean command line.
    if (c.command_after.empty()) {
      DWORD error = 0;
      delmo::testing::WaitUntil([&] { return (error = OpenError(c.name)) != 0; }, 5000);
      EXPECT_EQ(error, static_cast<DWORD>(ERROR_SERVICE_DOES_NOT_EXIST));
    } else {
      EXPECT_EQ(CommandOf(c.name), c.command_after);
    }
  }
}

TEST_F(ServiceScan, StopFlagEndsTheScanAfterTheCurrentFile) {
  std::wstring exe = ServiceProgram('f');
  ASSERT_TRUE(Create(L"DelmoStopped", L"\"" + exe + L"\""));
  Infect(exe);
  label.on_caption = [&](const std::wstring& text) {
    // The flag is raised while the file is being announced. The file is still scanned and gets its
    // row, but no further caption follows and its service is left in place.
    if (text == L"Service ! " + exe) engine::gStopScan = true;
  };
  ScanServices(label, true);
  EXPECT_EQ(label.lines.back(), L"Service ! " + exe);
  const auto* row = RowOf(exe);
  ASSERT_NE(row, nullptr);  // the file scan ran
  // The status cell may not have been written at all, and at() throws for a missing key, so
  // contains comes first.
  EXPECT_FALSE(row->sub.contains(3) && row->sub.at(3) == L"Service Destroyed !");
  EXPECT_EQ(OpenError(L"DelmoStopped"), 0u);
}

}  // namespace
}  // namespace delmo::sys
