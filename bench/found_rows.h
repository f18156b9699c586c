#pragma once

// Result rows as a scan leaves them over files it found, for the FIX benchmarks.

#include <string>

#include "controls/listview/uc_hyper_list_ng.h"
#include "tests/engine/detection_files.h"
#include "tests/support/temp_dir.h"

namespace delmo::bench {

// A worm script that a heuristic finds and FIX moves into quarantine.
inline constexpr char kWormScript[] =
    "Set x = WScript.CreateObject(\"WScript.Shell\")\r\nx.Run \"cmd /c copy %0 *.vbs\"\r\n";
inline constexpr int kFilesPerFolder = 20;

// Rows rows of this icon and name after the list's own, each over a file of its own in dir.
// The files lie kFilesPerFolder to a folder, as a worm's copies or infected programs do: under
// Wine every look for a name that is not there (a removed file checked gone, a new name) reads
// the whole folder, so one folder of all of them would add that growth of Wine's to FIX's own.
inline void AddFoundRows(controls::ucHyperListNG& list, const testing::TempDir& dir, int rows, long icon,
                         const wchar_t* name, const char* bytes) {
  for (int32_t i = 0; i < rows; ++i) {
    const std::wstring folder = dir / (L"folder" + std::to_wstring(i / kFilesPerFolder));
    if (i % kFilesPerFolder == 0) CreateDirectoryW(folder.c_str(), nullptr);
    const std::wstring path = folder + L"\\found" + std::to_wstring(i) + (icon == 2 ? L".com" : L".vbs");
    testing::WriteFileBytes(path, bytes);
    const auto row = static_cast<int32_t>(list.count());
    list.ItemAdd(row, engine::testing::ScannedKey(path), name, icon, icon);  // as the scan keeps it
    list.SubItemsAdd(row, 1, path);
    list.SubItemsAdd(row, 2, L"1 B");
    list.SubItemsAdd(row, 3, L"Not-Deleted");
    list.Checked(row, true);
  }
}

}  // namespace delmo::bench
