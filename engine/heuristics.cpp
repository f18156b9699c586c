// The heuristic chain: removable drive, file-infector tail, icon, scripts. Each detector either
// reports the file and ends the chain, passes it on, or ends the chain.

#include <algorithm>
#include <functional>
#include <iterator>

#include "engine/code_page_upper.h"
#include "engine/core/arrs_rules.h"
#include "engine/core/file_code.h"
#include "engine/core/infector_tail.h"
#include "engine/core/scan_text.h"
#include "engine/core/script_heuristics.h"
#include "engine/core/shortcut_match.h"
#include "engine/file_helpers.h"
#include "engine/scan.h"
#include "engine/scan_context.h"
#include "engine/scan_state.h"
#include "engine/signature_db.h"
#include "forms/clock.h"

namespace delmo::engine {
namespace {

constexpr std::int64_t kReadChunk = 64 * 1024;
// What a shortcut can hold: a 76-byte header, an item list of at most 64 KiB, a block of paths
// of a few hundred bytes each, five counted strings of at most 65,535 UTF-16 characters
// (640 KiB together) and small extra blocks, well under 1 MiB. The patterns sit in those paths
// and strings; past this no real shortcut has a byte, so a larger file is not read on.
constexpr std::int64_t kShortcutMaxBytes = 1024 * 1024;

// Reads bytes 1 to end of the file in chunks, with the scan's yield before each, handing each to
// `take` until it answers false; false when a read fails. A long read never holds Stop.
bool ReadInChunks(HANDLE file, std::int64_t end, const std::function<bool(std::string_view)>& take) {
  for (std::int64_t start = 1; start <= end; start += kReadChunk) {
    Surface().YieldPoint();
    const std::string chunk = ReadFileChunk(file, start, std::min(kReadChunk, end - start + 1));
    if (chunk.empty()) return false;
    if (!take(chunk)) return true;
  }
  return true;
}

// The root's autorun file, NULs removed and upper-cased in the system's code page; "" as
// ReadFileText gives it (missing, over 140,000,000 bytes, unreadable).
std::string AutorunText(const std::wstring& path) {
  const FileHandle file = VbOpenFile(path, 1, 4);
  if (!file) return {};
  const std::int64_t size = VbFileLen(file.get());
  if (size <= 0 || static_cast<std::uint64_t>(size) > kMaxWholeFileBytes) return {};
  std::string text;
  const bool read = ReadInChunks(file.get(), size, [&](std::string_view chunk) {
    std::copy_if(chunk.begin(), chunk.end(), std::back_inserter(text), [](char c) { return c != '\0'; });
    return true;
  });
  if (!read) return {};
  SystemCodePageUpper().Upper(text);  // once whole: a double-byte character may span two chunks
  return text;
}

// GetDriveTypeW asks the mount manager (~0.3 ms under Wine); a drive's type is asked once per
// file, so the answer is kept for a second.
UINT DriveTypeOf(const std::wstring& root) {
  struct Cached {
    std::wstring root;
    UINT type = DRIVE_UNKNOWN;
    std::uint64_t at = 0;
  };
  static Cached cached;
  const std::uint64_t now = forms::Milliseconds();
  if (cached.at == 0 || now - cached.at > 1'000 || _wcsicmp(cached.root.c_str(), root.c_str()) != 0) {
    cached = {root, GetDriveTypeW(root.c_str()), now};
  }
  return cached.type;
}

// A finding of the chain: the report step closes the file.
void Report(ScanContext& context, const std::wstring& path, const wchar_t* name, long icon) {
  context.infected = true;
  ReportFinding(name, path, icon, SizeText(context.size, L" Byte"), context);
  CountFinding();
  SoundAlert();
}

ChainStep HeuristicArrs(ScanContext& context, const std::wstring& path) {
  if (path.size() < 4) return ChainStep::Next;
  const std::wstring root = path.substr(0, 3);
  if (DriveTypeOf(root) != DRIVE_REMOVABLE) return ChainStep::Next;
  const auto rest = SystemCodePageUpper().Encode(std::wstring_view(path).substr(3));
  if (!rest) return ChainStep::Next;

  std::string root_text;
  if (UsableRootShortcutText(RootShortcutText)) {
    root_text = RootShortcutText;
  } else {
    const std::wstring autorun = root + L"Autorun.Inf";
    if (!FileExists(autorun)) return ChainStep::Next;
    root_text = AutorunText(autorun);
  }
  if (!RootTextNamesFile(root_text, *rest)) return ChainStep::Next;

  const std::string code = WholeFileCode(context.code, static_cast<std::uint64_t>(context.size));
  if (!IsLearnableCode(code)) return ChainStep::End;
  Signatures().Learn(code, "Arrs Heuristic Virus");
  Report(context, path, L"Virus.Heuristic", 3);
  return ChainStep::Reported;
}

ChainStep HeuristicAlman(ScanContext& context, const std::wstring& path) {
  if (context.size < kInfectorMinSize || !IsMzFile(context.handle())) return ChainStep::Next;
  Surface().YieldPoint();
  const std::string tail =
      ReadFileChunk(context.handle(), InfectorTailOffset(context.size) + 1, kInfectorTailSize);
  if (!TailHasInfectorPattern(tail)) return ChainStep::Next;
  Report(context, path, L"Infected Alman.A/B", 4);
  return ChainStep::Reported;
}

ChainStep HeuristicIconStep(ScanContext& context, const std::wstring& path) {
  const ChainStep step = IconHeuristic(context, path);
  if (step == ChainStep::Reported) {
    context.infected = true;
    context.CloseFile();
    CountFinding();
    SoundAlert();
  }
  return step;
}

std::string ReadRange(HANDLE file, const ByteRange& range) {
  if (range.count <= 0) return {};
  return ReadFileChunk(file, range.offset + 1, range.count);
}

void HeuristicVbs(ScanContext& context, const std::wstring& path) {
  if (!PathEndsWith(path, L"VBS")) return;
  const ScriptWindows windows = ScriptWindowsFor(context.size);
  context.scriptText =
      UpperNoNulls(ReadRange(context.handle(), windows.head) + ReadRange(context.handle(), windows.tail));
  if (ScriptNamesAutorun(context.scriptText)) {
    Report(context, path, L"VBS.1 Heuristic", 5);
    return;
  }
  if (ScriptIsDigitHeavy(context.scriptText, [] { Surface().YieldPoint(); })) {
    Report(context, path, L"VBS.2 Heuristic", 5);
  }
}

}  // namespace

void RunHeuristicChain(ScanContext& context, const std::wstring& path) {
  if (HeuristicArrs(context, path) != ChainStep::Next) return;
  if (HeuristicAlman(context, path) != ChainStep::Next) return;
  if (HeuristicIconStep(context, path) != ChainStep::Next) return;
  HeuristicVbs(context, path);
}

bool CheckMaliciousShortcut(ScanContext& context, const std::wstring& path) {
  ShortcutMatcher matcher;
  ReadInChunks(context.handle(), std::min(context.size, kShortcutMaxBytes), [&](std::string_view chunk) {
    matcher.Feed(chunk);
    return !matcher.Decided();
  });
  if (!matcher.Malicious()) return false;
  ReportFinding(L"Suspect ! [Malicious Shortcut]", path, 3, SizeText(context.size, L" B"), context);
  CountFinding();
  return true;
}

}  // namespace delmo::engine
