#pragma once

// The small icon of a program file, read through its open handle by the resource reader and
// built as the system's extractor builds it.

#include <windows.h>

namespace delmo::engine {

struct PeIconLookup {
  enum class Outcome { NoIcon, Icon, AskSystem } outcome = Outcome::AskSystem;
  HICON icon = nullptr;  // Icon: owned by the caller
};

// Reads name their offsets; every other reader of the handle sets its own position first.
PeIconLookup ReadSmallIcon(HANDLE file);

}  // namespace delmo::engine
