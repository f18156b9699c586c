#include "engine/heal.h"

#include <windows.h>
#include <shlobj.h>

#include "engine/core/file_code.h"
#include "engine/core/heal_split.h"
#include "engine/file.h"
#include "engine/file_helpers.h"
#include "engine/held_file.h"
#include "engine/scan_context.h"

namespace delmo::engine {
namespace {

// The folder itself or anything below it (a sibling such as "C:\windows2" is outside).
bool IsInFolder(const std::wstring& folder, const std::wstring& base) {
  if (base.empty()) return false;
  const std::wstring f = UpperPath(folder);
  std::wstring b = UpperPath(base);
  if (b.back() == L'\\') b.pop_back();
  return f == b || (f.size() > b.size() && f.compare(0, b.size(), b) == 0 && f[b.size()] == L'\\');
}

}  // namespace

bool IsInfectedDocument(const std::wstring& path) {
  return IsInfectedDocumentBytes(ReadFileText(path, false));
}

bool IsInfectedDocument(const HeldFile& file) {
  return IsInfectedDocumentBytes(file.Read(kMaxWholeFileBytes).value_or(std::string()));
}

std::wstring HealDocument(const std::wstring& dropper, const std::wstring& output) {
  HeldFile file = HeldFile::At(dropper);
  return file ? HealDocument(file, output) : L"Fail !";
}

std::wstring HealDocument(HeldFile& dropper, const std::wstring& output) {
  const std::string bytes = dropper.Read(kMaxWholeFileBytes).value_or(std::string());
  const auto document = DropperDocument(bytes);
  if (!document || !WriteFileViaTemp(output, *document)) return L"Fail !";
  if (FileExists(output) && dropper.Delete()) return L"Success !";
  return L"Fail !";
}

RestoreResult RestoreFromFileInfector(const std::wstring& path) {
  HeldFile file = HeldFile::At(path);
  return file ? RestoreFromFileInfector(file) : RestoreResult{};
}

RestoreResult RestoreFromFileInfector(HeldFile& file) {
  RestoreResult result;
  const std::wstring& path = file.path();
  const std::wstring folder = GetParentFolder(path).value_or(L"");
  const std::wstring startup = GetSpecialFolder(CSIDL_STARTUP);
  if ((!startup.empty() && UpperPath(folder) == UpperPath(startup)) ||
      IsInFolder(folder, GetSpecialFolder(CSIDL_WINDOWS))) {
    result.ok = file.Delete();
    return result;
  }

  // Unreadable or too large: nothing can be restored, and the file is kept.
  const auto bytes = file.Read(kMaxWholeFileBytes);
  if (!bytes) return result;
  const std::vector<std::string_view> pieces = SplitInfectorPieces(*bytes);
  if (pieces.empty()) {
    result.ok = file.Delete();
    return result;
  }

  const std::wstring restore_folder = path + L"_FULL_RESTORE";
  MakeDirectory(restore_folder);
  for (const std::string_view piece : pieces) {
    const std::wstring name = restore_folder + L"\\file_restore_qen_(" +
                              std::to_wstring(result.pieces + 1) + L").exe";
    if (!WriteFileViaTemp(name, piece)) return result;
    ++result.pieces;
  }
  if (!WriteFileViaTemp(path + L"_restore.exe", pieces.back())) return result;
  result.ok = file.Delete();
  return result;
}

}  // namespace delmo::engine
