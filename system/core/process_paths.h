#pragma once

// Path rules of the process and service layer, free of the platform: native device paths to
// drive paths, the Windows-folder forms of driver paths, a service's program file, and the
// critical system processes.

#include <array>
#include <string>
#include <string_view>

#include "system/core/ascii_case.h"

namespace delmo::sys {

// The device name of each drive letter A to Z (index 0 = A), empty when the letter is unused.
// Built once per scan (QueryDosDeviceW on Windows); tests fill it by hand.
struct DriveMap {
  std::array<std::u16string, 26> devices;
};

bool StartsWithNoCase(std::u16string_view text, std::u16string_view prefix);

// Strips "\??\" or "\\?\" ("...UNC\" becoming "\\"), then replaces a device name that is
// followed by "\" or ends the path with its drive letter and ":". Otherwise unchanged.
std::u16string DevicePathToDosPath(std::u16string_view path, const DriveMap& drives);

// "\SystemRoot\rest" becomes windir + "\rest"; "system32..." becomes windir + "\system32...";
// any other path is unchanged. Case is ignored.
std::u16string ExpandSystemRootPath(std::u16string_view path, std::u16string_view windir);

// The program file of a service command line ("\??\" removed, exact case).
std::u16string ServiceImagePath(std::u16string_view binary_path_name);

// True for csrss, winlogon, smss, services, lsass and wininit ".exe" directly in the System
// folder (case ignored).
bool IsCriticalSystemProcessPath(std::u16string_view path, std::u16string_view system_dir);

}  // namespace delmo::sys
