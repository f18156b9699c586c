/*
 * Scans one file by looking its code up among the signatures; a hit is reported at once, a miss
 * may go on to the shortcut check and the heuristic chain. State travels in a ScanContext local to
 * each call, and the CurFile globals are copies of it. ReportFinding settles the file's fate and
 * closes it before the row is written.
 */
#include "engine/scan.h"

#include "engine/file_helpers.h"
#include "engine/held_file.h"
#include "engine/scan_context.h"
#include "engine/scan_state.h"
#include "engine/signature_db.h"
#include "forms/format.h"

namespace delmo::engine {

bool PathEndsWith(const std::wstring& path, std::wstring_view upper_suffix) {
  // For a path shorter than the suffix the subtraction would wrap around and substr would throw.
  if (path.size() < upper_suffix.size()) return false;
  return UpperPath(path.substr(path.size() - upper_suffix.size())) == upper_suffix;
}

std::wstring SizeText(std::int64_t size, const wchar_t* suffix) {
  return forms::FormatGrouped(size) + suffix;
}

void ReportFinding(const std::wstring& name, const std::wstring& path, long icon,
                   const std::wstring& size_text, ScanContext& context) {
  // Read while the handle is still open, before the delete and the close; without an identity the
  // key stays empty.
  const auto identity = IdentityOf(context.handle());
  context.rowKey = identity ? EncodeFileIdentity(*identity) : std::wstring();
  ScanSurface& surface = Surface();
  if (surface.Option(ScanOption::ck2) != 0) {
    // Through the handle the file was read with: whatever has taken its name since is not it.
    HeldFile file = HeldFile::OfScan(context.file, path);
    LastAction = file.Delete() ? L"Deleted" : DeleteResultText(path);
  } else {
    LastAction = L"Not-Deleted";
  }
  context.CloseFile();
  // No yield between reading count and the last write of the row.
  ResultList& list = surface.lvResult();
  const long row = list.count();
  list.ItemAdd(row, context.rowKey, name, icon, 0);
  list.SubItemsAdd(row, 1, path);
  list.SubItemsAdd(row, 2, size_text);
  list.SubItemsAdd(row, 3, LastAction);
  // Only a completed delete changes the icon; any other result text keeps the caller's.
  if (LastAction == L"Deleted") list.SetItemIcon(row, 7);
}

void CountFinding() {
  ++VirusCount;
  Surface().lblThreat().SetCaption(L"Virus Found : " + std::to_wstring(VirusCount) + L" file(s)");
}

void SoundAlert() { Surface().Beep(1900, 80); }

namespace {

void Mirror(const ScanContext& context) {
  // The file is closed by now, so the old handle value must not linger. Size and flag are set
  // again because a scan run during a yield may have overwritten them.
  CurFileHandle = nullptr;
  CurFileSize = context.size;
  FileInfected = context.infected;
}

ScanFileResult Scan(ScanContext& context, const std::wstring& path) {
  FileCodeResult code = FileChecksum(path);
  context.file = std::move(code.file);
  context.size = code.size;
  context.code = std::move(code.code);
  const bool unread = code.unread;
  CurFileHandle = context.handle();
  CurFileSize = context.size;
  const std::wstring size_text = forms::FormatGrouped(context.size);

  ScanSurface& surface = Surface();
  surface.YieldPoint();  // at least once per file, so Stop gets through
  if (const auto hit = Signatures().Lookup(context.code)) {
    // Set before reporting, so that if a later step throws, ScanFile still returns the file as
    // detected.
    context.infected = true;
    ReportFinding(AnsiText(hit->name), path, 2, size_text + L" B", context);
    CountFinding();
    SoundAlert();
    return {true, true, context.size, false, context.rowKey};
  }

  context.infected = false;
  if (surface.Option(ScanOption::ck3) == 1) {
    // A shortcut that is not reported still goes through the chain; a reported one skips it.
    const bool shortcut_reported = PathEndsWith(path, L".LNK") && CheckMaliciousShortcut(context, path);
    if (!shortcut_reported) RunHeuristicChain(context, path);
  }
  return {false, context.infected, context.size, unread, context.rowKey};
}

}  // namespace

ScanFileResult ScanFile(const std::wstring& path) noexcept {
  ScanContext context;
  ScanFileResult result;
  try {
    result = Scan(context, path);
  } catch (...) {
    // The row key and the unread flag fall back to empty and false here, even if the context
    // already had a key.
    result = {false, context.infected, context.size};
  }
  context.CloseFile();
  Mirror(context);
  return result;
}

}  // namespace delmo::engine
