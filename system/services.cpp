#include "system/services.h"

#include <cstdint>
#include <optional>

#include "engine/file_helpers.h"
#include "engine/scan.h"
#include "engine/scan_state.h"
#include "system/core/process_paths.h"
#include "system/native_text.h"
#include "system/process_list.h"
#include "system/text_case.h"

namespace delmo::sys {
namespace {

constexpr DWORD kListManagerAccess = 21;      // connect, enumerate, query lock status
constexpr DWORD kListServiceAccess = 1;       // query configuration
constexpr DWORD kControlManagerAccess = 0xF003F;
constexpr DWORD kControlServiceAccess = 0xF0021;  // standard rights, stop, query configuration
constexpr std::size_t kListBuffer = 64u << 10;
constexpr std::size_t kMaxListBuffer = 16u << 20;
// The largest configuration QueryServiceConfig returns.
constexpr std::size_t kConfigBuffer = 8u << 10;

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

EnumServicesFn& EnumServicesCall() {
  static EnumServicesFn call = EnumServicesStatusW;
  return call;
}

struct ListedService {
  std::wstring name, display;
  SERVICE_STATUS status;
};

// The whole list, gathered over as many calls as the manager needs: each answers with what
// fits in the buffer and keeps its place in the resume handle. Fails only when a call fails
// for another reason than "more data", or makes no progress with a buffer of the size asked.
std::optional<std::vector<ListedService>> ListServices(SC_HANDLE manager, DWORD types) {
  std::vector<ListedService> listed;
  std::vector<std::uint8_t> buffer(kListBuffer);
  DWORD resume = 0, place = 0;
  for (;;) {
    DWORD needed = 0, count = 0;
    auto* entries = reinterpret_cast<ENUM_SERVICE_STATUSW*>(buffer.data());
    const bool done = EnumServicesCall()(manager, types, SERVICE_STATE_ALL, entries,
                                         static_cast<DWORD>(buffer.size()), &needed, &count, &resume) != FALSE;
    const DWORD error = done ? 0 : GetLastError();
    if (!done && error != ERROR_MORE_DATA && error != 0) return std::nullopt;
    for (DWORD i = 0; i < count; ++i)
      listed.push_back({Text(entries[i].lpServiceName), Text(entries[i].lpDisplayName), entries[i].ServiceStatus});
    if (done) return listed;
    if (count > 0 && resume == place) return std::nullopt;  // would list the same entries again
    place = resume;
    if (count == 0) {  // not even one entry fitted
      if (needed <= buffer.size() || needed > kMaxListBuffer) return std::nullopt;
      buffer.assign(needed, 0);
    }
  }
}

std::wstring ImagePathOf(const std::wstring& binary_path) { return ToWide(ServiceImagePath(ToU16(binary_path))); }

// The start type, command line and group as the manager's answer gives them.
void TakeConfiguration(ServiceRecord& record, DWORD start_type, std::wstring binary_path, std::wstring group) {
  record.StartType = start_type;
  record.BinaryPathName = std::move(binary_path);
  if (record.BinaryPathName.empty())
    record.Error = true;
  else
    record.ImagePath = ImagePathOf(record.BinaryPathName);
  record.LoadOrderGroup = std::move(group);
}

// A text value of the key as stored, "" when missing or not text: the manager answers an
// expandable command line unexpanded too.
std::wstring StoredText(HKEY key, const wchar_t* name) {
  DWORD type = 0, bytes = 0;
  if (RegQueryValueExW(key, name, nullptr, &type, nullptr, &bytes) != ERROR_SUCCESS ||
      (type != REG_SZ && type != REG_EXPAND_SZ))
    return {};
  std::wstring text(bytes / sizeof(wchar_t) + 1, L'\0');
  if (RegQueryValueExW(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(text.data()), &bytes) != ERROR_SUCCESS)
    return {};
  text.resize(wcsnlen(text.c_str(), text.size()));
  return text;
}

// The configuration of a service of this computer, read where the manager keeps it: three
// round trips to the manager per service (open, query, close) cost more than the whole rest
// of the start-up's service scan. False when the key cannot be read.
bool ReadStoredConfiguration(ServiceRecord& record) {
  HKEY key = nullptr;
  const std::wstring path = L"SYSTEM\\CurrentControlSet\\Services\\" + record.ServiceName;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return false;
  DWORD start_type = 0, bytes = sizeof start_type, type = 0;
  const bool has_start = RegQueryValueExW(key, L"Start", nullptr, &type, reinterpret_cast<BYTE*>(&start_type),
                                          &bytes) == ERROR_SUCCESS && type == REG_DWORD;
  if (has_start) TakeConfiguration(record, start_type, StoredText(key, L"ImagePath"), StoredText(key, L"Group"));
  RegCloseKey(key);
  return has_start;
}

// The service's configuration as the manager answers it on the handle; false when it cannot be
// read.
class Configuration {
 public:
  explicit Configuration(SC_HANDLE service) {
    // Each call is a round trip to the service manager: ask once with room for the largest
    // configuration, and again only when the manager says it needs more.
    DWORD needed = 0;
    read_ = QueryServiceConfigW(service, config(), static_cast<DWORD>(buffer_.size()), &needed) != FALSE;
    if (!read_ && GetLastError() == ERROR_INSUFFICIENT_BUFFER && needed > buffer_.size()) {
      buffer_.assign(needed, 0);
      read_ = QueryServiceConfigW(service, config(), needed, &needed) != FALSE;
    }
  }
  explicit operator bool() const { return read_; }
  QUERY_SERVICE_CONFIGW* config() { return reinterpret_cast<QUERY_SERVICE_CONFIGW*>(buffer_.data()); }

 private:
  std::vector<std::uint8_t> buffer_ = std::vector<std::uint8_t>(kConfigBuffer);
  bool read_ = false;
};

void ReadConfiguration(SC_HANDLE manager, ServiceRecord& record) {
  ScHandle service(OpenServiceW(manager, record.ServiceName.c_str(), kListServiceAccess));
  if (!service) {
    record.Error = true;
    return;
  }
  Configuration read(service.get());
  if (!read) {
    record.Error = true;
    return;
  }
  const QUERY_SERVICE_CONFIGW* config = read.config();
  TakeConfiguration(record, config->dwStartType, Text(config->lpBinaryPathName), Text(config->lpLoadOrderGroup));
}

// The file the scan reads for a service's program.
std::wstring ScannedFile(const std::wstring& image_path) { return ExpandSystemRootPath(image_path); }

// The service behind the handle still runs the program file: neither pointed at another
// program nor deleted and made again for one since the scan read it.
bool RunsProgram(SC_HANDLE service, std::wstring_view program) {
  Configuration read(service);
  return read && EqualsIgnoreCase(ScannedFile(ImagePathOf(Text(read.config()->lpBinaryPathName))), program);
}

}  // namespace

void SetEnumServicesForTest(EnumServicesFn call) { EnumServicesCall() = call ? call : EnumServicesStatusW; }

std::vector<ServiceRecord> EnumServices(const std::wstring& machine, bool win32_services,
                                        bool drivers, bool adapters, bool interactive) {
  std::vector<ServiceRecord> records;
  ScHandle manager(OpenSCManagerW(MachineOrNull(machine), nullptr, kListManagerAccess));
  if (!manager) return records;
  DWORD types = (win32_services ? 0x30 : 0) | (drivers ? 0x0B : 0) | (adapters ? 0x04 : 0) |
                (interactive ? 0x100 : 0);
  const auto listed = ListServices(manager.get(), types);
  if (!listed) return records;
  for (const ListedService& entry : *listed) {
    ServiceRecord record;
    record.ServiceName = entry.name;
    record.DisplayName = entry.display;
    if (record.ServiceName.empty() || record.DisplayName.empty()) record.Error = true;
    record.CurrentState = entry.status.dwCurrentState;
    record.ServiceType = entry.status.dwServiceType;
    record.ControlsAccepted = entry.status.dwControlsAccepted;
    if (!record.ServiceName.empty() && !(machine.empty() && ReadStoredConfiguration(record)))
      ReadConfiguration(manager.get(), record);
    records.push_back(std::move(record));
  }
  return records;
}

int StopDeleteService(const std::wstring& machine, const std::wstring& service_name,
                      bool delete_service, std::wstring_view program) {
  if (service_name.empty()) return 0;
  ScHandle manager(OpenSCManagerW(MachineOrNull(machine), nullptr, kControlManagerAccess));
  if (!manager) return 0;
  ScHandle service(OpenServiceW(manager.get(), service_name.c_str(), kControlServiceAccess));
  if (!service) return 0;
  // Checked on the handle the acts go through, so the service checked is the one acted on.
  if (!program.empty() && !RunsProgram(service.get(), program)) return 0;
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
    std::wstring path = ScannedFile(record.ImagePath);
    label.SetCaption(L"Service ! " + path);
    if (path.empty() || !engine::FileExists(path)) continue;
    bool infected = engine::ScanAndCount(path).detected;
    if (engine::gStopScan) return;
    if (!infected) continue;
    engine::ResultList& results = engine::Surface().lvResult();
    long row = results.count() - 1;
    int destroyed = StopDeleteService(L"", record.ServiceName, delete_service, path);
    if (row >= 0)
      results.SetSubItemText(row, 3, destroyed ? L"Service Destroyed !" : L"Service Fail Destroyed !");
  }
}

}  // namespace delmo::sys
