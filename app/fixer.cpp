#include "app/fixer.h"

#include <array>
#include <cwctype>
#include <unordered_map>

#include "app/activity.h"
#include "engine/file_call_path.h"
#include "engine/core/file_identity.h"
#include "engine/file_helpers.h"
#include "engine/held_file.h"
#include "engine/heal.h"
#include "engine/name_fold.h"
#include "engine/quarantine.h"
#include "engine/scan_surface.h"
#include "forms/prompts.h"
#include "system/core/reg_row_target.h"
#include "system/process_scan.h"
#include "system/registry.h"
#include "system/startup_scan.h"

namespace delmo::app {

namespace {

constexpr wchar_t kDeleteFailed[] = L"!Can't Deleted!";
constexpr wchar_t kHealFailed[] = L"Heal : Fail !";
constexpr wchar_t kQuarantineFailed[] = L"Quarantine : Fail !";
constexpr wchar_t kChangedSinceScan[] = L"!Changed Since Scan!";

// Statuses of rows that the scan or an earlier FIX already dealt with.
constexpr std::array<std::wstring_view, 10> kDoneTexts{
    L"Fixed",         L"DWORD Fixed",    L"String Fixed",    L"String Deleted", L"Normalized",
    L"Normalize",     L"DWORD Fixed !",  L"STRING Fixed !", L"STRING Deleted !", L"Normalized !"};

bool IsDone(long icon, const std::wstring& status) {
  if (icon == 7 || icon == 9 || icon == 11) return true;
  for (auto t : kDoneTexts)
    if (status == t) return true;
  return false;
}

std::wstring Upper(std::wstring_view s) {
  std::wstring u(s);
  for (auto& c : u) c = static_cast<wchar_t>(std::towupper(c));
  return u;
}

// What FIX does to a file row's file.
enum class FileAct { HealDocument, RestoreInfector, Quarantine, Delete, Nothing };

FileAct ActOn(const std::wstring& name, long icon, bool infectedDocument) {
  if (infectedDocument) return FileAct::HealDocument;
  if (name == L"W32/Srig4|4[exe]") return FileAct::RestoreInfector;
  if (icon >= 3 && icon <= 6) return FileAct::Quarantine;
  if (icon == 2) return FileAct::Delete;
  return FileAct::Nothing;  // icons 0 and 1
}

// The failure an act tells.
std::wstring FailureOf(FileAct act, const std::wstring& status) {
  switch (act) {
    case FileAct::HealDocument:
    case FileAct::RestoreInfector: return kHealFailed;
    case FileAct::Quarantine: return kQuarantineFailed;
    case FileAct::Delete: return kDeleteFailed;
    case FileAct::Nothing: break;
  }
  return status;
}

// The file branch: the status written to the row. Acts only on the file the scan read (kept in
// the row's key), held from the check until the act is done.
std::wstring FixFileRow(const std::wstring& name, const std::wstring& path, long icon,
                        const std::wstring& status, const std::wstring& key) {
  const auto identity = engine::DecodeFileIdentity(key);
  if (!identity) return kChangedSinceScan;  // nothing tells which file the scan read
  engine::HeldFile file = engine::HeldFile::At(path, *identity);
  if (file.state() == engine::HeldFile::State::NotThatFile) return kChangedSinceScan;
  // Another program has it open: what the act would have been is told by a look at the file,
  // which changes nothing.
  if (!file) return FailureOf(ActOn(name, icon, engine::IsInfectedDocument(path)), status);
  switch (ActOn(name, icon, engine::IsInfectedDocument(file))) {
    case FileAct::HealDocument: return L"Heal : " + engine::HealDocument(file, path + L"_repair_.doc");
    case FileAct::RestoreInfector: {
      const engine::RestoreResult r = engine::RestoreFromFileInfector(file);
      return r.ok ? L"Restore : " + std::to_wstring(r.pieces) + L" file(s)" : kHealFailed;
    }
    case FileAct::Quarantine:
      return engine::QuarantineFile(file, engine::gQuarantineDir, name) ? L" Move to Quarantine " : kQuarantineFailed;
    case FileAct::Delete: return file.Delete() ? L"Deleted" : kDeleteFailed;
    case FileAct::Nothing: break;
  }
  return status;
}

bool IsFailure(const std::wstring& outcome) {
  return outcome == kDeleteFailed || outcome == kHealFailed || outcome == kQuarantineFailed ||
         outcome == kChangedSinceScan;
}

// Files that rows of one FIX run removed (deleted or moved into quarantine), with the outcome
// their row took.
struct RemovedFile {
  std::wstring status;
  long icon;
};

class RemovedFiles {
 public:
  void Note(const std::wstring& path, const std::wstring& status, long icon) {
    if (GetFileAttributesW(engine::FileCallPath(path).c_str()) == INVALID_FILE_ATTRIBUTES)
      files_.try_emplace(engine::FileSystemFold(path), RemovedFile{status, icon});
  }
  // The entry of a path that is still gone.
  const RemovedFile* Find(const std::wstring& path) const {
    const auto found = files_.find(engine::FileSystemFold(path));
    if (found == files_.end()) return nullptr;
    return GetFileAttributesW(engine::FileCallPath(path).c_str()) == INVALID_FILE_ATTRIBUTES ? &found->second : nullptr;
  }

 private:
  std::unordered_map<std::wstring, RemovedFile> files_;  // by the path as the file system folds it
};

}  // namespace

std::optional<std::int32_t> ParseRegDword(std::wstring_view text) {
  if (text.size() > 2 && (text.substr(0, 2) == L"&H" || text.substr(0, 2) == L"&h")) {
    const auto digits = text.substr(2);
    if (digits.empty() || digits.size() > 8) return std::nullopt;
    std::uint32_t v = 0;
    for (wchar_t c : digits) {
      if (!std::iswxdigit(c)) return std::nullopt;
      v = v * 16 + static_cast<std::uint32_t>(std::iswdigit(c) ? c - L'0' : std::towupper(c) - L'A' + 10);
    }
    return static_cast<std::int32_t>(v);
  }
  const bool negative = !text.empty() && text[0] == L'-';
  const auto digits = text.substr(negative ? 1 : 0);
  if (digits.empty() || digits.size() > 10) return std::nullopt;
  std::int64_t v = 0;
  for (wchar_t c : digits) {
    if (c < L'0' || c > L'9') return std::nullopt;
    v = v * 10 + (c - L'0');
  }
  if (negative) v = -v;
  if (v < INT32_MIN || v > INT32_MAX) return std::nullopt;
  return static_cast<std::int32_t>(v);
}

std::wstring StartupRowProgram(const std::wstring& name, std::wstring_view key) {
  if (Upper(name.substr(0, 11)) != L"VIRUS START") return {};
  const auto target = sys::DecodeRegRowTarget(key);
  if (!target) return {};
  std::wstring program = target->program;
  std::erase(program, L'"');
  return program;
}

bool FixRegistryItem(controls::ucHyperListNG& list, const std::wstring& name,
                     const std::wstring& path_cell, long index) {
  const std::wstring tag = Upper(std::wstring_view(name).substr(0, std::min<std::size_t>(11, name.size())));
  if (tag == L"HIDDEN FILE" || tag == L"HIDDEN FOLD") {
    if (!engine::ClearFileAttributes(path_cell)) return false;
    list.ItemGhosted(index, false);
    list.SubItemText(index, 3, L"Normalized !");
    return true;
  }
  // Acts on what the scan found, kept with the row; never on what its texts seem to say.
  const auto target = sys::DecodeRegRowTarget(list.ItemKey(index));
  if (!target) return false;
  const HKEY hive = sys::RootHandle(*target);
  if (!hive) return false;
  const std::wstring& key = target->key_path;
  const std::wstring& value = target->value_name;
  const std::wstring& data = target->wanted;
  auto& writer = sys::Writer();
  long icon = -1;
  std::wstring status;
  if (tag == L"BAD DWORD V") {
    const auto number = ParseRegDword(data);
    if (!number || !writer.SetDword(hive, key, value, *number)) return false;
    icon = 11, status = L"DWORD Fixed !";
  } else if (tag == L"BAD STRING ") {
    if (!writer.SetString(hive, key, value, data)) return false;
    icon = 9, status = L"STRING Fixed !";
  } else if (tag == L"VIRUS START") {
    // A value that starts another program by now is no longer what the scan found: left alone.
    if (sys::RegValueExists(hive, key, value) && !sys::StartupValueNames(hive, key, value, target->program))
      return false;
    // Gone already counts as deleted.
    if (!writer.DeleteValue(hive, key, value) && sys::RegValueExists(hive, key, value)) return false;
    icon = 9, status = L"STRING Deleted !";
  } else {
    return false;
  }
  list.ItemIcon(index, icon);
  list.SubItemText(index, 3, status);
  return true;
}

FixCounts FixCheckedItems(controls::ucHyperListNG& list, FixMode mode, const FixerView& view) {
  FixCounts counts;
  if (CurrentActivity() != Activity::Idle) return counts;  // a nested FIX or a FIX mid-scan
  SetActivity(Activity::Fixing);
  counts.ran = true;
  auto& surface = engine::Surface();
  if (surface.Option(engine::ScanOption::ck4) != 1) sys::KillProcessByPath(sys::ScriptHostPath());
  const bool lines = mode == FixMode::Main;
  if (lines && view.status) view.status(L"Status : [Fixing] - Please Wait !");

  const long n = list.count();
  int processed = 0;
  RemovedFiles removed;
  const engine::KeepQuarantineNames names;  // the quarantine folder read once for the run
  for (long i = 0; i < n && i < list.count(); ++i) {
    const std::wstring status = list.SubItemText(i, 3);
    const std::wstring path = list.SubItemText(i, 1);
    const std::wstring name = list.ItemText(i);
    const long icon = list.ItemIcon(i);
    if (lines && view.progress)
      view.progress(L"Processing (" + std::to_wstring(processed + 1) + L") ! " + path);
    const bool ticked = list.Checked(i);
    if (ticked) counts.covered.push_back(i);
    const bool act = ticked && icon < 14 && !IsDone(icon, status);
    const RemovedFile* gone = act ? removed.Find(path) : nullptr;
    if (gone) {
      // Another finding on a file that this FIX already removed: done, counted neither way.
      list.SubItemText(i, 3, gone->status);
      list.ItemIcon(i, gone->icon);
      list.ItemGhosted(i, false);
    } else if (act && icon < 7) {
      const std::wstring outcome = FixFileRow(name, path, icon, status, list.ItemKey(i));
      if (outcome != status) list.SubItemText(i, 3, outcome);
      if (IsFailure(outcome)) {
        ++counts.failed;
      } else {
        ++counts.fixed;
        list.ItemIcon(i, icon >= 3 && icon <= 6 ? 14 : 7);
        removed.Note(path, outcome, list.ItemIcon(i));
      }
      ++processed;
    } else if (act && mode == FixMode::Main) {
      if (FixRegistryItem(list, name, path, i))
        ++counts.fixed;
      else
        ++counts.failed;
      ++processed;
    }
    list.Refresh();
    surface.YieldPoint();
  }
  if (lines && view.progress) view.progress(L"Processing : Complete !");
  forms::prompts().MsgBox(view.owner, L"Fixed      : " + std::to_wstring(counts.fixed) + L" object(s)",
                          MB_ICONINFORMATION, L"Report");
  forms::prompts().MsgBox(view.owner, L"Fail Fixed : " + std::to_wstring(counts.failed) + L" object(s)",
                          MB_ICONINFORMATION, L"Report");
  if (lines && view.status) view.status(L"Status : [Ready]");
  SetActivity(Activity::Idle);
  return counts;
}

}  // namespace delmo::app
