#include "engine/heal.h"

#include <windows.h>
#include <shlobj.h>

#include <string_view>
#include <vector>

#include "engine/core/file_code.h"
#include "engine/core/heal_split.h"
#include "engine/file.h"
#include "engine/file_helpers.h"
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

// What one restore writes, removed again when the restore fails (a half-restored set is of no
// use and, on a full disk, only holds the room). What was there before the restore stays.
class RestoreOutputs {
 public:
  RestoreOutputs() = default;
  RestoreOutputs(const RestoreOutputs&) = delete;
  RestoreOutputs& operator=(const RestoreOutputs&) = delete;
  ~RestoreOutputs() {
    if (kept_) return;
    for (auto file = files_.rbegin(); file != files_.rend(); ++file) ForceDeleteFile(*file);
    if (!folder_.empty()) RemoveEmptyFolder(folder_);
  }

  void MakeFolder(const std::wstring& path) {
    if (MakeDirectory(path)) folder_ = path;
  }
  bool Write(const std::wstring& path, std::string_view bytes) {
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

std::wstring HealDocument(const std::wstring& dropper, const std::wstring& output) {
  const std::string bytes = ReadFileText(dropper, false);
  const auto document = DropperDocument(bytes);
  if (!document || !WriteFileViaTemp(output, *document)) return L"Fail !";
  if (FileExists(output) && ForceDeleteFile(dropper)) return L"Success !";
  return L"Fail !";
}

RestoreResult RestoreFromFileInfector(const std::wstring& path) {
  RestoreResult result;
  const std::wstring folder = GetParentFolder(path).value_or(L"");
  const std::wstring startup = GetSpecialFolder(CSIDL_STARTUP);
  if ((!startup.empty() && UpperPath(folder) == UpperPath(startup)) ||
      IsInFolder(folder, GetSpecialFolder(CSIDL_WINDOWS))) {
    result.ok = ForceDeleteFile(path);
    return result;
  }

  // Unreadable or too large: nothing can be restored, and the file is kept.
  std::int64_t size = -1;
  if (FileHandle file = VbOpenFile(path, 1, 4)) size = VbFileLen(file.get());
  if (size < 0 || static_cast<std::uint64_t>(size) > kMaxWholeFileBytes) return result;
  const auto bytes = ReadBinaryFile(path);
  if (!bytes) return result;
  const std::vector<std::string_view> pieces = SplitInfectorPieces(*bytes);
  if (pieces.empty()) {
    result.ok = ForceDeleteFile(path);
    return result;
  }

  // Every early return below removes what this restore wrote.
  RestoreOutputs outputs;
  const std::wstring restore_folder = path + L"_FULL_RESTORE";
  outputs.MakeFolder(restore_folder);
  for (const std::string_view piece : pieces) {
    const std::wstring name = restore_folder + L"\\file_restore_qen_(" +
                              std::to_wstring(result.pieces + 1) + L").exe";
    if (!outputs.Write(name, piece)) return result;
    ++result.pieces;
  }
  if (!outputs.Write(path + L"_restore.exe", pieces.back())) return result;
  result.ok = ForceDeleteFile(path);
  if (result.ok) outputs.Keep();
  return result;
}

}  // namespace delmo::engine
