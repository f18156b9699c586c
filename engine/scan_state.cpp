/*
 * Holds the scan counters, flags and latest-file state as plain globals, and resets part of them
 * between scans.
 */
#include "engine/scan_state.h"

#include "engine/scan.h"

namespace delmo::engine {

std::int32_t VirusCount = 0;
std::int32_t FilesScanned = 0;
std::int32_t FilesChecked = 0;
std::int32_t FilesSkipped = 0;
std::int32_t FilesNotRead = 0;
std::int32_t gRegistryFound = 0;
std::int32_t gRegRuleCount = 0;

void* CurFileHandle = nullptr;
std::int64_t CurFileSize = 0;
bool FileInfected = false;
std::wstring LastAction;

bool gStopScan = false;
bool ScanRunning = false;

std::string RootShortcutText;

// ScanRunning, LastAction, RootShortcutText, CurFileHandle and CurFileSize keep their values here,
// so a caller that needs those fresh must set them itself.
void ResetScanCounters() {
  VirusCount = 0;
  FilesScanned = 0;
  FilesChecked = 0;
  FilesSkipped = 0;
  FilesNotRead = 0;
  gRegistryFound = 0;
  gRegRuleCount = 0;
  FileInfected = false;
  gStopScan = false;
  ForgetRootScans();
}

}  // namespace delmo::engine
