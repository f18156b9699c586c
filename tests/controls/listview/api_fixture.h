// Shared set-up of the control's window tests: a visible host window, a control over it
// with its list created from an empty property bag, and a recorder of eHErrCond.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "controls/listview/uc_hyper_list_ng.h"
#include "forms/property_bag.h"
#include "tests/support/pump.h"

namespace delmo::controls::testing {

using ErrorLog = std::vector<std::pair<std::wstring, int32_t>>;

// One visible host window for the whole run: destroying a top-level window under Xvfb
// costs about two seconds.
inline HWND HostWindow() {
  static HWND host = CreateWindowExW(0, L"STATIC", L"list host", WS_POPUP | WS_VISIBLE, 20, 20,
                                     640, 420, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  return host;
}

// A control with its list window, in ListMode 2 with the result list's four columns.
struct ListOnWindow {
  explicit ListOnWindow(bool withColumns = true) {
    list->eHErrCond = [this](const std::wstring& r, int32_t e) { errors.emplace_back(r, e); };
    list->Create(HostWindow(), 0, 0, 600, 380);
    list->ReadProperties(forms::PropertyBag{});
    list->ListMode(2);
    if (withColumns)
      for (const wchar_t* name : {L"Name", L"Path", L"Size", L"Status"}) list->ColumnAdd(list->ColumnCount(), name, 120);
  }
  // Rows "r<i>" with cells "r<i>.<c>".
  void AddRows(int n) {
    for (int i = 0; i < n; ++i) {
      const int row = static_cast<int>(list->count());
      const std::wstring r = L"r" + std::to_wstring(row);
      list->ItemAdd(row, L"", r, row % 15, 0);
      for (int c = 1; c < list->ColumnCount(); ++c) list->SubItemsAdd(row, c, r + L"." + std::to_wstring(c));
    }
  }
  LRESULT WindowCount() const { return SendMessageW(list->ListHwnd(), LVM_GETITEMCOUNT, 0, 0); }
  // The text the list window shows at a position (asked through its display requests).
  std::wstring Shown(int position, int column = 0) const {
    wchar_t buffer[512]{};
    LVITEMW item{};
    item.iSubItem = column;
    item.pszText = buffer;
    item.cchTextMax = 512;
    SendMessageW(list->ListHwnd(), LVM_GETITEMTEXTW, static_cast<WPARAM>(position), reinterpret_cast<LPARAM>(&item));
    return buffer;
  }

  std::unique_ptr<ucHyperListNG> list = std::make_unique<ucHyperListNG>();
  ErrorLog errors;
};

}  // namespace delmo::controls::testing
