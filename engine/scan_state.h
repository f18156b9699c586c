#pragma once

// Scan-state globals shared by the engine, the system scans and the application. Zeroed by the
// scan driver when a scan starts; counted by the scanners.

#include <cstdint>
#include <string>

namespace delmo::engine {

extern std::int32_t VirusCount;      // +1 per report step (hidden items excepted)
extern std::int32_t FilesScanned;    // files visited by the walk and the drive-root check, unread ones apart
extern std::int32_t FilesChecked;    // files handed to ScanFile by the walk and root check
extern std::int32_t FilesSkipped;    // files refused by the extension filter
extern std::int32_t FilesNotRead;    // files the scan could not open or read, folders it could not list
extern std::int32_t gRegistryFound;  // registry findings of the current scan
extern std::int32_t gRegRuleCount;

// Mirrors of the latest ScanFile (each call owns its file under test): the handle is left 0
// once the call returns, the size is the file's 64-bit size, FileInfected its verdict.
extern void* CurFileHandle;
extern std::int64_t CurFileSize;
extern bool FileInfected;
// Status of the latest row: "Deleted", "Can't Deleted!", "Not-Deleted" (or a registry scan's).
extern std::wstring LastAction;

extern bool gStopScan;    // set by Stop; tested by the drive-root check and system scans
extern bool ScanRunning;  // the folder walk goes on only while it is true

// Upper-cased, NUL-free start (at most 1,000 bytes) of the first shortcut in the root of the
// current target's removable drive; empty otherwise. Read by the removable-drive heuristic.
extern std::string RootShortcutText;

// Zeroes the counters and clears the flags, as the scan driver does at scan start.
void ResetScanCounters();

}  // namespace delmo::engine
