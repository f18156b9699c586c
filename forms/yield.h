#pragma once

#include <windows.h>

namespace delmo::forms {

// Runs every message pending on this thread (through PreTranslate, as the main loop does) and
// returns. Safe to call from inside a handler that is itself running in a pump.
void DoEvents();

// DoEvents at most once every 10 ms: the performance counter is read first, so a tight loop
// that yields per item costs almost nothing while a Stop click still gets through promptly.
void YieldPoint();

// The program's pre-translation of a message before TranslateMessage/DispatchMessage: the form
// that owns the message's window handles access keys and Tab. True means "handled, drop it".
bool PreTranslate(MSG& msg);

// The main message loop: runs until WM_QUIT, returns its exit code.
int RunMessageLoop();

}  // namespace delmo::forms
