#pragma once

// Shared set-up of the scanner tests under Wine: a temporary folder, a recording surface
// installed for the test, counters zeroed, and fixture helpers.

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>

#include "engine/core/file_code.h"
#include "engine/scan.h"
#include "engine/scan_state.h"
#include "engine/signature_db.h"
#include "tests/engine/scan_fake_surface.h"
#include "tests/support/temp_dir.h"

namespace delmo::engine::testing {

// Puts the code of these file contents into the table under a name of the test's.
inline std::string AddSignatureFor(const std::string& contents, const std::string& name) {
  const std::string code = CodeOfBytes(std::span<const std::uint8_t>(
      reinterpret_cast<const std::uint8_t*>(contents.data()), contents.size()));
  Signatures().AddTestSignature(code, name);
  return code;
}

// Nobody holds the file open: it opens with no sharing at all.
inline bool NobodyHoldsOpen(const std::wstring& path) {
  HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  CloseHandle(h);
  return true;
}

inline bool Exists(const std::wstring& path) {
  return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

class ScanTest : public ::testing::Test {
 protected:
  ScanTest() : scope_(surface) { ResetScanCounters(); }
  ~ScanTest() override {
    ScanRunning = false;
    RootShortcutText.clear();
  }

  // Writes a fixture file in the temporary folder and returns its path.
  std::wstring Write(const std::wstring& name, const std::string& bytes) {
    const std::wstring path = dir / name;
    EXPECT_TRUE(delmo::testing::WriteFileBytes(path, bytes)) << "cannot write fixture";
    return path;
  }

  delmo::testing::TempDir dir;
  FakeSurface surface;

 private:
  ScopedSurface scope_;
};

}  // namespace delmo::engine::testing
