#pragma once

// The start-up entry scan: the Run keys, Winlogon's Shell and Userinit, Windows' Load and the
// two Startup folders, each program found scanned with the engine's single-file scan.

#include <windows.h>

#include <string>
#include <string_view>

#include "engine/scan_surface.h"

namespace delmo::sys {

// Where a bare program name of a command line is looked for, in this order.
struct ProgramFolders {
  std::wstring windows;  // CSIDL_WINDOWS
  std::wstring system;   // CSIDL_SYSTEM
};
ProgramFolders SystemProgramFolders();

// The text returned when a command line names no existing file.
inline constexpr std::wstring_view kNoFile = L"Gagal ;(";

// The program file a start-up command line names, or kNoFile: the text itself when it is a
// file; else cut before the first "/" (or the last "-"), trailing spaces and quotes removed, a
// "wscript.exe" line reduced to its script's path, a bare name looked up in the folders.
// Environment strings are not expanded.
std::wstring CommandLineToFilePath(std::wstring_view command_line,
                                   const ProgramFolders& folders = SystemProgramFolders());

// True while the command line names the program file: the same text, or the path it is cut down
// to (a bare name in either folder). Needs no file: the program may be gone by now.
bool CommandLineNames(std::wstring_view command_line, std::wstring_view program,
                      const ProgramFolders& folders = SystemProgramFolders());

// True while the start-up value still names the program: false when it names another one, is
// gone or cannot be read. What the scan and FIX ask just before they delete a value.
bool StartupValueNames(HKEY root, std::wstring_view key, std::wstring_view name, std::wstring_view program);

// The text less one leading space.
std::wstring TrimLeadingSpace(std::wstring_view text);

// Scans every program the start-up entries name; detected Run entries become "Virus Startup"
// rows of lvReg and are deleted when fix_box's value is 1 (read per finding). A detected Load
// program's value is deleted whatever the box says. With scan_folders, both Startup folders are
// walked last. The label shows the entry in hand. Tests no stop flag.
void ScanStartupEntries(engine::Caption& label, bool scan_folders, engine::ScanOption fix_box);

}  // namespace delmo::sys
