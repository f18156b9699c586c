#pragma once

// A second start with " -S <path>" hands the path to the running instance's main window.

#include <string>

namespace delmo::app {

// Waits for the running instance's main window (which may still be starting) and hands it the
// path; after a while without an answer it shows a window that it waits, with Cancel. Shows a
// "DELMO" box when the instance refuses the path, when it ends or is never found, when it does
// not answer within the wait, or when the user cancels before it took the path. A quit of the
// process ends the wait with no box.
void HandOverScanPath(const std::wstring& path);

}  // namespace delmo::app
