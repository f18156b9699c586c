#pragma once

// The two script heuristics over ScriptText (the script's bytes, NULs removed, upper-cased).

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace delmo::engine {

// One byte range of the file, 0-based.
struct ByteRange {
  std::int64_t offset = 0;
  std::int64_t count = 0;
};

// What the script heuristics read of a file of this size: the whole file below 9,001 bytes,
// else its first 4,500 bytes and 4,500 bytes from 1-based position size - 4,500 (one byte short
// of the end). The second range has count 0 for small files.
struct ScriptWindows {
  ByteRange head;
  ByteRange tail;
};
ScriptWindows ScriptWindowsFor(std::int64_t size);

// "VBS.1": the text holds "AUTORUN.INF".
bool ScriptNamesAutorun(std::string_view script_text);
// "VBS.2": the text holds "EXECUTE" or "WSCRIPT" and has strictly more digits than other
// characters. yield runs once every 4,096 characters counted.
bool ScriptIsDigitHeavy(std::string_view script_text, const std::function<void()>& yield);

}  // namespace delmo::engine
