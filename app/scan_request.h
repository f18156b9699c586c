#pragma once

// "Scan With DELMO": the Explorer verb starts the program with " -S <path>". The path reaches
// the instance that runs (this one, once its start-up is done, when it is the first), whose
// main window scans it as a target of its own. A second start without " -S " stays silent.

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

#include "app/main_window_messages.h"

namespace delmo::app {

class frmMain;

// The path after "-S" on a command line whose program name comes first (quoted or not); the
// path may be quoted. Nothing when the command line names no path.
std::optional<std::wstring> ScanPathArgument(std::wstring_view command_line);

// The running instance's answer to a path handed to it.
enum class ScanRequestAnswer : LRESULT { Accepted = 1, Busy = 2, Missing = 3 };

// The path as a full one (a start from a command shell may name it relative to its current
// folder, which the running instance does not share); unchanged when the system cannot say.
std::wstring FullScanPath(const std::wstring& path);

// Second instance: hands the path to the running instance's main window (which may still be
// starting) and shows a "DELMO" box when it refuses the path, when no window is found within
// the wait, or when none answers.
void HandOverScanPath(const std::wstring& path);

// First instance: the path of its own command line, scanned once ScanRequestsReady is called.
void QueueScanPath(const std::wstring& path);
// The main window is up: a queued path is scanned now, later ones as they arrive.
void ScanRequestsReady(frmMain& main);

// The main window's handlers: WM_COPYDATA from a second instance, and the message that runs a
// queued path from the message loop.
LRESULT AnswerScanRequest(frmMain& main, const COPYDATASTRUCT& data);
void RunQueuedScanRequest(frmMain& main);

// The texts of the refusals, and of a hand-over that reached no one.
std::wstring MissingPathText(const std::wstring& path);
std::wstring BusyText(const std::wstring& path);
std::wstring NoAnswerText(const std::wstring& path);

}  // namespace delmo::app
