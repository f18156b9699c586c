#include "app/listed_quarantine_file.h"

#include <windows.h>

#include "engine/file.h"
#include "engine/file_call_path.h"
#include "engine/file_helpers.h"
#include "engine/held_file.h"
#include "engine/quarantine.h"

namespace delmo::app {
namespace {

bool IsTheListedFile(HANDLE file, const QuarantineRow& row) {
  const auto now = ReadQuarantineRow(file, row.fileName);
  return now && *now == row;
}

}  // namespace

ListedAct DeleteListedFile(const std::wstring& folder, const QuarantineRow& row) {
  engine::HeldFile held = engine::HeldFile::At(engine::JoinPath(folder, row.fileName), row.identity);
  if (held.state() == engine::HeldFile::State::NotThatFile || (held && !IsTheListedFile(held.get(), row)))
    return ListedAct::Changed;
  return held.Delete() ? ListedAct::Done : ListedAct::Failed;
}

ListedAct RestoreListedFile(const std::wstring& folder, const QuarantineRow& row, const std::wstring& target) {
  const std::wstring path = engine::JoinPath(folder, row.fileName);
  {
    // Shared with readers only: nothing rewrites, renames or deletes the file between the check
    // and the read, while another program that reads it does not stop the restore.
    const engine::FileHandle file(CreateFileW(engine::FileCallPath(path).c_str(), GENERIC_READ, FILE_SHARE_READ,
                                              nullptr, OPEN_EXISTING, 0, nullptr));
    if (!file) return engine::IsGoneError(GetLastError()) ? ListedAct::Changed : ListedAct::Failed;
    if (!IsTheListedFile(file.get(), row)) return ListedAct::Changed;
    if (!engine::RestoreQuarantinedFile(file.get(), target)) return ListedAct::Failed;
  }
  // The copy goes only while it is still the file read.
  engine::HeldFile held = engine::HeldFile::At(path, row.identity);
  return held.Delete() ? ListedAct::Done : ListedAct::DoneCopyStays;
}

}  // namespace delmo::app
