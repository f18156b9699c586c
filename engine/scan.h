#pragma once

// Single-file scan, the report step every detector uses, the folder walk and the drive-root
// checks.

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/scan_surface.h"

namespace delmo::engine {

struct ScanContext;

// What one ScanFile call found. The file under test is opened, read and closed inside the
// call, so a nested call (from a yield) never disturbs an outer one.
struct ScanFileResult {
  bool signatureHit = false;  // the code was in the signature table (ScanFile's old result)
  bool detected = false;      // a signature hit or a heuristic finding (FileInfected)
  std::int64_t size = 0;      // the file's size, 0 when it could not be opened
  bool unread = false;        // the file is there but could not be read (refused, held, locked)
  std::wstring rowKey;        // a finding's: the identity of the file read, as its row keeps it
};

// Computes the file's code, looks it up and, on a miss with the heuristics option at exactly 1,
// runs the shortcut check (".LNK") and the heuristic chain. Writes the result rows through
// Surface(). Never throws.
ScanFileResult ScanFile(const std::wstring& path) noexcept;

// The report step: automatic delete when ck2 is not 0, through the handle the scan read the
// file with, and a row in lvResult (name, path, size text, LastAction; icon 7 once deleted)
// whose key keeps the identity of that file for FIX (also in context.rowKey). The context's
// file is closed. Counting, label and sound are left to CountFinding/SoundAlert so every
// detector keeps its own table line.
void ReportFinding(const std::wstring& name, const std::wstring& path, long icon,
                   const std::wstring& size_text, ScanContext& context);
// VirusCount + 1 and lblThreat = "Virus Found : n file(s)".
void CountFinding();
// The detection sound (1,900 Hz for 80 ms) through Surface().
void SoundAlert();

// "#,#" of a size (0 gives "") followed by the suffix (" B" or " Byte").
std::wstring SizeText(std::int64_t size, const wchar_t* suffix);

// The folder walk: sets ScanRunning when is_start (unless gStopScan says Stop was taken in this
// scan), stops when it is cleared. Follows no junction or link.
void ScanFolder(const std::wstring& folder, Caption& label, bool is_start);
// ScanRunning = false.
void StopScan();
// Tests replace the walk's listing call (nullptr: the system's again).
using FindFirstFileFn = HANDLE(WINAPI*)(LPCWSTR, FINDEX_INFO_LEVELS, LPVOID, FINDEX_SEARCH_OPS, LPVOID, DWORD);
void SetFindFirstFileForTest(FindFirstFileFn find);
// The walk's step for one file: the counters and lblJum, the extension filter (ck1), the scan
// and the hidden check (ck6). Also scans a file named as a target of its own.
void ScanWalkFile(const std::wstring& path);
// ScanFile with the counters: FilesChecked, then FilesScanned, or Not Read for a file that is
// there but could not be read. A file that is gone counts as scanned: a plain miss.
ScanFileResult ScanAndCount(const std::wstring& path);
// FilesNotRead + 1 and lblNotRead = NotReadText(): a file the scan could not read or a folder
// it could not list.
void CountNotRead();
// "Not Read : " & FilesNotRead & " item(s)".
std::wstring NotReadText();
// Tests replace the drive-type query of the drive lists (nullptr: the system's again).
using DriveTypeFn = UINT(WINAPI*)(LPCWSTR);
void SetDriveTypeForTest(DriveTypeFn type);
// Checks the files in the roots of the fixed and removable drives C to K; stops on gStopScan.
// A root file it scanned is not scanned again by the walk of its drive in the same scan.
void ScanDriveRoots(Caption& label);
// Forgets which root files the last drive-root check scanned (a new scan starts).
void ForgetRootScans();
// Sets RootShortcutText from the first shortcut in a removable drive's root ("E:\").
void ReadRemovableRootShortcut(const std::wstring& root);
// Reports a hidden "AUTORUN.INF"; true when it did.
bool CheckAutorunInf(const std::wstring& path);

// "," & letter & ":\" for every removable drive C to M, or "".
std::wstring GetRemovableDrives();
// GetRemovableDrives(), or " " when there is none.
std::wstring GetRemovableDriveList();
// Roots ("C:\") of the fixed and removable drives C to K, in letter order.
std::vector<std::wstring> ListScanDrives();

std::wstring AddBackslash(const std::wstring& path);
std::wstring TrimNullChar(const std::wstring& text);

}  // namespace delmo::engine
