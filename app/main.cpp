/*
 * Windows enters here; RunProgram's result becomes the process exit code.
 */
#include <windows.h>

#include "app/program.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) { return delmo::app::RunProgram(); }
