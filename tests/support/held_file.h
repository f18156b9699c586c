// A file held open without sharing by another program, a child process, while the object
// lives: every other open fails with a sharing violation.
#pragma once

#include <windows.h>

#include <string>

namespace delmo::testing {

class HeldFile {
 public:
  explicit HeldFile(const std::wstring& path);
  ~HeldFile();
  HeldFile(const HeldFile&) = delete;
  HeldFile& operator=(const HeldFile&) = delete;

  // The child holds the file; otherwise failure() tells why not.
  bool held() const { return child_.hProcess != nullptr; }
  const std::string& failure() const { return failure_; }

 private:
  PROCESS_INFORMATION child_{};
  std::string failure_;
};

}  // namespace delmo::testing
