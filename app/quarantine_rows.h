#pragma once

// What the quarantine window shows of one file in the quarantine folder.

#include <windows.h>

#include <optional>
#include <string>

#include "engine/core/file_identity.h"

namespace delmo::app {

struct QuarantineRow {
  std::wstring detectionName;  // item text
  std::wstring originalPath;   // column 1
  std::wstring sizeText;       // column 2: "#,#" + " B"
  std::wstring fileName;       // column 3: the quarantine file's own name
  engine::FileIdentity identity;  // the row's key: which file was read, and its content
  bool operator==(const QuarantineRow&) const = default;
};

// The row of a quarantine file, read from its first 1,000 bytes and its length. Nothing for a
// file that cannot be opened or does not have a quarantine file's layout (the folder's marker
// text, junk, a file that only starts like a header).
std::optional<QuarantineRow> ReadQuarantineRow(const std::wstring& path);
// The same from a file open for reading, known by that name.
std::optional<QuarantineRow> ReadQuarantineRow(HANDLE file, const std::wstring& fileName);

// "Quarantines : n file(s)".
std::wstring QuarantineCaption(long rows);

}  // namespace delmo::app
