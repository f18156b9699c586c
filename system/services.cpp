#include "system/services.h"

#include <cstdint>

#include "engine/file_helpers.h"
#include "engine/scan.h"
#include "engine/scan_state.h"
#include "system/core/process_paths.h"
#include "system/native_text.h"
#include "system/process_list.h"

namespace delmo::sys {
namespace {

constexpr DWORD kListManagerAccess = 21;      // connect, enumerate, query lock status
constexpr DWORD kListServiceAccess = 1;       // query configuration
constexpr DWORD kControlManagerAccess = 0xF003F;
constexpr DWORD kControlServiceAccess = 0xF0021;  // standard rights, stop, query configuration
constexpr int kMaxListRounds = 8;

class ScHandle {
 public:
  explicit ScHandle(SC_HANDLE handle) : handle_(handle) {}
  ~ScHandle() {
    if (handle_) CloseServiceHandle(handle_);
  }
  ScHandle(const ScHandle&) = delete;
  ScHandle& operator=(const ScHandle&) = delete;
  SC_HANDLE get() const { return handle_; }
  explicit operator bool() const { return handle_ != nullptr; }

 private:
  SC_HANDLE handle_;
};

const wchar_t* MachineOrNull(const std::wstring& machine) {
  return machine.empty() ? nullptr : machine.c_str();
}

std::wstring Text(const wchar_t* text) { return text ? std::wstring(text) : std::wstring(); }

// The whole list in one buffer. The resume handle starts again at 0 for every round, so a
// round that was too small never makes the next one skip entries.
bool ListServices(SC_HANDLE manager, DWORD types, std::vector<std::uint8_t>& buffer,
                  DWORD& count) {
  buffer.clear();
  for (int round = 0; round < kMaxListRounds; ++round) {
    DWORD needed = 0;
    DWORD resume = 0;
    count = 0;
    auto* entries = buffer.empty() ? nullptr : reinterpret_cast<ENUM_SERVICE_STATUSW*>(buffer.data());
    if (EnumServicesStatusW(manager, types, SERVICE_STATE_ALL, entries,
                            static_cast<DWORD>(buffer.size()), &needed, &count, &resume))
      return true;
    DWORD error = GetLastError();
    if (error != ERROR_MORE_DATA && error != 0) return false;
    buffer.assign((needed / 4096 + 1) * 4096, 0);
  }
  count = 0;
  return false;
}

void ReadConfiguration(SC_HANDLE manager, ServiceRecord& record) {
  ScHandle service(OpenServiceW(manager, record.ServiceName.c_str(), kListServiceAccess));
  if (!service) {
    record.Error = true;
    return;
  }
  DWORD needed = 0;
  QueryServiceConfigW(service.get(), nullptr, 0, &needed);
  if (needed < 1) {
    record.Error = true;
    return;
  }
  std::vector<std::uint8_t> buffer(needed);
  auto* config = reinterpret_cast<QUERY_SERVICE_CONFIGW*>(buffer.data());
  if (!QueryServiceConfigW(service.get(), config, needed, &needed)) {
    record.Error = true;
    return;
  }
  record.StartType = config->dwStartType;
  record.BinaryPathName = Text(config->lpBinaryPathName);
  if (record.BinaryPathName.empty())
    record.Error = true;
  else
    record.ImagePath = ToWide(ServiceImagePath(ToU16(record.BinaryPathName)));
  record.LoadOrderGroup = Text(config->lpLoadOrderGroup);
}

}  // namespace

std::vector<ServiceRecord> EnumServices(const std::wstring& machine, bool win32_services,
                                        bool drivers, bool adapters, bool interactive) {
  std::vector<ServiceRecord> records;
  ScHandle manager(OpenSCManagerW(MachineOrNull(machine), nullptr, kListManagerAccess));
  if (!manager) return records;
  DWORD types = (win32_services ? 0x30 : 0) | (drivers ? 0x0B : 0) | (adapters ? 0x04 : 0) |
                (interactive ? 0x100 : 0);
  std::vector<std::uint8_t> buffer;
  DWORD count = 0;
  if (!ListServices(manager.get(), types, buffer, count)) return records;
  const auto* entries = reinterpret_cast<const ENUM_SERVICE_STATUSW*>(buffer.data());
  for (DWORD i = 0; i < count; ++i) {
    ServiceRecord record;
    record.ServiceName = Text(entries[i].lpServiceName);
    record.DisplayName = Text(entries[i].lpDisplayName);
    if (record.ServiceName.empty() || record.DisplayName.empty()) record.Error = true;
    record.CurrentState = entries[i].ServiceStatus.dwCurrentState;
    record.ServiceType = entries[i].ServiceStatus.dwServiceType;
    record.ControlsAccepted = entries[i].ServiceStatus.dwControlsAccepted;
    if (!record.ServiceName.empty()) ReadConfiguration(manager.get(), record);
    records.push_back(std::move(record));
  }
  return records;
}

int StopDeleteService(const std::wstring& machine, const std::wstring& service_name,
                      bool delete_service) {
  if (service_name.empty()) return 0;
  ScHandle manager(OpenSCManagerW(MachineOrNull(machine), nullptr, kControlManagerAccess));
  if (!manager) return 0;
  ScHandle service(OpenServiceW(manager.get(), service_name.c_str(), kControlServiceAccess));
  if (!service) return 0;
  SERVICE_STATUS status{};
  bool stopped = ControlService(service.get(), SERVICE_CONTROL_STOP, &status) != FALSE;
  if (delete_service) return DeleteService(service.get()) ? 1 : 0;
  return stopped || status.dwCurrentState == SERVICE_STOPPED ||
                 status.dwCurrentState == SERVICE_STOP_PENDING
             ? 1
             : 0;
}

void ScanServices(engine::Caption& label, bool delete_service) {
  std::vector<ServiceRecord> records = EnumServices(L"", true, true, true, true);
  for (const ServiceRecord& record : records) {
    std::wstring path = ExpandSystemRootPath(record.ImagePath);
    label.SetCaption(L"Service ! " + path);
    if (path.empty() || !engine::FileExists(path)) continue;
    ++engine::FilesScanned;
    ++engine::FilesChecked;
    bool infected = engine::ScanFile(path).detected;
    if (engine::gStopScan) return;
    if (!infected) continue;
    engine::ResultList& results = engine::Surface().lvResult();
    long row = results.count() - 1;
    int destroyed = StopDeleteService(L"", record.ServiceName, delete_service);
    if (row >= 0)
      results.SetSubItemText(row, 3, destroyed ? L"Service Destroyed !" : L"Service Fail Destroyed !");
  }
}

}  // namespace delmo::sys
