// File code and whole walk over a generated tree of 20,000 files in 250 folders, and a walk over
// a real mix (Wine's own program files, reached through Z:, plus a copy of the tree's text files),
// each as a ratio to the floor over the same files: CreateFileW + ReadFile of the same 410 bytes
// + CloseHandle per file. The rounds of all sides alternate and each side keeps its best, so a
// slow burst of the machine costs every side alike.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "bench/scan_tree.h"
#include "bench/bench_surface.h"
#include "engine/scan.h"
#include "engine/scan_state.h"
#include "engine/signature_db.h"
#include "forms/yield.h"

namespace {

using delmo::engine::Caption;
using delmo::engine::ResultList;
using delmo::engine::ScanOption;
using namespace delmo::bench;

constexpr int kRounds = 5;

// Sides measured in alternating rounds; each keeps its fastest round, in seconds.
class Interleaved {
 public:
  int Add(std::function<void()> run) {
    runs_.push_back(std::move(run));
    best_.push_back(1e30);
    return static_cast<int>(runs_.size()) - 1;
  }
  void Run(int rounds) {
    for (int r = 0; r < rounds; ++r) {
      for (size_t i = 0; i < runs_.size(); ++i) {
        const auto start = std::chrono::steady_clock::now();
        runs_[i]();
        best_[i] = std::min(best_[i], std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
      }
    }
  }
  double Best(int side) const { return best_[side]; }

 private:
  std::vector<std::function<void()>> runs_;
  std::vector<double> best_;
};

// Wine's program files as this machine's Debian packages install them.
std::vector<std::wstring> WineProgramFolders() {
  std::vector<std::wstring> found;
  for (const wchar_t* folder :
       {L"Z:\\usr\\lib\\x86_64-linux-gnu\\wine\\x86_64-windows", L"Z:\\usr\\lib\\x86_64-linux-gnu\\wine\\i386-windows",
        L"Z:\\usr\\lib\\i386-linux-gnu\\wine\\i386-windows"}) {
    if (GetFileAttributesW(folder) != INVALID_FILE_ATTRIBUTES) found.push_back(folder);
  }
  return found;
}

std::vector<std::wstring> FilesIn(const std::wstring& folder) {
  std::vector<std::wstring> files;
  WIN32_FIND_DATAW entry;
  HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &entry);
  if (find == INVALID_HANDLE_VALUE) return files;
  do {
    if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      const std::wstring name = entry.cFileName;
      if (name != L"." && name != L"..") {
        for (std::wstring& f : FilesIn(folder + L"\\" + name)) files.push_back(std::move(f));
      }
    } else {
      files.push_back(folder + L"\\" + entry.cFileName);
    }
  } while (FindNextFileW(find, &entry));
  FindClose(find);
  return files;
}

// The generated tree's text files copied into one folder.
std::wstring CopyTextFiles(const std::vector<std::wstring>& tree, const std::wstring& folder) {
  CreateDirectoryW(folder.c_str(), nullptr);
  int n = 0;
  for (const std::wstring& path : tree) {
    if (path.size() < 4 || path.compare(path.size() - 4, 4, L".txt") != 0) continue;
    CopyFileW(path.c_str(), (folder + L"\\t" + std::to_wstring(n++) + L".txt").c_str(), FALSE);
  }
  return folder;
}

}  // namespace

int main() {
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  const std::wstring root = std::wstring(temp) + L"delmo-bench-scan-" + std::to_wstring(GetCurrentProcessId());
  const std::vector<std::wstring> files = MakeTree(root);
  const std::wstring texts = CopyTextFiles(files, root + L"-text");
  const size_t text_count = FilesIn(texts).size();
  std::vector<std::wstring> mix_roots = WineProgramFolders();
  mix_roots.push_back(texts);
  std::vector<std::wstring> mix;
  for (const std::wstring& folder : mix_roots) {
    for (std::wstring& f : FilesIn(folder)) mix.push_back(std::move(f));
  }
  delmo::engine::LoadDatabase();
  BenchSurface surface;
  delmo::engine::ScopedSurface scope(surface);
  auto walk = [&](const std::vector<std::wstring>& roots, int heuristics) {
    surface.heuristics = heuristics;
    for (const std::wstring& folder : roots) delmo::engine::ScanFolder(folder, surface.caption, true);
  };

  Interleaved sides;
  const int floor = sides.Add([&] { Floor(files); });
  const int code = sides.Add([&] {
    for (const std::wstring& path : files) (void)delmo::engine::FileChecksum(path);
  });
  const int walk_plain = sides.Add([&] { walk({root}, 0); });
  const int walk_heur = sides.Add([&] { walk({root}, 1); });
  const int mix_floor = sides.Add([&] { Floor(mix); });
  const int mix_walk = sides.Add([&] { walk(mix_roots, 1); });
  sides.Run(kRounds);
  RemoveTree(root);
  RemoveTree(texts);

  const double f = sides.Best(floor);
  std::printf("filecode-vs-floor: %.2f  # FileChecksum over %zu files / CreateFileW+ReadFile(410)+CloseHandle\n",
              sides.Best(code) / f, files.size());
  std::printf("scan-vs-floor: %.2f  # whole walk, heuristics on (ck3 1) / the same floor\n", sides.Best(walk_heur) / f);
  std::printf("scan-noheur-vs-floor: %.2f  # whole walk, heuristics off (ck3 0) / the same floor\n",
              sides.Best(walk_plain) / f);
  std::printf("scan-pe-vs-floor: %.2f  # walk of Wine's program files + %zu text files (%zu files), heuristics on / "
              "the floor over them\n",
              sides.Best(mix_walk) / sides.Best(mix_floor), text_count, mix.size());
  std::printf("# best of %d interleaved rounds: floor %.3f s, file code %.3f s, walk %.3f s (%.3f s without "
              "heuristics); mix floor %.3f s, mix walk %.3f s\n",
              kRounds, f, sides.Best(code), sides.Best(walk_heur), sides.Best(walk_plain), sides.Best(mix_floor),
              sides.Best(mix_walk));
  return 0;
}
