// The real program through its visible main window, against floors measured in the same run,
// rounds of both sides interleaved:
//   gui-scan-vs-floor: Start click to the "Scan Finished" box over the generated tree on the
//     removable drive E:, against the open/read floor over the same tree;
//   gui-scan-vs-walk: the same scan against the engine's own walk of E: with the program's
//     options, run here, with the stages before the walk timed alike for the breakdown;
//   start-vs-floor: process creation to the main window shown, against a minimal program that
//     creates and shows one window;
//   start-busy-vs-floor: the same on a busy machine (150 registered services whose programs are
//     copies of Wine's own, 50 running processes), against the same minimal window started on
//     that machine;
//   stop-latency-ms: Stop posted at a random moment of the walk until the button reads
//     "Start S&can" again, worst of 50, with the median beside it.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "bench/bench_surface.h"
#include "bench/scan_tree.h"
#include "engine/scan.h"
#include "engine/scan_state.h"
#include "engine/signature_db.h"
#include "tests/support/busy_machine.h"
#include "tests/support/remote_window.h"

namespace {

using namespace delmo::testing;
using Clock = std::chrono::steady_clock;

constexpr wchar_t kMainTitle[] = L"DELMO Antivirus Rev.1.1";
// Design values but the registry stage (its 300 ms pause) off, so the scan is the walk.
constexpr char kSettings[] = "DELMO Configuration\rDon't Change Anything Manually\r1010001011";
constexpr int kRounds = 3;
// The walk varies by about a tenth from round to round on both sides: the scan figures keep
// the best of more rounds.
constexpr int kScanRounds = 5;
// The end box is looked for this often during a timed scan (the tests look every 2 ms): each
// look is a few calls into Wine's server, which the scan's own file calls queue at, and a box
// seen up to 10 ms late is under 0.2 % of a scan.
constexpr DWORD kBoxLookMs = 10;
constexpr int kStops = 50;
constexpr int kBusyServices = 150;
constexpr int kBusyProcesses = 50;

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

std::wstring Here() {
  wchar_t path[MAX_PATH]{};
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring s = path;
  return s.substr(0, s.find_last_of(L'\\'));
}

void WriteSettings() {
  wchar_t windir[MAX_PATH]{};
  GetEnvironmentVariableW(L"windir", windir, MAX_PATH);
  HANDLE h = CreateFileW((std::wstring(windir) + L"\\DELMO.ini").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                         0, nullptr);
  DWORD written = 0;
  WriteFile(h, kSettings, sizeof kSettings - 1, &written, nullptr);
  CloseHandle(h);
}

// Seconds from process creation to a visible window with that title.
double TimeToWindow(const std::wstring& exe, const wchar_t* title) {
  const auto start = Clock::now();
  StartedProcess p(exe);
  if (!p.ok || !WaitForTopLevel(p.pi.dwProcessId, nullptr, title, 60000)) return -1;
  const double s = Seconds(start);
  return s;  // the process is ended as p goes
}

// Best of rounds of each side, interleaved: {program, floor} in seconds.
std::pair<double, double> StartRounds(const std::wstring& program, const std::wstring& floor_program, int rounds) {
  double best_program = 1e30, best_floor = 1e30;
  for (int r = 0; r < rounds; ++r) {
    best_floor = std::min(best_floor, TimeToWindow(floor_program, L"Floor Window"));
    best_program = std::min(best_program, TimeToWindow(program, kMainTitle));
  }
  return {best_program, best_floor};
}

// The stages the program runs with kSettings, timed through the engine here: the drive roots,
// the removable root's shortcut and the walk of E:. Each keeps its best round, in seconds.
struct EngineStages {
  double roots = 1e30, shortcut = 1e30, walk = 1e30;
  long rows = 0;  // what the walk found (each a row, and a beep, in the program)

  // Returns this round's walk.
  double Round(const std::wstring& drive) {
    delmo::bench::BenchSurface surface;
    surface.extension_filter = 1;  // ck1 on, as kSettings has it
    delmo::engine::ScopedSurface scope(surface);
    delmo::engine::ResetScanCounters();
    auto t = Clock::now();
    delmo::engine::ScanDriveRoots(surface.caption);
    roots = std::min(roots, Seconds(t));
    t = Clock::now();
    delmo::engine::ReadRemovableRootShortcut(drive);
    shortcut = std::min(shortcut, Seconds(t));
    t = Clock::now();
    delmo::engine::ScanFolder(drive, surface.caption, true);
    const double this_walk = Seconds(t);
    walk = std::min(walk, this_walk);
    rows = surface.files.rows;
    return this_walk;
  }
};

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
  // "--start": only the start-up figure, over more rounds (for trying start-up changes);
  // "--scan": only the scan's figures, their breakdown and the stop latency (for trying scan
  // changes).
  const bool start_only = argc > 1 && std::string(argv[1]) == "--start";
  const bool scan_only = argc > 1 && std::string(argv[1]) == "--scan";
  const std::wstring program = Here() + L"\\..\\bin\\DELMO Antivirus.exe";
  const std::wstring floor_program = Here() + L"\\helpers\\min_window.exe";
  WriteSettings();

  // Start-up, then on the busy machine.
  double start_program = 0, start_floor = 0, busy_program = 0, busy_floor = 0;
  int busy_services = 0, busy_processes = 0;
  if (!scan_only) {
    std::tie(start_program, start_floor) = StartRounds(program, floor_program, start_only ? 4 * kRounds : kRounds);
    delmo::testing::BusyMachine busy(L"C:\\busy", kBusyServices, kBusyProcesses);
    busy_services = busy.services();
    busy_processes = busy.processes();
    std::tie(busy_program, busy_floor) = StartRounds(program, floor_program, start_only ? 2 * kRounds : kRounds);
  }
  const auto print_start = [&] {
    std::printf("start-vs-floor: %.2f  # process creation to the main window shown / a minimal window program "
                "(%.3f s / %.3f s)\n",
                start_program / start_floor, start_program, start_floor);
    std::printf("start-busy-vs-floor: %.2f  # the same with %d registered services and %d running processes "
                "(%.3f s / %.3f s)\n",
                busy_program / busy_floor, busy_services, busy_processes, busy_program, busy_floor);
  };
  if (start_only) {
    print_start();
    return 0;
  }

  // The scan, on the removable drive the runner maps as E:.
  const std::wstring drive = L"E:\\";
  const std::wstring root = drive + L"tree";
  const auto files = delmo::bench::MakeTree(root);
  delmo::engine::LoadDatabase();
  StartedProcess p(program);
  const DWORD pid = p.pi.dwProcessId;
  HWND main = WaitForTopLevel(pid, nullptr, kMainTitle, 60000);
  if (!main) {
    std::printf("# the program did not show its window\n");
    return 1;
  }
  SendMessageW(FindControl(main, L"&Scan"), BM_CLICK, 0, 0);
  SendMessageW(FindControl(main, L"Removable Scan"), BM_CLICK, 0, 0);
  HWND command1 = FindControl(main, L"Start S&can");
  double scan = 1e30, floor = 1e30;
  EngineStages engine;
  std::vector<double> gui_rounds, walk_rounds;
  for (int r = 0; r < kScanRounds; ++r) {
    auto t = Clock::now();
    delmo::bench::Floor(files);
    floor = std::min(floor, Seconds(t));
    walk_rounds.push_back(engine.Round(drive));
    t = Clock::now();
    PostMessageW(command1, BM_CLICK, 0, 0);
    WaitForTopLevel(pid, L"#32770", nullptr, 600000, kBoxLookMs);
    gui_rounds.push_back(Seconds(t));
    scan = std::min(scan, gui_rounds.back());
    const std::wstring box = AnswerBox(pid);
    if (box != L"Scan Finished") std::printf("# unexpected box: %ls\n", box.c_str());
  }

  // Stop at random moments of the walk.
  std::mt19937 random(12345);
  std::uniform_int_distribution<int> moment(20, static_cast<int>(std::max(60.0, scan * 1000 * 0.8)));
  std::vector<double> stops;
  for (int i = 0; i < kStops; ++i) {
    PostMessageW(command1, BM_CLICK, 0, 0);
    Sleep(static_cast<DWORD>(moment(random)));
    const auto t = Clock::now();
    PostMessageW(command1, BM_CLICK, 0, 0);
    while (WindowTextOf(command1) != L"Start S&can" && Seconds(t) < 10) {
    }
    stops.push_back(Seconds(t) * 1000);
    AnswerBox(pid);
  }
  delmo::bench::RemoveTree(root);

  std::printf("gui-scan-vs-floor: %.2f  # Start to \"Scan Finished\" over %zu files on E: / open+read(410)+close\n",
              scan / floor, files.size());
  std::printf("gui-scan-vs-walk: %.2f  # the same scan / the engine's own walk of E: with the program's options "
              "(%.3f s / %.3f s, best of %d)\n",
              scan / engine.walk, scan, engine.walk, kScanRounds);
  std::printf("# where the scan's %.3f s go: processes, services, start-up entries not run (ck4 off, as designed); "
              "drive roots %.3f s, removable root's shortcut %.3f s, walk %.3f s (the engine's own, here); the "
              "window's own %.3f s (the rest); %ld rows found\n",
              scan, engine.roots, engine.shortcut, engine.walk,
              scan - engine.roots - engine.shortcut - engine.walk, engine.rows);
  std::printf("# the rounds, GUI scan / engine walk (s):");
  for (std::size_t r = 0; r < gui_rounds.size(); ++r) std::printf(" %.2f/%.2f", gui_rounds[r], walk_rounds[r]);
  std::printf("\n");
  if (!scan_only) print_start();
  std::printf("stop-latency-ms: %.1f  # worst of %d, Stop posted at a random moment of the walk; median %.1f ms\n",
              *std::max_element(stops.begin(), stops.end()), kStops, Median(stops));
  std::printf("# scan %.3f s, floor %.3f s\n", scan, floor);
  return 0;
}
