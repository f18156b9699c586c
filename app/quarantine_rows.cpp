/*
 * Turns a quarantine file into the row shown for it: the path version opens the file and hands
 * over to the handle version, which reads the head, has the header checked and formats the fields.
 */
#include "app/quarantine_rows.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/core/quarantine_format.h"
#include "engine/file.h"
#include "engine/file_helpers.h"
#include "engine/held_file.h"
#include "forms/format.h"

namespace delmo::app {

namespace {
// wchar_t is 16 bits on Windows, so the units are copied one to one and surrogate pairs stay
// whole.
std::wstring Wide(const std::u16string& text) { return std::wstring(text.begin(), text.end()); }
}  // namespace

std::optional<QuarantineRow> ReadQuarantineRow(const std::wstring& path) {
  // Read-only, sharing everything: a file another program holds is still listed.
  const engine::FileHandle file = engine::VbOpenFile(path, 1, 4);
  if (!file) return std::nullopt;
  return ReadQuarantineRow(file.get(), engine::GetFileName(path));
}

std::optional<QuarantineRow> ReadQuarantineRow(HANDLE file, const std::wstring& fileName) {
  std::vector<std::uint8_t> head;
  const std::int64_t length = engine::VbFileLen(file);
  if (length <= 0) return std::nullopt;
  // A file shorter than the head is read whole; the header check still gets the full length.
  const std::int64_t want = std::min<std::int64_t>(length, engine::kQuarantineHeadBytes);
  if (engine::VbReadFileB(file, 1, want, head) <= 0) return std::nullopt;
  const auto fields = engine::ReadListedQuarantineHeader(head, static_cast<std::uint64_t>(length));
  if (!fields) return std::nullopt;
  // A file whose identity cannot be read is still listed, with a default identity.
  return QuarantineRow{Wide(fields->detectionName), Wide(fields->originalPath),
                       forms::FormatGrouped(static_cast<std::int64_t>(fields->size)) + L" B", fileName,
                       engine::IdentityOf(file).value_or(engine::FileIdentity{})};
}

std::wstring QuarantineCaption(long rows) {
  return L"Quarantines : " + std::to_wstring(rows) + L" file(s)";
}

}  // namespace delmo::app
