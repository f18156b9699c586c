#pragma once

namespace delmo::app {

// Lets the main window open the quarantine window, the keyboard, the versions window and the
// process manager, and releases its quarantine button when the quarantine window exits.
void RegisterToolWindows();

}  // namespace delmo::app
