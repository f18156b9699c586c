/*
 * Heals two kinds of infected file: a program carrying a document, and one with other programs
 * packed into it. The path overloads that heal or restore hold the file through HeldFile::At and
 * pass it to the held overloads, which read and delete through that handle. Outputs are written
 * before the infected file is deleted, so a failed write leaves it in place. Only a restore takes
 * its outputs back on failure, through RestoreOutputs.
 */
#include "engine/heal.h"

#include <windows.h>
#include <shlobj.h>

#include <string_view>
#include <vector>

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
  // With base "C:\WINDOWS" (10 characters), "C:\WINDOWS\TEMP" has a backslash at index 10 and is
  // inside; "C:\WINDOWS2" has '2' there and is not.
  return f == b || (f.size() > b.size() && f.compare(0, b.size(), b) == 0 && f[b.size()] == L'\\');
}

// What one restore writes, removed again when the restore fails (a half-restored set is of no
// use and, on a full disk, only holds the room). What was there before the restore stays.
class RestoreOutputs {
 public:
  RestoreOutputs() = default;
  RestoreOutputs(const RestoreOutputs&) = delete;
  RestoreOutputs& operator=(const RestoreOutputs&) = delete;
  ~RestoreOutputs() {
    if (kept_) return;
    // Files go before the folder, which can only be removed once empty.
    for (auto file = files_.rbegin(); file != files_.rend(); ++file) ForceDeleteFile(*file);
    if (!folder_.empty()) RemoveEmptyFolder(folder_);
  }

  void MakeFolder(const std::wstring& path) {
    if (MakeDirectory(path)) folder_ = path;
  }
  bool Write(const std::wstring& path, std::string_view bytes) {
    // Asked before the write, since afterwards the file exists either way; one that was already
    // there is not listed for removal.
    const bool taken = FileExists(path);
    if (!WriteFileViaTemp(path, bytes)) return false;
    if (!taken) files_.push_back(path);
    return true;
  }
  void Keep() { kept_ = true; }

 private:
  std::vector<std::wstring> files_;
  std::wstring folder_;
  bool kept_ = false;
};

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
  // The dropper is deleted only once the document is seen on disk.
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
  // Without the empty test, a path with no parent folder would equal an unknown Startup folder and
  // be deleted.
  if ((!startup.empty() && UpperPath(folder) == UpperPath(startup)) ||
      IsInFolder(folder, GetSpecialFolder(CSIDL_WINDOWS))) {
    result.ok = file.Delete();
    return result;
  }

  // Unreadable or too large: nothing can be restored, and the file is kept.
  const auto bytes = file.Read(kMaxWholeFileBytes);
  if (!bytes) return result;
  // The pieces are views, so bytes must stay alive and unchanged until the last write.
  const std::vector<std::string_view> pieces = SplitInfectorPieces(*bytes);
  if (pieces.empty()) {
    result.ok = file.Delete();
    return result;
  }

  // Every early return below removes what this restore wrote.
  RestoreOutputs outputs;
  const std::wstring restore_folder = path + L"_FULL_RESTORE";
  outputs.MakeFolder(restore_folder);
  for (const std::string_view piece : pieces) {
    const std::wstring name = restore_folder + L"\\file_restore_qen_(" +
                              std::to_wstring(result.pieces + 1) + L").exe";
    // The count rises only after a write succeeds: if the second piece fails, the result is 1
    // piece and not ok.
    if (!outputs.Write(name, piece)) return result;
    ++result.pieces;
  }
  if (!outputs.Write(path + L"_restore.exe", pieces.back())) return result;
  result.ok = file.Delete();
  // When the delete fails, outputs is destroyed unkept and removes the new files, leaving the
  // infected file as before.
  if (result.ok) outputs.Keep();
  return result;
}

}  // namespace delmo::engine
