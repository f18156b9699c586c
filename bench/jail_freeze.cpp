// How long the quarantine window goes without taking a message while a command runs, on a
// quarantine folder of thousands of entries:
//   jail-freeze-ms: the longest wait of a message sent to the window during "Delete All" over
//     2,000 entries and during "Restore" of a row far down beside 5,000 entries.
// A watcher thread times the window's answers (bench/message_watch.h). On a shared machine a
// single wait now and then stretches for reasons of its own: each command runs three times and
// the round with the shortest longest wait counts (a command that never pumps freezes in every
// round).
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "app/frm_jail.h"
#include "bench/message_watch.h"
#include "engine/core/quarantine_format.h"
#include "engine/file_helpers.h"
#include "engine/quarantine.h"
#include "tests/support/scripted_prompts.h"

namespace {

using delmo::bench::Freeze;
using delmo::bench::Watch;

constexpr int kDeleteAllEntries = 2000;
constexpr int kRestoreEntries = 5000;
constexpr int kRounds = 3;

// The quarantine files of n originals origin\f<i>.exe, written as the engine writes them.
bool WriteEntries(const std::wstring& folder, const std::wstring& origin, int n) {
  const std::string bytes(4096, 'x');
  const auto content = std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  for (int i = 0; i < n; ++i) {
    const std::wstring original = origin + L"\\f" + std::to_wstring(i) + L".exe";
    const auto file =
        delmo::engine::BuildQuarantineFile(std::u16string(original.begin(), original.end()), u"W32/Bench", content);
    if (!file || !delmo::engine::WriteBinaryFile(folder + L"\\e" + std::to_wstring(i) + L".qen",
                                                 std::string_view(reinterpret_cast<const char*>(file->data()),
                                                                  file->size())))
      return false;
  }
  return true;
}

void RemoveFolderFiles(const std::wstring& folder) {
  for (const std::wstring& file : delmo::engine::ListFolderFiles(folder)) DeleteFileW(file.c_str());
}

}  // namespace

int main() {
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  const std::wstring root = std::wstring(temp) + L"delmo-bench-jail-" + std::to_wstring(GetCurrentProcessId());
  const std::wstring origin = root + L"\\origin";
  CreateDirectoryW(root.c_str(), nullptr);
  CreateDirectoryW(origin.c_str(), nullptr);
  delmo::engine::gQuarantineDir = root + L"\\Quarantine";
  delmo::engine::CreateQuarantineFolder();
  delmo::testing::ScriptedPrompts boxes;  // every box answered at once, as a user's OK
  auto& jail = delmo::forms::Instance<delmo::app::frmJail>();

  bool sound = true;
  std::vector<Freeze> deleteAll, restore;
  for (int round = 0; round < kRounds; ++round) {
    sound = sound && WriteEntries(delmo::engine::gQuarantineDir, origin, kDeleteAllEntries);
    if (round == 0)
      jail.Show();
    else
      jail.LoadQuarantineList(delmo::engine::gQuarantineDir);
    sound = sound && jail.LvJail.count() == kDeleteAllEntries;
    deleteAll.push_back(Watch(jail.hwnd, [&] { jail.Command1_Click(); }));
    sound = sound && jail.LvJail.count() == 0;
  }

  sound = sound && WriteEntries(delmo::engine::gQuarantineDir, origin, kRestoreEntries);
  jail.LoadQuarantineList(delmo::engine::gQuarantineDir);
  for (int round = 0; round < kRounds; ++round) {
    const long rows = jail.LvJail.count();
    sound = sound && rows == kRestoreEntries - round;
    jail.LvJail.ItemSelected(static_cast<int32_t>(rows - 1), true);  // the last row
    const std::wstring restored = jail.LvJail.SubItemText(static_cast<int32_t>(rows - 1), 1);
    restore.push_back(Watch(jail.hwnd, [&] { jail.Command4_Click(); }));
    sound = sound && jail.LvJail.count() == rows - 1 && delmo::engine::FileExists(restored);
    DeleteFileW(restored.c_str());
  }
  const Freeze bestDeleteAll = *std::min_element(deleteAll.begin(), deleteAll.end());
  const Freeze bestRestore = *std::min_element(restore.begin(), restore.end());

  jail.Unload();
  RemoveFolderFiles(delmo::engine::gQuarantineDir);
  RemoveFolderFiles(origin);
  RemoveDirectoryW(delmo::engine::gQuarantineDir.c_str());
  RemoveDirectoryW(origin.c_str());
  RemoveDirectoryW(root.c_str());
  if (!sound) {
    std::printf("jail-freeze-ms: failed  # the commands did not leave the rows and files expected\n");
    return 1;
  }
  std::printf("jail-freeze-ms: %.0f  # longest time the quarantine window took no message: Delete All over %d entries, Restore beside %d (goal under 100)\n",
              std::max(bestDeleteAll.longestMs, bestRestore.longestMs), kDeleteAllEntries, kRestoreEntries);
  std::printf("# best of %d: Delete All longest %.0f ms of %.0f ms; Restore (last row selected) longest %.0f ms of %.0f ms; "
              "longest per round: Delete All",
              kRounds, bestDeleteAll.longestMs, bestDeleteAll.totalMs, bestRestore.longestMs, bestRestore.totalMs);
  for (const Freeze& f : deleteAll) std::printf(" %.0f", f.longestMs);
  std::printf(", Restore");
  for (const Freeze& f : restore) std::printf(" %.0f", f.longestMs);
  std::printf("\n");
  return 0;
}
