/*
 * Hands out unused names from a set held in memory, filled by one listing of the folder. FirstFree
 * only looks: until Take records the name, it returns the same one again. Take and Free keep the
 * set in step with the caller's own writes and removals.
 */
#include "engine/quarantine_names.h"

#include <windows.h>

#include <algorithm>
#include <utility>

#include "engine/core/quarantine_format.h"
#include "engine/name_fold.h"
#include "forms/yield.h"

namespace delmo::engine {

QuarantineFolderNames::QuarantineFolderNames(std::wstring folder, std::wstring extension)
    : folder_(std::move(folder)), extension_(std::move(extension)) {
  // Only a name as long as a candidate's can fold onto one.
  const std::size_t length = 1 + extension_.size();
  WIN32_FIND_DATAW found;
  const HANDLE find = FindFirstFileW((folder_ + L"\\*").c_str(), &found);
  if (find == INVALID_HANDLE_VALUE) return;
  do {
    forms::YieldPoint();
    // With ".qen" the length is 5; an entry without a short name gives an empty string here, which
    // never matches.
    for (const wchar_t* name : {found.cFileName, found.cAlternateFileName})
      if (std::wstring_view(name).size() == length) taken_.insert(FileSystemFold(name));
  } while (FindNextFileW(find, &found));
  FindClose(find);
}

bool QuarantineFolderNames::Taken(std::wstring_view name) const {
  return name[0] < free_from_ || taken_.contains(FileSystemFold(std::wstring(name) + extension_));
}

std::wstring QuarantineFolderNames::FirstFree() {
  const auto name = FirstFreeQuarantineName([&](std::u16string_view candidate) {
    return Taken({reinterpret_cast<const wchar_t*>(candidate.data()), candidate.size()});
  });
  if (!name) return {};
  // Stays on the name found, not past it, since nobody has taken it yet.
  free_from_ = static_cast<wchar_t>((*name)[0]);
  return {reinterpret_cast<const wchar_t*>(name->data()), name->size()};
}

void QuarantineFolderNames::Take(const std::wstring& name) { taken_.insert(FileSystemFold(name + extension_)); }

void QuarantineFolderNames::Free(const std::wstring& name) {
  // Freeing U+0102 with the mark at U+0105 moves it back to U+0102; otherwise Taken would go on
  // refusing that name.
  if (taken_.erase(FileSystemFold(name + extension_)) > 0) free_from_ = std::min(free_from_, name[0]);
}

}  // namespace delmo::engine
