#pragma once

#include <optional>
#include <string>

namespace delmo::testing {

// Root ("E:\") of the removable drive that the test runner maps for tests declared with
// REMOVABLE_DRIVE; nothing when this test has none or Windows does not see it as removable.
std::optional<std::wstring> RemovableDriveRoot();

// True when the runner gave this test a throwaway copy of the prefix, so it may change
// machine state (services, HKLM, the Windows folder).
bool InPrivatePrefix();

}  // namespace delmo::testing
