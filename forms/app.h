#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <string_view>

namespace delmo::forms {

// What the program knows about itself.
struct App {
  static constexpr std::wstring_view Title = L"DELMO Antivirus";

  // Folder of the running program, without a trailing backslash (except a drive root, "C:\").
  static const std::wstring& Path();

  // True when another instance of the program runs. The first call takes the named mutex (the
  // instance mark), which a first instance then holds for its whole life.
  static bool PrevInstance();
  // A second start lets go of the mark before it waits for the running instance, so that the
  // mark means "an instance runs" only while one does.
  static void DropInstanceMark();
  // Some process holds the mark: an instance runs (or is starting), whatever its file is called.
  static bool InstanceRuns();

  // One entry in the application event log (type: EVENTLOG_ERROR_TYPE, _WARNING_, _INFORMATION_).
  static void LogEvent(std::wstring_view text, WORD type = EVENTLOG_INFORMATION_TYPE);

  // Hooks run by End, in registration order (the main window removes its tray icon here).
  static void AtEnd(std::function<void()> hook);

  // Runs the AtEnd hooks, then ends the process at once, even from inside a nested loop.
  [[noreturn]] static void End(UINT exit_code = 0);
};

}  // namespace delmo::forms
