#pragma once

#include <windows.h>

namespace delmo::forms {

// Runs every message pending on this thread (through PreTranslate, as the main loop does) and
// returns. Safe to call from inside a handler that is itself running in a pump.
void DoEvents();

// DoEvents once every 10 ms, and sooner when input or a posted or sent message waits (looked
// for every 2 ms): the performance counter is read first, so a tight loop that yields per item
// costs almost nothing, repaints come at most every 10 ms, and a Stop click gets through at once.
void YieldPoint();

// Closes a handle on a thread of its own while this one answers every message that comes
// (the close of a file marked for delete unlinks it, which a busy disk can hold up for a
// second); returns whether it closed.
bool CloseAnswering(HANDLE handle);

// The program's pre-translation of a message before TranslateMessage/DispatchMessage: the form
// that owns the message's window handles access keys and Tab. True means "handled, drop it".
bool PreTranslate(MSG& msg);

// The main message loop: runs until WM_QUIT, returns its exit code.
int RunMessageLoop();

}  // namespace delmo::forms
