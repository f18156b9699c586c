// File code and whole walk over a generated tree of 20,000 files in 250 folders, each as a
// ratio to the floor: CreateFileW + ReadFile of the same 410 bytes + CloseHandle per file.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "bench/scan_tree.h"
#include "engine/scan.h"
#include "engine/scan_state.h"
#include "engine/signature_db.h"
#include "forms/yield.h"

namespace {

using delmo::engine::Caption;
using delmo::engine::ResultList;
using delmo::engine::ScanOption;
using namespace delmo::bench;

constexpr int kRuns = 3;

class CountingList final : public delmo::engine::DiscardingList {
 public:
  long rows = 0;
  long count() const override { return rows; }
  void ItemAdd(long, const std::wstring&, const std::wstring&, long, long) override { ++rows; }
};

class QuietCaption final : public Caption {
 public:
  void SetCaption(const std::wstring& text) override { last = text; }
  std::wstring last;
};

// The main window's surface minus the windows: options as shipped, the real throttled yield.
class BenchSurface final : public delmo::engine::ScanSurface {
 public:
  int heuristics = 1;
  CountingList files, reg;
  QuietCaption caption;
  ResultList& lvResult() override { return files; }
  ResultList& lvReg() override { return reg; }
  Caption& lblThreat() override { return caption; }
  Caption& lblJum() override { return caption; }
  Caption& lblReg() override { return caption; }
  Caption& lblFile() override { return caption; }
  int Option(ScanOption box) const override {
    switch (box) {
      case ScanOption::ck3: return heuristics;
      case ScanOption::ckPE: case ScanOption::ckHer: case ScanOption::ck5: return 1;
      default: return 0;
    }
  }
  void YieldPoint() override { delmo::forms::YieldPoint(); }
  void Beep(unsigned, unsigned) override {}
  void Speak(const std::wstring&) override {}
};

// Best of a few runs, in seconds.
double Best(const std::function<void()>& run) {
  double best = 1e30;
  for (int r = 0; r < kRuns; ++r) {
    const auto start = std::chrono::steady_clock::now();
    run();
    best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  return best;
}

}  // namespace

int main() {
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  const std::wstring root = std::wstring(temp) + L"delmo-bench-scan-" + std::to_wstring(GetCurrentProcessId());
  const std::vector<std::wstring> files = MakeTree(root);
  delmo::engine::LoadDatabase();
  BenchSurface surface;
  delmo::engine::ScopedSurface scope(surface);

  const double floor = Best([&] { Floor(files); });
  const double code = Best([&] {
    for (const std::wstring& path : files) (void)delmo::engine::FileChecksum(path);
  });
  surface.heuristics = 0;
  const double walk_plain = Best([&] { delmo::engine::ScanFolder(root, surface.caption, true); });
  surface.heuristics = 1;
  const double walk = Best([&] { delmo::engine::ScanFolder(root, surface.caption, true); });
  RemoveTree(root);

  std::printf("filecode-vs-floor: %.2f  # FileChecksum over %zu files / CreateFileW+ReadFile(410)+CloseHandle\n",
              code / floor, files.size());
  std::printf("scan-vs-floor: %.2f  # whole walk, heuristics on (ck3 1) / the same floor\n", walk / floor);
  std::printf("scan-noheur-vs-floor: %.2f  # whole walk, heuristics off (ck3 0) / the same floor\n",
              walk_plain / floor);
  std::printf("# floor %.3f s, file code %.3f s, walk %.3f s (%.3f s without heuristics), %ld rows\n", floor,
              code, walk, walk_plain, surface.files.rows);
  return 0;
}
