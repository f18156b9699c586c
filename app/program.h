#pragma once

namespace delmo::app {

// The exit code of a start whose main window could not be created.
inline constexpr int kNoWindowExitCode = 3;

// The whole life of the program on the window thread: start-up, message loop, exit code.
int RunProgram();

}  // namespace delmo::app
