#pragma once

// What the main window is doing. The scan and the fixer run inside click handlers and yield,
// so clicks arrive nested: each command checks this first instead of reading a caption.

namespace delmo::app {

enum class Activity { Idle, Scanning, Stopping, Fixing };

Activity CurrentActivity();
void SetActivity(Activity a);

}  // namespace delmo::app
