#pragma once

// The services and drivers the service manager knows, with the program file of each; stopping
// and deleting a service; and the scan of every service's program file.

#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/scan_surface.h"

namespace delmo::sys {

struct ServiceRecord {
  bool Error = false;  // some detail of this service could not be read
  DWORD CurrentState = 0;
  DWORD ServiceType = 0;
  DWORD StartType = 0;
  DWORD ControlsAccepted = 0;
  std::wstring ServiceName;
  std::wstring DisplayName;
  std::wstring LoadOrderGroup;
  std::wstring BinaryPathName;
  std::wstring ImagePath;  // the program file of BinaryPathName
};

// The services of the machine ("" = this computer) whose types the switches ask for, in the
// manager's order. Empty when the manager cannot be opened or listed.
std::vector<ServiceRecord> EnumServices(const std::wstring& machine, bool win32_services,
                                        bool drivers, bool adapters, bool interactive);

// Tests replace the manager's list call (nullptr: the system's again).
using EnumServicesFn = BOOL(WINAPI*)(SC_HANDLE, DWORD, DWORD, LPENUM_SERVICE_STATUSW, DWORD, LPDWORD, LPDWORD,
                                     LPDWORD);
void SetEnumServicesForTest(EnumServicesFn call);

// Sends the stop control, then deletes when asked. 1 on success: with delete, when the delete
// succeeded (whatever the stop did); without, when the stop succeeded or the service is
// stopped or stopping. Else 0. Given a program file, acts only while the service of that name
// still runs it (as the service scan reads it); 0 otherwise, with nothing done.
int StopDeleteService(const std::wstring& machine, const std::wstring& service_name,
                      bool delete_service, std::wstring_view program = {});

// Scans the program file of every service; a detected service is stopped and (with
// delete_service) deleted, and its row reads "Service Destroyed !" or
// "Service Fail Destroyed !". Ends after the current file when gStopScan is raised.
void ScanServices(engine::Caption& label, bool delete_service);

}  // namespace delmo::sys
