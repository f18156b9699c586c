/*
 * Maps a predefined key to a scratch key for this process while the object lives; ok() turns true
 * only if both the creation and the mapping succeeded.
 */
#include "tests/support/registry_redirect.h"

#include <shlwapi.h>

#include <atomic>

namespace delmo::testing {

void DeleteKeyTree(HKEY root, const wchar_t* path) { SHDeleteKeyW(root, path); }

RegistryRedirect::RegistryRedirect(HKEY predefined) : predefined_(predefined) {
  static std::atomic<unsigned> serial{0};
  scratch_path_ = L"Software\\DELMO Tests\\" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                  std::to_wstring(serial++);
  // Process IDs come round again, so an ended run may have left a key of this name.
  DeleteKeyTree(HKEY_CURRENT_USER, scratch_path_.c_str());
  if (RegCreateKeyExW(HKEY_CURRENT_USER, scratch_path_.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                      &scratch_, nullptr) != ERROR_SUCCESS)
    return;
  ok_ = RegOverridePredefKey(predefined_, scratch_) == ERROR_SUCCESS;
}

RegistryRedirect::~RegistryRedirect() {
  // The mapping goes first, so that the deletion below reaches the real HKEY_CURRENT_USER even if
  // that was the redirected key.
  if (ok_) RegOverridePredefKey(predefined_, nullptr);
  if (scratch_) RegCloseKey(scratch_);
  DeleteKeyTree(HKEY_CURRENT_USER, scratch_path_.c_str());
}

}  // namespace delmo::testing
