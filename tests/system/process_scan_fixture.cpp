/*
 * Gives a scan test a clean start and reads back what the scan left. Construction resets the
 * shared counters and signature table; a test then marks files through Infect, runs a scan, and
 * looks up captions, rows or processes by path, compared without regard to case.
 */
#include "tests/system/process_scan_fixture.h"

#include <windows.h>

#include "engine/file_helpers.h"
#include "system/process_list.h"
#include "forms/ordinal_text.h"

namespace delmo::sys::testing {
namespace {

bool SamePath(const std::wstring& a, const std::wstring& b) {
  return forms::EqualsOrdinalIgnoreCase(a, b);
}

}  // namespace

bool CaptionLog::Saw(const std::wstring& text) const {
  for (const auto& line : lines)
    if (SamePath(line, text)) return true;
  return false;
}

bool CaptionLog::SawPrefix(const std::wstring& prefix) const {
  for (const auto& line : lines)
    if (line.starts_with(prefix)) return true;
  return false;
}

SystemScanTest::SystemScanTest() {
  engine::ResetScanCounters();
  engine::Signatures().Clear();
  engine::SetLockWaitForTest([] {});
}

SystemScanTest::~SystemScanTest() {
  // The flag is global, so a stop raised by one test would otherwise reach the next.
  engine::gStopScan = false;
  engine::Signatures().Clear();
}

void SystemScanTest::Infect(const std::wstring& path) {
  std::string code = engine::FileChecksumFull(path);
  // A failed assertion returns from Infect only; the calling test goes on with nothing added.
  ASSERT_EQ(code.size(), 12u);
  engine::Signatures().AddTestSignature(code, "Test.Infected");
}

const engine::testing::Row* SystemScanTest::RowOf(const std::wstring& path) const {
  for (const auto& row : surface.files.rows) {
    // Cell 1 holds the path; rows without it are passed over.
    auto it = row.sub.find(1);
    if (it != row.sub.end() && SamePath(it->second, path)) return &row;
  }
  return nullptr;
}

std::vector<DWORD> SystemScanTest::ProcessesOf(const std::wstring& path) {
  std::vector<DWORD> ids;
  DriveMap drives = BuildDriveMap();
  for (const ProcessRecord& r : EnumProcessesNt())
    if (!r.ImagePath.empty() && SamePath(DevicePathToDosPath(r.ImagePath, drives), path))
      ids.push_back(r.ProcessId);
  return ids;
}

}  // namespace delmo::sys::testing
