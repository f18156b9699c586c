#pragma once

// What the main window is doing. The scan and the fixer run inside click handlers and yield,
// so clicks arrive nested: each command checks this first instead of reading a caption.

namespace delmo::app {

// AlertScan: the alert window scans an opened folder while nothing else runs; its yields let
// clicks in, and no scan or fix may start inside it.
enum class Activity { Idle, Scanning, Stopping, Fixing, AlertScan };

Activity CurrentActivity();
void SetActivity(Activity a);

}  // namespace delmo::app
