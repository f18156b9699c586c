/*
 * Writes registry findings into the result list and keeps the counter label in step with the
 * engine's running total.
 */
#include "system/reg_rows.h"

#include "engine/scan_state.h"
#include "engine/scan_surface.h"

namespace delmo::sys {

long AddRegRow(const std::wstring& name, long icon, const std::wstring& path,
               const std::wstring& size, const std::wstring& status, const RegRowTarget& target) {
  auto& list = engine::Surface().lvReg();
  // The count before the insert is the new row's index: with 3 rows present the new one goes in at
  // 3, and the subitems are then set on it there.
  const long row = list.count();
  list.ItemAdd(row, EncodeRegRowTarget(target), name, icon, 0);
  list.SubItemsAdd(row, 1, path);
  list.SubItemsAdd(row, 2, size);
  list.SubItemsAdd(row, 3, status);
  return row;
}

void MarkRegRowFixed(long row, long icon) {
  auto& list = engine::Surface().lvReg();
  list.SetSubItemText(row, 3, L"Fixed");
  list.SetItemIcon(row, icon);
}

void ShowRegistryFound(std::int32_t found) {
  engine::Surface().lblReg().SetCaption(L"Registry Found : " + std::to_wstring(found) + L" file(s)");
}

void CountRegistryFinding() {
  ++engine::gRegistryFound;
  ShowRegistryFound(engine::gRegistryFound);
}

}  // namespace delmo::sys
