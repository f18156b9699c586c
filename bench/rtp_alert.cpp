// From a shell window reporting a folder of 2,000 files (the EICAR test file listed last, so
// both sides read every file) to the alert window shown, against ScanFolder of the same folder
// alone. Rounds of the two sides alternate; the ratio is of their medians.
#include <windows.h>
#include <ole2.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "app/rtp/frm_rtp.h"
#include "app/rtp/opened_folder.h"
#include "bench/bench_surface.h"
#include "bench/bench_timing.h"
#include "engine/scan.h"
#include "engine/signature_db.h"
#include "forms/speaker.h"
#include "forms/yield.h"
#include "tests/app/rtp/watch_fakes.h"

namespace {

using delmo::engine::Caption;
using delmo::engine::ResultList;
using delmo::engine::ScanOption;
using namespace delmo::bench;

// The generators below cycle through four kinds by i % 4, so 2,000 files hold 500 of each.
constexpr int kFiles = 2000;
constexpr int kRounds = 7;
constexpr char kEicar[] = "X5O!P%@AP[4\\PZX54(P^)7CC)7}$EICAR-STANDARD-ANTIVIRUS-TEST-FILE!$H+H*";

class Silent final : public delmo::forms::Speaker {
 public:
  void Speak(std::wstring_view) override {}
};

// True only if every byte went out: written starts at 0, so a failed WriteFile reports false for
// non-empty content. CREATE_ALWAYS lets MakeFolder replace a file it has already written.
bool Write(const std::wstring& path, const std::string& bytes) {
  HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  CloseHandle(h);
  return written == bytes.size();
}

// An empty optional becomes an empty list, which RemoveFolder's loop passes over.
std::vector<std::wstring> Listed(const std::wstring& folder) {
  return delmo::app::rtp::OpenedFolderFiles(folder).value_or(std::vector<std::wstring>{});
}

// Mixed programs, pages, scripts and texts; the last file in the listed order is the test file.
void MakeFolder(const std::wstring& folder) {
  static const char* const kinds[] = {"MZ", "<html>", "Set x = WScript.CreateObject(1)\r\n", "text "};
  static const wchar_t* const ext[] = {L".exe", L".htm", L".vbs", L".txt"};
  CreateDirectoryW(folder.c_str(), nullptr);
  for (int i = 0; i < kFiles; ++i) {
    std::string bytes = kinds[i % 4];
    // Sizes run from 64 to 12,063 bytes and repeat from run to run: file 1 gets 64 + 977 = 1,041
    // bytes, file 13 gets 64 + 12,701 % 12,000 = 765.
    const size_t size = 64 + static_cast<size_t>((i * 977) % 12'000);
    for (size_t k = bytes.size(); k < size; ++k) bytes.push_back(static_cast<char>((k * 31 + i) & 0x7F));
    Write(folder + L"\\f" + std::to_wstring(i) + ext[i % 4], bytes);
  }
  // The listing is asked which file comes last, since its order need not be the order of creation.
  Write(Listed(folder).back(), kEicar);
}

void RemoveFolder(const std::wstring& folder) {
  // The files go first because RemoveDirectoryW only removes an empty directory.
  for (const auto& f : Listed(folder)) DeleteFileW(f.c_str());
  RemoveDirectoryW(folder.c_str());
}

}  // namespace

int main() {
  if (FAILED(OleInitialize(nullptr))) return 1;
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  // The process id keeps the folders of simultaneous runs apart.
  const std::wstring folder = std::wstring(temp) + L"delmo-bench-rtp-" + std::to_wstring(GetCurrentProcessId());
  MakeFolder(folder);
  delmo::engine::LoadDatabase();
  BenchSurface surface;
  delmo::engine::ScopedSurface scope(surface);
  Silent silent;
  delmo::forms::SetSpeaker(&silent);

  delmo::app::rtp::testing::FakeDesktop desktop;
  delmo::app::frmRTP::SetShellWindowsFactory(desktop.Factory());
  auto& rtp = delmo::app::LoadRealTimeProtection();
  std::wstring url = L"file:///" + folder;
  std::replace(url.begin(), url.end(), L'\\', L'/');

  std::vector<double> alert, walk;
  bool shown = true;
  for (int r = 0; r < kRounds; ++r) {
    // Untimed: no window open, the list empty and hidden.
    desktop.windows.clear();
    rtp.CompactObject();
    rtp.tkbutton1_Click();
    rtp.OnLocation(L"");
    // Only Register is timed. No message loop runs between it and the check below, so the alert
    // must be up by the time it returns. Each round registers its own handle value, 100 to 106.
    alert.push_back(Seconds([&] { desktop.Register({.hwnd = 100 + r, .url = url}); }));
    // One infected file must give exactly one row; a single bad round keeps shown false to the
    // end.
    shown = shown && IsWindowVisible(rtp.hwnd) && rtp.lvResult.count() == 1;
    walk.push_back(Seconds([&] { delmo::engine::ScanFolder(folder, surface.caption, true); }));
  }
  // Runs before the result is judged, so a failed run also removes its files.
  RemoveFolder(folder);
  if (!shown) {
    std::printf("alert-vs-scanfolder: failed  # the alert window did not show one row every round\n");
    return 1;
  }
  // Medians of 0.30 s for the alert and 0.20 s for the scan would print 1.50.
  std::printf("alert-vs-scanfolder: %.2f  # watcher report of %d files to the alert shown / ScanFolder of the same folder\n",
              Median(alert) / Median(walk), kFiles);
  std::printf("# medians: alert %.3f s, ScanFolder %.3f s, %d rounds each, interleaved\n", Median(alert),
              Median(walk), kRounds);
  return 0;
}
