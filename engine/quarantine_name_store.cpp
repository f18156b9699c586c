#include "engine/quarantine_name_store.h"

#include <windows.h>

#include <cstdint>
#include <map>
#include <optional>
#include <utility>

#include "engine/file.h"
#include "engine/file_call_path.h"
#include "engine/quarantine.h"

namespace delmo::engine {

namespace {

// What is known of a folder's names.
struct KeptNames {
  QuarantineFolderNames names;
  std::optional<std::uint64_t> stamp;  // the folder's last write time that vouches for them
  bool unvouched = false;              // a FIX run went on with them after the folder changed
};

int gKeepers = 0;
std::map<std::wstring, KeptNames> gKept;  // by folder: in practice only the program's own

std::uint64_t Ticks(const FILETIME& time) {
  return (static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

std::optional<std::uint64_t> LastWriteOf(const std::wstring& folder) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExW(FileCallPath(folder).c_str(), GetFileExInfoStandard, &data)) return std::nullopt;
  return Ticks(data.ftLastWriteTime);
}

// Sets the folder's last write time one unit before the one its last change gave it; the time
// read back, or nothing when the file system did not keep it exactly (FAT keeps 2 s steps).
std::optional<std::uint64_t> StampFolder(const std::wstring& folder) {
  FileHandle handle(CreateFileW(FileCallPath(folder).c_str(), FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  FILETIME changed;
  if (!handle || !GetFileTime(handle.get(), nullptr, nullptr, &changed) || Ticks(changed) == 0) return std::nullopt;
  const std::uint64_t stamp = Ticks(changed) - 1;
  const FILETIME time{static_cast<DWORD>(stamp), static_cast<DWORD>(stamp >> 32)};
  if (!SetFileTime(handle.get(), nullptr, nullptr, &time)) return std::nullopt;
  handle.Close();
  const auto kept = LastWriteOf(folder);
  return kept == stamp ? kept : std::nullopt;
}

bool StillHold(KeptNames& kept) {
  if (kept.stamp && LastWriteOf(kept.names.folder()) == kept.stamp) return true;
  if (gKeepers == 0) return false;
  // A FIX run reads the folder once: a name taken meanwhile is found when the write refuses
  // it, a name freed meanwhile stays unused until the run ends and the folder is read again.
  kept.unvouched = true;
  kept.stamp.reset();
  return true;
}

}  // namespace

KeepQuarantineNames::KeepQuarantineNames() { ++gKeepers; }

KeepQuarantineNames::~KeepQuarantineNames() {
  if (--gKeepers == 0) std::erase_if(gKept, [](const auto& entry) { return entry.second.unvouched; });
}

QuarantineFolderNames& QuarantineNamesOf(const std::wstring& folder) {
  const auto found = gKept.find(folder);
  if (found != gKept.end() && StillHold(found->second)) return found->second.names;
  QuarantineFolderNames read(folder, gQuarantineExt);  // yields: stored only once complete
  return gKept.insert_or_assign(folder, KeptNames{std::move(read)}).first->second.names;
}

void QuarantineFolderChangedByUs(const std::wstring& folder) {
  const auto found = gKept.find(folder);
  if (found != gKept.end() && !found->second.unvouched) found->second.stamp = StampFolder(folder);
}

}  // namespace delmo::engine
