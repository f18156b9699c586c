#pragma once

namespace delmo::app {

// The whole life of the program on the window thread: start-up, message loop, exit code.
int RunProgram();

}  // namespace delmo::app
