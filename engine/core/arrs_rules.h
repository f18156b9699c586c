#pragma once

// Rules of the removable-drive heuristic that work on texts alone.

#include <string_view>

namespace delmo::engine {

// A root shortcut text under 11 characters counts as none: the root's Autorun.Inf is read.
inline bool UsableRootShortcutText(std::string_view text) { return text.size() >= 11; }

// An all-zero (or empty) window and the failure code are never learned.
inline bool IsLearnableCode(std::string_view code) {
  return code != "0*****0*****" && code != "00000000000";
}

// The upper-cased, NUL-free root text names the file: it holds the file's path after its
// root ("foo\SETUP.EXE"), upper-cased.
inline bool RootTextNamesFile(std::string_view root_text, std::string_view rest_upper) {
  return root_text.find(rest_upper) != std::string_view::npos;
}

}  // namespace delmo::engine
