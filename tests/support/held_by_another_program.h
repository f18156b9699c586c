// A file held open by another program, a child process, while the object lives, granting the
// sharing given (none by default: every other open fails with a sharing violation).
#pragma once

#include <windows.h>

#include <string>

namespace delmo::testing {

class HeldByAnotherProgram {
 public:
  explicit HeldByAnotherProgram(const std::wstring& path, DWORD share = 0);
  ~HeldByAnotherProgram();
  HeldByAnotherProgram(const HeldByAnotherProgram&) = delete;
  HeldByAnotherProgram& operator=(const HeldByAnotherProgram&) = delete;

  // The child holds the file; otherwise failure() tells why not.
  bool held() const { return child_.hProcess != nullptr; }
  const std::string& failure() const { return failure_; }

 private:
  PROCESS_INFORMATION child_{};
  std::string failure_;
};

}  // namespace delmo::testing
