#pragma once

// The fixer behind "FIX Selected" and "FIX All" of the main window (and of the alert window):
// each checked row is healed, restored, quarantined, deleted, unhidden or repaired by its icon
// and name, and the outcome written back to the row.

#include <windows.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "controls/listview/uc_hyper_list_ng.h"

namespace delmo::app {

enum class FixMode {
  Main,   // status and progress lines written; registry and hidden-item rows repaired
  Alert,  // the alert window's list: file rows only
};

// What the fixer writes outside the list.
struct FixerView {
  HWND owner = nullptr;                              // of the two report boxes
  std::function<void(const std::wstring&)> status;   // lblStatus, repainted
  std::function<void(const std::wstring&)> progress; // lblFile
};

struct FixCounts {
  bool ran = false;  // false when another scan or fix was running
  int fixed = 0;
  int failed = 0;
  // The rows the run went over with their box ticked, in rising order: a row added meanwhile
  // (its yields and boxes let a scan report one) is not among them.
  std::vector<long> covered;
};

// Runs only while nothing else runs; shows "Fixed      : n object(s)" and
// "Fail Fixed : n object(s)". Rows already done count neither way.
FixCounts FixCheckedItems(controls::ucHyperListNG& list, FixMode mode, const FixerView& view);

// One registry or hidden-item row; true when its repair really happened. A registry row is
// repaired at the root, key and value its scan kept in the row's key. A failure leaves the row
// as it was.
bool FixRegistryItem(controls::ucHyperListNG& list, const std::wstring& name,
                     const std::wstring& path_cell, long index);

// A 32-bit value written as decimal (optional "-") or "&H" hex; nothing for anything else.
std::optional<std::int32_t> ParseRegDword(std::wstring_view text);
// A "Virus Startup" row's program, as its scan found it (kept in the row's key), quotes
// removed; "" for other rows.
std::wstring StartupRowProgram(const std::wstring& name, std::wstring_view key);

}  // namespace delmo::app
