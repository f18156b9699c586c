// How FIX All and the quarantine grow with the findings: the time per row (or per quarantine)
// at the larger count against the smaller one, each count on fresh folders:
//   fix-quarantine-growth: FIX All over 2,000 quarantine rows / over 200;
//   fix-delete-growth: FIX All over 5,000 delete rows / over 500;
//   quarantine-growth: one quarantine beside 5,000 entries / beside 500 (median of rounds that
//     alternate between the two folders, after each folder's first quarantine).
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "app/fixer.h"
#include "bench/bench_surface.h"
#include "bench/bench_timing.h"
#include "bench/found_rows.h"
#include "controls/listview/uc_hyper_list_ng.h"
#include "engine/quarantine.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/temp_dir.h"

namespace {

using delmo::testing::TempDir;
using delmo::testing::WriteFileBytes;
using delmo::bench::Median;
using delmo::bench::Seconds;

constexpr char kEicar[] = "X5O!P%@AP[4\\PZX54(P^)7CC)7}$EICAR-STANDARD-ANTIVIRUS-TEST-FILE!$H+H*";
constexpr int kQuarantineRounds = 9;

struct FixRun {
  double ms = 0;
  int fixed = 0, failed = 0;
};

// FIX All over rows rows of this icon and name, one file each, into a fresh quarantine folder.
FixRun FixAll(int rows, long icon, const wchar_t* name, const char* bytes) {
  TempDir dir;
  delmo::engine::gQuarantineDir = dir / L"Quarantine";
  delmo::engine::CreateQuarantineFolder();
  delmo::controls::ucHyperListNG list;
  for (int32_t c = 0; c < 4; ++c) list.ColumnAdd(c, L"", 80);
  list.InitList(0, 3);
  delmo::bench::AddFoundRows(list, dir, rows, icon, name, bytes);
  delmo::testing::ScriptedPrompts reports;
  FixRun run;
  run.ms = 1000 * Seconds([&] {
    const auto counts = delmo::app::FixCheckedItems(list, delmo::app::FixMode::Main, {});
    run.fixed = counts.fixed;
    run.failed = counts.failed;
  });
  return run;
}

// The time per row past what a FIX All costs without rows (the script host's end, the boxes:
// a median of three). The smaller count runs before and after the larger one (their mean), so
// that a drift of the machine falls on both sides.
void FixGrowth(const char* figure, int small, int large, long icon, const wchar_t* name, const char* bytes) {
  std::vector<double> empty_ms;
  for (int i = 0; i < 3; ++i) empty_ms.push_back(FixAll(0, icon, name, bytes).ms);
  const double empty = Median(empty_ms);
  const FixRun first = FixAll(small, icon, name, bytes);
  const FixRun big = FixAll(large, icon, name, bytes);
  const FixRun second = FixAll(small, icon, name, bytes);
  const double small_ms = ((first.ms + second.ms) / 2 - empty) / small, large_ms = (big.ms - empty) / large;
  std::printf("%s: %.2f  # FIX All per row over %d rows / over %d: %.3f ms / %.3f ms past %.1f ms without rows; "
              "fixed %d, %d, %d of %d, %d, %d\n",
              figure, large_ms / small_ms, large, small, large_ms, small_ms, empty, first.fixed, big.fixed, second.fixed,
              small, large, small);
  std::fflush(stdout);
}

// A quarantine folder holding entries files named as quarantines are (the names a quarantine
// would take, in order).
class FilledQuarantine {
 public:
  explicit FilledQuarantine(int entries) : folder_(dir_ / L"Quarantine") {
    delmo::engine::gQuarantineDir = folder_;
    delmo::engine::CreateQuarantineFolder();
    for (wchar_t c = 0x100; made_ < entries; ++c) {
      const std::wstring path = folder_ + L"\\" + std::wstring(1, c) + delmo::engine::gQuarantineExt;
      const HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
      if (h == INVALID_HANDLE_VALUE) continue;  // a name the file system folds onto one made
      CloseHandle(h);
      ++made_;
    }
  }
  // One file quarantined beside the entries, with the name search alone before it. Its quarantine
  // file stays: removing it from here would be a change from outside, after which the program
  // reads the folder again (the first quarantine of a run of the program pays that read).
  double QuarantineOnce() {
    delmo::engine::gQuarantineDir = folder_;
    const std::wstring original = dir_ / L"found.vbs";
    WriteFileBytes(original, delmo::bench::kWormScript);
    search_ms_.push_back(Seconds([&] { delmo::engine::UniqueQuarantineName(folder_); }) * 1000);
    bool ok = false;
    const double seconds = Seconds([&] { ok = delmo::engine::QuarantineFile(original, folder_, L"VBS.1 Heuristic"); });
    if (!ok) ++failures_;
    return seconds * 1000;
  }
  // A new file made and removed beside the entries: under Wine a name that is not there is
  // looked for through the whole folder, and a quarantine makes one there (its temporary file
  // is made beside the folder).
  double NewNameOnce() {
    const std::wstring path = folder_ + L"\\new.tmp";
    return 1000 * Seconds([&] {
      CloseHandle(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr));
      DeleteFileW(path.c_str());
    });
  }
  int made() const { return made_; }
  int failures() const { return failures_; }
  double search_ms() const { return Median(search_ms_); }

 private:
  TempDir dir_;
  std::wstring folder_;
  int made_ = 0, failures_ = 0;
  std::vector<double> search_ms_;
};

// The first quarantine beside each folder reads it; the later ones (the figure: their median)
// find the names kept. The two folders alternate round by round.
void QuarantineGrowth() {
  FilledQuarantine small(500), large(5000);
  const double small_first = small.QuarantineOnce(), large_first = large.QuarantineOnce();
  std::vector<double> small_ms, large_ms, small_new_ms, large_new_ms;
  for (int r = 0; r < kQuarantineRounds; ++r) {
    small_ms.push_back(small.QuarantineOnce());
    large_ms.push_back(large.QuarantineOnce());
  }
  for (int r = 0; r < kQuarantineRounds; ++r) {  // after: a file made from here changes the folder
    small_new_ms.push_back(small.NewNameOnce());
    large_new_ms.push_back(large.NewNameOnce());
  }
  std::printf("quarantine-growth: %.2f  # one quarantine beside %d entries / beside %d: %.2f ms / %.2f ms, medians of %d "
              "(the name search alone %.2f ms / %.2f ms; a new file made and removed there %.2f ms / %.2f ms; "
              "the first quarantine, which reads the folder, %.2f ms / %.2f ms); failures %d, %d\n",
              Median(large_ms) / Median(small_ms), large.made(), small.made(), Median(large_ms), Median(small_ms),
              kQuarantineRounds, large.search_ms(), small.search_ms(), Median(large_new_ms), Median(small_new_ms),
              large_first, small_first, large.failures(), small.failures());
  std::fflush(stdout);
}

}  // namespace

int main() {
  delmo::bench::BenchSurface surface;
  delmo::engine::ScopedSurface scope(surface);
  QuarantineGrowth();
  FixGrowth("fix-quarantine-growth", 200, 2000, 3, L"VBS.1 Heuristic", delmo::bench::kWormScript);
  FixGrowth("fix-delete-growth", 500, 5000, 2, L"EICAR-Test-File", kEicar);
  return 0;
}
