// The forms runtime's standard mouse pointers as system cursors.
#pragma once

#include <windows.h>

namespace delmo::controls {

// MousePointer 1..15 as a system cursor id; null for 0 (the default), 99 (the MouseIcon) and
// values the runtime does not know.
LPCWSTR StandardCursor(int pointer);

}  // namespace delmo::controls
