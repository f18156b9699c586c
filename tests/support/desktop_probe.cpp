// Answers whether the prefix's desktop is up: exits 0 when the desktop window answers, the
// notification area's window is there and a window of this program's own is made and painted,
// 1 otherwise. A program that starts while
// Wine's desktop process (explorer.exe) is still starting gets no windows at all, so
// tools/wine-desktop runs this until it passes before any test starts.
// With --hold it then stays, doing nothing, until the prefix's wineserver ends it: a user of the
// desktop for the whole run. Wine closes a desktop (its desktop process quits, and with it the
// notification area) once only its own process seems to use it; that happened now and then
// between two programs of one test, while the test itself still ran, and every later program
// of the test found no notification area and no desktop process.
#include <windows.h>

#include "tests/support/slowness.h"

namespace {

bool painted = false;

LRESULT CALLBACK ProbeProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_PAINT) {
    PAINTSTRUCT ps;
    BeginPaint(hwnd, &ps);
    EndPaint(hwnd, &ps);
    painted = true;
    return 0;
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR command_line, int) {
  DWORD_PTR answer = 0;
  const HWND desktop = GetDesktopWindow();
  const UINT bound = delmo::testing::Patience(5000);
  if (!desktop || !SendMessageTimeoutW(desktop, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, bound, &answer)) return 1;
  // The desktop process makes the notification area a moment after the desktop answers; a
  // program that adds its tray icon before then finds no tray.
  if (!FindWindowW(L"Shell_TrayWnd", nullptr)) return 1;
  WNDCLASSW wc{};
  wc.lpfnWndProc = ProbeProc;
  wc.hInstance = instance;
  wc.lpszClassName = L"DelmoDesktopProbe";
  if (!RegisterClassW(&wc)) return 1;
  const HWND probe = CreateWindowExW(WS_EX_TOOLWINDOW, wc.lpszClassName, L"", WS_POPUP | WS_VISIBLE, 0, 0, 8, 8,
                                     nullptr, nullptr, instance, nullptr);
  if (!probe) return 1;
  UpdateWindow(probe);
  DestroyWindow(probe);
  if (!painted) return 1;
  if (lstrcmpW(command_line, L"--hold") == 0) Sleep(INFINITE);
  return 0;
}
