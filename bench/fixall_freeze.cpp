// How long the main window goes without taking a message during FIX All over thousands of rows:
//   fixall-freeze-ms: the longest wait of a message sent to a window holding the result list, set
//     up as the main window's, during FIX All over 2,000 quarantine rows (worm scripts, each
//     round into a fresh quarantine folder). Best of three rounds, as jail-freeze-ms.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "app/fixer.h"
#include "app/result_list_setup.h"
#include "bench/bench_surface.h"
#include "bench/found_rows.h"
#include "bench/message_watch.h"
#include "engine/quarantine.h"
#include "forms/controls.h"
#include "forms/form.h"
#include "forms/property_bag.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr int kRows = 2000;
constexpr int kRounds = 3;

// The result list and the progress line, as the main window holds them.
class ResultsWindow : public delmo::forms::Form {
 public:
  ResultsWindow() : Form(L"FIX All", 640, 480) {}
  delmo::controls::ucHyperListNG list;
  delmo::forms::Label progress;

 protected:
  void CreateControls() override {
    list.Create(hwnd, 8, 8, 600, 380);
    list.ReadProperties(delmo::forms::PropertyBag{});
    delmo::app::SetUpResultList(list, delmo::app::kFileResultColumns);
    progress.Create(hwnd, 8, 400, 600, 20);
  }
};

}  // namespace

int main() {
  delmo::bench::BenchSurface surface;
  delmo::engine::ScopedSurface scope(surface);
  delmo::testing::ScriptedPrompts boxes;  // the two report boxes answered at once
  auto& window = delmo::forms::Instance<ResultsWindow>();
  window.Show();
  delmo::app::FixerView view;
  view.owner = window.hwnd;
  view.progress = [&](const std::wstring& text) { window.progress.SetCaption(text); };

  bool sound = true;
  std::vector<delmo::bench::Freeze> rounds;
  for (int round = 0; round < kRounds; ++round) {
    delmo::testing::TempDir dir;
    delmo::engine::gQuarantineDir = dir / L"Quarantine";
    delmo::engine::CreateQuarantineFolder();
    window.list.ClearList();
    delmo::bench::AddFoundRows(window.list, dir, kRows, 3, L"VBS.1 Heuristic", delmo::bench::kWormScript);
    delmo::app::FixCounts counts;
    rounds.push_back(delmo::bench::Watch(window.hwnd, [&] {  // as the main window's FIX All runs it
      window.list.CheckAll();
      counts = delmo::app::FixCheckedItems(window.list, delmo::app::FixMode::Main, view);
    }));
    sound = sound && counts.fixed == kRows && counts.failed == 0;
  }
  window.Unload();
  if (!sound) {
    std::printf("fixall-freeze-ms: failed  # FIX All did not quarantine every row\n");
    return 1;
  }
  const delmo::bench::Freeze best = *std::min_element(rounds.begin(), rounds.end());
  std::printf("fixall-freeze-ms: %.0f  # longest time the main window's list took no message during FIX All over %d "
              "quarantine rows (goal under 100)\n",
              best.longestMs, kRows);
  std::printf("# best of %d: longest %.0f ms of %.0f ms; longest per round:", kRounds, best.longestMs, best.totalMs);
  for (const delmo::bench::Freeze& f : rounds) std::printf(" %.0f", f.longestMs);
  std::printf("\n");
  return 0;
}
