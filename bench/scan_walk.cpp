// File code and whole walk over a generated tree of 20,000 files in 250 folders, each as a
// ratio to the floor: CreateFileW + ReadFile of the same 410 bytes + CloseHandle per file.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "engine/scan.h"
#include "engine/scan_state.h"
#include "engine/signature_db.h"
#include "forms/yield.h"

namespace {

using delmo::engine::Caption;
using delmo::engine::ResultList;
using delmo::engine::ScanOption;

constexpr int kFolders = 250;
constexpr int kFilesPerFolder = 80;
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

std::string Contents(int folder, int file) {
  static const char* const kinds[] = {"MZ", "<html>", "Set x = WScript.CreateObject(1)\r\n", "text "};
  const int kind = file % 4;
  const size_t size = 64 + static_cast<size_t>((folder * 131 + file * 977) % 12'000);
  std::string bytes = kinds[kind];
  bytes.reserve(size);
  for (size_t i = bytes.size(); i < size; ++i) bytes.push_back(static_cast<char>((i * 31 + folder * 7 + file) & 0x7F));
  return bytes;
}

const wchar_t* Extension(int file) {
  static const wchar_t* const ext[] = {L".exe", L".htm", L".vbs", L".txt"};
  return ext[file % 4];
}

std::vector<std::wstring> MakeTree(const std::wstring& root) {
  std::vector<std::wstring> files;
  CreateDirectoryW(root.c_str(), nullptr);
  for (int f = 0; f < kFolders; ++f) {
    const std::wstring folder = root + L"\\d" + std::to_wstring(f / 25) + L"\\s" + std::to_wstring(f);
    CreateDirectoryW((root + L"\\d" + std::to_wstring(f / 25)).c_str(), nullptr);
    CreateDirectoryW(folder.c_str(), nullptr);
    for (int i = 0; i < kFilesPerFolder; ++i) {
      const std::wstring path = folder + L"\\f" + std::to_wstring(i) + Extension(i);
      const std::string bytes = Contents(f, i);
      HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
      DWORD written = 0;
      WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
      CloseHandle(h);
      files.push_back(path);
    }
  }
  return files;
}

void RemoveTree(const std::wstring& folder) {
  WIN32_FIND_DATAW entry;
  HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &entry);
  if (find != INVALID_HANDLE_VALUE) {
    do {
      const std::wstring name = entry.cFileName;
      if (name == L"." || name == L"..") continue;
      const std::wstring full = folder + L"\\" + name;
      if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) RemoveTree(full); else DeleteFileW(full.c_str());
    } while (FindNextFileW(find, &entry));
    FindClose(find);
  }
  RemoveDirectoryW(folder.c_str());
}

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

void Floor(const std::vector<std::wstring>& files) {
  char window[410];
  for (const std::wstring& path : files) {
    HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) continue;
    LARGE_INTEGER size{};
    GetFileSizeEx(h, &size);
    if (size.QuadPart > 4'400) {
      LARGE_INTEGER at{};
      at.QuadPart = 3'999;
      SetFilePointerEx(h, at, nullptr, FILE_BEGIN);
    }
    DWORD read = 0;
    ReadFile(h, window, sizeof window, &read, nullptr);
    CloseHandle(h);
  }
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
