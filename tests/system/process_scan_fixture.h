#pragma once

// What the service and process scan tests share: a recording surface installed, clean scan
// state, an empty signature table, a temporary folder and helpers to read the results.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/scan_state.h"
#include "engine/scan_surface.h"
#include "engine/signature_db.h"
#include "tests/engine/scan_fake_surface.h"
#include "tests/support/temp_dir.h"

namespace delmo::sys::testing {

using delmo::testing::TempDir;

// Keeps every caption; a test hook may raise the stop flag.
class CaptionLog final : public engine::Caption {
 public:
  std::vector<std::wstring> lines;
  std::function<void(const std::wstring&)> on_caption;
  void SetCaption(const std::wstring& text) override {
    lines.push_back(text);
    if (on_caption) on_caption(text);
  }
  bool Saw(const std::wstring& text) const;
  bool SawPrefix(const std::wstring& prefix) const;
};

class SystemScanTest : public ::testing::Test {
 protected:
  SystemScanTest();
  ~SystemScanTest() override;

  // Puts the file's code into the signature table.
  void Infect(const std::wstring& path);
  // The result row of the file, or nullptr.
  const engine::testing::Row* RowOf(const std::wstring& path) const;
  // Ids of the running processes whose image is the file.
  static std::vector<DWORD> ProcessesOf(const std::wstring& path);

  engine::testing::FakeSurface surface;
  engine::ScopedSurface installed{surface};
  CaptionLog label;
  TempDir dir;
};

}  // namespace delmo::sys::testing
