#pragma once
// The names a quarantine folder holds, read once and folded as the file system folds them, so
// that finding the first free name costs no call per name already taken.

#include <string>
#include <unordered_set>

namespace delmo::engine {

class QuarantineFolderNames {
 public:
  // Lists the folder (files and folders alike, by long and short name), yielding as it goes. A
  // folder that cannot be listed holds no names: the write into it fails on its own.
  QuarantineFolderNames(std::wstring folder, std::wstring extension);

  const std::wstring& folder() const { return folder_; }
  // The first name (without extension) from U+0100 upward that no entry takes; "" when none
  // is left.
  std::wstring FirstFree();
  // A name written (or found taken) since the folder was read.
  void Take(const std::wstring& name);
  // A name this process wrote and removed again.
  void Free(const std::wstring& name);

 private:
  bool Taken(std::wstring_view name) const;

  std::wstring folder_, extension_;
  std::unordered_set<std::wstring> taken_;  // folded, with extension
  wchar_t free_from_ = 0;                   // every name below it is taken
};

}  // namespace delmo::engine
