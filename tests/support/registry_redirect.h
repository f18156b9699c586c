#pragma once

#include <windows.h>

#include <string>

namespace delmo::testing {

// Deletes a key with everything under it (RegDeleteTreeW came only with Vista).
void DeleteKeyTree(HKEY root, const wchar_t* path);

// Redirects a predefined key (HKEY_LOCAL_MACHINE, HKEY_CLASSES_ROOT, ...) of this process to
// a fresh, empty key under HKCU\Software\DELMO Tests, until the object goes; the scratch key
// is deleted then. Code under test opens the predefined key as usual and lands in the scratch.
class RegistryRedirect {
 public:
  explicit RegistryRedirect(HKEY predefined);
  ~RegistryRedirect();
  RegistryRedirect(const RegistryRedirect&) = delete;
  RegistryRedirect& operator=(const RegistryRedirect&) = delete;

  bool ok() const { return ok_; }
  // Path of the scratch key below HKEY_CURRENT_USER.
  const std::wstring& scratch_path() const { return scratch_path_; }

 private:
  HKEY predefined_;
  HKEY scratch_{};
  std::wstring scratch_path_;
  bool ok_ = false;
};

}  // namespace delmo::testing
