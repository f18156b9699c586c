// Result rows (text, path, size, status, icon) appended into a visible ListMode 2 list, as a
// scan adds them while it yields, against the naive way that sends LVM_SETITEMCOUNT after
// every row and every sub item. The naive run is timed on fewer rows and scaled per row: at
// ~8 ms a call under Wine, 10,000 naive rows would take minutes.
#include <windows.h>
#include <commctrl.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "controls/listview/uc_hyper_list_ng.h"
#include "forms/property_bag.h"
#include "forms/yield.h"

using delmo::controls::ucHyperListNG;

namespace {

constexpr int kRows = 10000;
constexpr int kNaiveRows = 150;

struct VisibleList {
  VisibleList() {
    host = CreateWindowExW(0, L"STATIC", L"bench", WS_POPUP | WS_VISIBLE, 0, 0, 700, 400, nullptr,
                           nullptr, GetModuleHandleW(nullptr), nullptr);
    list.Create(host, 0, 0, 680, 380);
    list.ReadProperties(delmo::forms::PropertyBag{});
    list.ListMode(2);
    list.CheckBoxes(true);
    list.InitImlSmall();
    for (const wchar_t* c : {L"Name", L"Path", L"Size", L"Status"}) list.ColumnAdd(list.ColumnCount(), c, 150);
  }
  HWND host{};
  ucHyperListNG list;
};

// One result row as the scanners write it; after() runs after the row and each sub item.
template <class After>
void AddResultRow(ucHyperListNG& list, int i, After&& after) {
  const auto row = static_cast<int32_t>(list.count());
  list.ItemAdd(row, L"", L"Trojan.Generic." + std::to_wstring(i), 2 + i % 5, 0);
  after();
  list.SubItemsAdd(row, 1, L"C:\\Users\\user\\Downloads\\folder " + std::to_wstring(i) + L"\\setup.exe");
  after();
  list.SubItemsAdd(row, 2, std::to_wstring(1000 + i * 7) + L" B");
  after();
  list.SubItemsAdd(row, 3, L"Infected");
  after();
}

void Drain() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
}

double SecondsPerRowOurs() {
  VisibleList v;
  Drain();
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kRows; ++i) AddResultRow(v.list, i, [] { delmo::forms::YieldPoint(); });
  Drain();
  const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (SendMessageW(v.list.ListHwnd(), LVM_GETITEMCOUNT, 0, 0) != kRows) std::fprintf(stderr, "count not mirrored\n");
  return s / kRows;
}

double SecondsPerRowNaive() {
  VisibleList v;
  // Start with a scroll bar, as a list does once a scan has found a screenful.
  for (int i = 0; i < 40; ++i) AddResultRow(v.list, i, [] {});
  Drain();
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kNaiveRows; ++i)
    AddResultRow(v.list, i, [&] {
      SendMessageW(v.list.ListHwnd(), LVM_SETITEMCOUNT, static_cast<WPARAM>(v.list.count()), LVSICF_NOINVALIDATEALL);
      delmo::forms::YieldPoint();
    });
  Drain();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / kNaiveRows;
}

}  // namespace

int main() {
  const double ours = SecondsPerRowOurs();
  const double naive = SecondsPerRowNaive();
  std::printf("list-append-vs-naive: %.1f  # %d result rows into a visible list, %.3f ms a row; naive "
              "LVM_SETITEMCOUNT per row and sub item %.3f ms a row\n",
              naive / ours, kRows, ours * 1000, naive * 1000);
  return 0;
}
