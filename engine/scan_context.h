#pragma once

// The file under test of one ScanFile call, handed to the shortcut check and the heuristic
// chain. Owned by the call, closed once (by a detector before its automatic delete, or when
// the call ends).

#include <cstdint>
#include <string>

#include "engine/file.h"

namespace delmo::engine {

struct ScanContext {
  FileHandle file;
  std::int64_t size = 0;
  std::string code;
  std::string scriptText;  // the script under test, NULs removed and upper-cased
  bool infected = false;
  std::wstring rowKey;  // set by the report step: the identity of the file read

  HANDLE handle() const { return file.get(); }
  void CloseFile() { file.Close(); }
};

// How a detector of the chain left the file.
enum class ChainStep { Reported, Next, End };

// The heuristic chain from its head (removable drive, file-infector tail, icon, scripts).
void RunHeuristicChain(ScanContext& context, const std::wstring& path);
// The malicious-shortcut test on a ".LNK" file; true when it reported the file.
bool CheckMaliciousShortcut(ScanContext& context, const std::wstring& path);

// The icon heuristic: draws the file's icon, hashes the image and reports a known hash (the
// row only). End means the drawing failed.
ChainStep IconHeuristic(ScanContext& context, const std::wstring& path);

// True when the upper-cased path ends with the suffix (given in upper case).
bool PathEndsWith(const std::wstring& path, std::wstring_view upper_suffix);

}  // namespace delmo::engine
