#pragma once

#include <string>

namespace delmo::testing {

// A fresh folder under the prefix's temporary folder (on its C: drive), removed with
// everything in it when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::wstring& path() const { return path_; }
  // path() + "\" + name.
  std::wstring operator/(const std::wstring& name) const;

 private:
  std::wstring path_;
};

// Writes bytes to a file, replacing it; returns false when it cannot.
bool WriteFileBytes(const std::wstring& path, const std::string& bytes);
// Reads a whole file; empty when it cannot be read.
std::string ReadFileBytes(const std::wstring& path);
// The "\\?\" form of a full path, which Win32 reads exactly as written: tests make and check
// deep folders and names that the plain form would change (a trailing dot or space, "con").
std::wstring Verbatim(const std::wstring& path);
// Removes a folder tree (attributes cleared first); true when it is gone.
bool RemoveTree(const std::wstring& path);

}  // namespace delmo::testing
