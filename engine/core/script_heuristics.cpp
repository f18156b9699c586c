/*
 * Picks the byte ranges to read from a script and runs two tests on its text. Both search for
 * upper-case words, so text that was not upper-cased first would not match.
 */
#include "engine/core/script_heuristics.h"

namespace delmo::engine {
namespace {
constexpr std::int64_t kWholeBelow = 9'001;
constexpr std::int64_t kHalf = 4'500;
constexpr size_t kYieldEvery = 4'096;
}  // namespace

ScriptWindows ScriptWindowsFor(std::int64_t size) {
  if (size < kWholeBelow) return {{0, size < 0 ? 0 : size}, {0, 0}};
  // For 9,001 bytes the tail starts at 9,001 - 4,500 - 1 = 4,500, exactly where the head ends, so
  // the ranges never overlap.
  return {{0, kHalf}, {size - kHalf - 1, kHalf}};
}

bool ScriptNamesAutorun(std::string_view script_text) {
  return script_text.find("AUTORUN.INF") != std::string_view::npos;
}

bool ScriptIsDigitHeavy(std::string_view script_text, const std::function<void()>& yield) {
  if (script_text.find("EXECUTE") == std::string_view::npos &&
      script_text.find("WSCRIPT") == std::string_view::npos) {
    return false;
  }
  std::int64_t digits = 0;
  std::int64_t others = 0;
  for (size_t i = 0; i < script_text.size(); ++i) {
    const char c = script_text[i];
    if (c >= '0' && c <= '9') ++digits; else ++others;
    if ((i + 1) % kYieldEvery == 0 && yield) yield();
  }
  return digits > others;
}

}  // namespace delmo::engine
