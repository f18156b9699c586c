#pragma once

// "Scan With DELMO": the Explorer verb starts the program with " -S <path>". The path reaches
// the instance that runs (this one, once its start-up is done, when it is the first), whose
// main window scans it as a target of its own. A second start without " -S " stays silent; one
// with a path hands it over (scan_hand_over.h).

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

// Marks our WM_COPYDATA among any other. The answers derive from it: a window that passes the
// message to a default handler (0), or answers every message alike (1), is not taken for ours.
inline constexpr ULONG_PTR kScanRequestTag = 0x44534331;

// The running instance's answer to a path handed to it.
enum class ScanRequestAnswer : LRESULT {
  Accepted = static_cast<LRESULT>(kScanRequestTag + 1),
  Busy = static_cast<LRESULT>(kScanRequestTag + 2),
  Missing = static_cast<LRESULT>(kScanRequestTag + 3),
};
bool IsScanRequestAnswer(LRESULT answer);

// The path as a full one (a start from a command shell may name it relative to its current
// folder, which the running instance does not share); unchanged when the system cannot say.
std::wstring FullScanPath(const std::wstring& path);

// First instance: the path of its own command line, scanned once ScanRequestsReady is called.
void QueueScanPath(const std::wstring& path);
// The main window is up: a queued path is scanned now, later ones as they arrive.
void ScanRequestsReady(frmMain& main);

// The main window's handlers: WM_COPYDATA from a second instance, and the message that runs a
// queued path from the message loop. sender is the message's window of the second start: once
// it is gone, the start has stopped waiting (and told its user so), and the path is not taken.
LRESULT AnswerScanRequest(frmMain& main, HWND sender, const COPYDATASTRUCT& data);
void RunQueuedScanRequest(frmMain& main);

// A "DELMO" box saying why a path was not scanned.
void RefuseScanPath(HWND owner, const std::wstring& text);
// The texts of the refusals, of a hand-over that reached no one, and of one the user cancelled.
std::wstring MissingPathText(const std::wstring& path);
std::wstring BusyText(const std::wstring& path);
std::wstring NoAnswerText(const std::wstring& path);
std::wstring CancelledText(const std::wstring& path);

}  // namespace delmo::app
