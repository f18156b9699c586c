#pragma once

// The small icon of a program file, read through its open handle by the resource reader and
// built as the system's extractor builds it.

#include <windows.h>

namespace delmo::engine {

struct PeIconLookup {
  enum class Outcome { NoIcon, Icon, AskSystem } outcome = Outcome::AskSystem;
  HICON icon = nullptr;  // Icon: owned by the caller
};

// Never moves the handle's file pointer (reads name their offsets).
PeIconLookup ReadSmallIcon(HANDLE file);

}  // namespace delmo::engine
