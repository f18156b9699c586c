#pragma once

// What the quarantine window shows of one file in the quarantine folder.

#include <optional>
#include <string>

namespace delmo::app {

struct QuarantineRow {
  std::wstring detectionName;  // item text
  std::wstring originalPath;   // column 1
  std::wstring sizeText;       // column 2: "#,#" + " B"
  std::wstring fileName;       // column 3: the quarantine file's own name
};

// The row of a quarantine file, read from its first 1,000 bytes and its length. Nothing for a
// file that cannot be opened or does not have a quarantine file's layout (the folder's marker
// text, junk, a file that only starts like a header).
std::optional<QuarantineRow> ReadQuarantineRow(const std::wstring& path);

// "Quarantines : n file(s)".
std::wstring QuarantineCaption(long rows);

}  // namespace delmo::app
