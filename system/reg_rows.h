#pragma once

// Rows of the registry result list (lvReg) and the "Registry Found" counter, as the start-up
// and rule scans write them.

#include <cstdint>
#include <string>

#include "system/core/reg_row_target.h"

namespace delmo::sys {

// A finding's row: Registry Name, Registry Path, Registry Size, Reg Status, with what FIX acts
// on kept as the row's key; returns its index.
long AddRegRow(const std::wstring& name, long icon, const std::wstring& path,
               const std::wstring& size, const std::wstring& status, const RegRowTarget& target);
// A repair that worked: "Fixed" and the repaired icon.
void MarkRegRowFixed(long row, long icon);
// lblReg = "Registry Found : n file(s)".
void ShowRegistryFound(std::int32_t found);
// gRegistryFound + 1, shown at once.
void CountRegistryFinding();

}  // namespace delmo::sys
