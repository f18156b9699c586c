/*
 * Answers what the process needs to know about itself: its folder, whether another instance runs,
 * and how to log and to end. The instance check rests on a named mutex whose mere existence is the
 * mark; nobody ever waits on it or owns it.
 */
#include "forms/app.h"

#include <vector>

namespace delmo::forms {

namespace {
constexpr wchar_t kInstanceMutex[] = L"Local\\DELMO Antivirus.Instance";
// This process's handle on the instance mark.
HANDLE g_instance_mark = nullptr;

std::vector<std::function<void()>>& EndHooks() {
  static std::vector<std::function<void()>> hooks;
  return hooks;
}

std::wstring ModuleFolder() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (n == 0) return {};
    // A result equal to the buffer size means the path was cut, so the buffer doubles (260, 520,
    // ...) until the path fits.
    if (n < path.size()) {
      path.resize(n);
      break;
    }
    path.resize(path.size() * 2);
  }
  path.resize(path.find_last_of(L'\\') == std::wstring::npos ? 0 : path.find_last_of(L'\\'));
  // Cutting "C:\app.exe" at its last backslash leaves "C:", which Windows reads as the current
  // folder of that drive, not its root.
  if (path.size() == 2 && path[1] == L':') path += L'\\';  // a drive root keeps its backslash
  return path;
}
}  // namespace

const std::wstring& App::Path() {
  static const std::wstring path = ModuleFolder();
  return path;
}

bool App::PrevInstance() {
  static const bool previous = [] {
    g_instance_mark = CreateMutexW(nullptr, FALSE, kInstanceMutex);
    // CreateMutexW also succeeds when the name exists; only the last error, read before any other
    // call, tells the two cases apart.
    return g_instance_mark && GetLastError() == ERROR_ALREADY_EXISTS;
  }();
  return previous;
}

void App::DropInstanceMark() {
  if (g_instance_mark) CloseHandle(g_instance_mark);
  g_instance_mark = nullptr;
}

bool App::InstanceRuns() {
  HANDLE mark = OpenMutexW(SYNCHRONIZE, FALSE, kInstanceMutex);
  if (mark) {
    CloseHandle(mark);
    return true;
  }
  return GetLastError() != ERROR_FILE_NOT_FOUND;  // it exists, though we may not open it
}

void App::LogEvent(std::wstring_view text, WORD type) {
  HANDLE source = RegisterEventSourceW(nullptr, std::wstring(Title).c_str());
  if (!source) return;
  std::wstring message(text);
  const wchar_t* strings[] = {message.c_str()};
  ReportEventW(source, type, 0, 0, nullptr, 1, 0, strings, nullptr);
  DeregisterEventSource(source);
}

void App::AtEnd(std::function<void()> hook) { EndHooks().push_back(std::move(hook)); }

void App::End(UINT exit_code) {
  // Iterating over a copy keeps the loop valid if a hook calls AtEnd; a hook added that late is
  // not run.
  auto hooks = EndHooks();
  for (auto& hook : hooks) {
    try {
      if (hook) hook();
    } catch (...) {
      // Ending goes on whatever a hook does.
    }
  }
  ExitProcess(exit_code);
}

}  // namespace delmo::forms
