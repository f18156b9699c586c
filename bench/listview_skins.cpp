// Paging through 100,000 rows, one LVM_SCROLL of a page and a full paint at a time: a list
// with the GLOSS header, scroll bars and check boxes and custom draw on, against the same
// list with no skin and no custom draw. Rounds of the two sides alternate.
#include <windows.h>
#include <commctrl.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "controls/listview/uc_hyper_list_ng.h"
#include "forms/property_bag.h"

using delmo::controls::ucHyperListNG;

namespace {

constexpr int kRows = 100000;
constexpr int kPages = 200;
constexpr int kRounds = 10;

std::unique_ptr<ucHyperListNG> MakeList(HWND host, int x, bool skinned) {
  auto list = std::make_unique<ucHyperListNG>();
  list->Create(host, x, 0, 440, 380);
  list->ReadProperties(delmo::forms::PropertyBag{});
  list->ListMode(2);
  for (const wchar_t* c : {L"Name", L"Path", L"Size", L"Status"}) list->ColumnAdd(list->ColumnCount(), c, 150);
  for (int i = 0; i < kRows; ++i) {
    list->ItemAdd(i, L"", L"Trojan.Generic." + std::to_wstring(i), 2, 0);
    list->SubItemsAdd(i, 1, L"C:\\Users\\user\\Downloads\\setup" + std::to_wstring(i) + L".exe");
    list->SubItemsAdd(i, 2, std::to_wstring(1000 + i) + L" B");
    list->SubItemsAdd(i, 3, L"Infected");
  }
  list->FlushItemCount();
  if (skinned) {
    list->SkinCheckBox(4, false);
    list->SkinHeaders(4, 0x753F17, 0x94511F, 0xC46A28, false);
    list->SkinScrollBars(4, false);
    list->CustomDraw(true);
  } else {
    list->CheckBoxes(false);
    list->CustomDraw(false);
  }
  return list;
}

// Pages forward (back to the top when the end is near); returns the seconds it took.
double Page(ucHyperListNG& list, int pages) {
  const int page = list.VisibleItemCount();
  RECT row{};
  list.GetCellRect(0, row, 0);
  const int pixels = page * (row.bottom - row.top);
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < pages; ++i) {
    if (list.ItemTopIndex() + 2 * page >= kRows) SendMessageW(list.ListHwnd(), LVM_ENSUREVISIBLE, 0, FALSE);
    SendMessageW(list.ListHwnd(), LVM_SCROLL, 0, pixels);
    RedrawWindow(list.ListHwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_FRAME);
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main() {
  HWND host = CreateWindowExW(0, L"STATIC", L"bench", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 900, 400,
                              nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  auto skinned = MakeList(host, 0, true);
  auto plain = MakeList(host, 450, false);
  double skinnedSeconds = 0, plainSeconds = 0;
  for (int round = 0; round < kRounds; ++round) {
    skinnedSeconds += Page(*skinned, kPages / kRounds);
    plainSeconds += Page(*plain, kPages / kRounds);
  }
  std::printf("skinned-scroll-vs-plain: %.2f  # %d pages of %d rows, GLOSS skin + custom draw + check boxes "
              "(%.3f s) vs no skin, no custom draw (%.3f s), rounds interleaved\n",
              skinnedSeconds / plainSeconds, kPages, kRows, skinnedSeconds, plainSeconds);
  return 0;
}
