#pragma once

// A quarantine file reached again when a command of the quarantine window acts on its row:
// acted on only while it is the file the row listed, unchanged (its identity and its header),
// so a file that took the row's name since, or was put in its place, is never restored or
// deleted in its stead.

#include <string>

#include "app/quarantine_rows.h"

namespace delmo::app {

enum class ListedAct {
  Done,
  DoneCopyStays,  // restored, but the quarantine file could not be deleted
  Changed,        // the file is not the one listed any more (gone, replaced, rewritten)
  Failed,
};

// Deletes the row's file from the folder.
ListedAct DeleteListedFile(const std::wstring& folder, const QuarantineRow& row);

// Writes the original content of the row's file to target (replacing a file there), then
// deletes the row's file.
ListedAct RestoreListedFile(const std::wstring& folder, const QuarantineRow& row, const std::wstring& target);

}  // namespace delmo::app
