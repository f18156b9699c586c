#pragma once

// The main window's scan surface without its windows, for the scan benchmarks: rows counted and
// dropped, captions ignored, the options as shipped (heuristics and the extension filter
// switchable), the real throttled yield, no sound.

#include <string>

#include "engine/scan_surface.h"
#include "forms/yield.h"

namespace delmo::bench {

class CountingList final : public engine::DiscardingList {
 public:
  long rows = 0;
  long count() const override { return rows; }
  void ItemAdd(long, const std::wstring&, const std::wstring&, long, long) override { ++rows; }
};

class QuietCaption final : public engine::Caption {
 public:
  void SetCaption(const std::wstring&) override {}
};

class BenchSurface final : public engine::ScanSurface {
 public:
  int heuristics = 1;
  int extension_filter = 0;
  CountingList files, reg;
  QuietCaption caption;
  engine::ResultList& lvResult() override { return files; }
  engine::ResultList& lvReg() override { return reg; }
  engine::Caption& lblThreat() override { return caption; }
  engine::Caption& lblJum() override { return caption; }
  engine::Caption& lblReg() override { return caption; }
  engine::Caption& lblNotRead() override { return caption; }
  engine::Caption& lblFile() override { return caption; }
  int Option(engine::ScanOption box) const override {
    switch (box) {
      case engine::ScanOption::ck3: return heuristics;
      case engine::ScanOption::ck1: return extension_filter;
      case engine::ScanOption::ckPE: case engine::ScanOption::ckHer: case engine::ScanOption::ck5: return 1;
      default: return 0;
    }
  }
  void YieldPoint() override { forms::YieldPoint(); }
  void Beep(unsigned, unsigned) override {}
  void Speak(const std::wstring&) override {}
};

}  // namespace delmo::bench
