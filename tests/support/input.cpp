#include "tests/support/input.h"

#include "tests/support/pump.h"

namespace delmo::testing {

void MouseTo(POINT screen) {
  INPUT in{};
  in.type = INPUT_MOUSE;
  in.mi.dx = MulDiv(screen.x, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
  in.mi.dy = MulDiv(screen.y, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
  in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  SendInput(1, &in, sizeof(INPUT));
  PumpUntilIdle();
}

void MouseTo(HWND window, POINT client) {
  ClientToScreen(window, &client);
  MouseTo(client);
}

namespace {
INPUT ButtonInput(bool down, bool right) {
  INPUT in{};
  in.type = INPUT_MOUSE;
  in.mi.dwFlags = right ? (down ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_RIGHTUP)
                        : (down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP);
  return in;
}
}  // namespace

void MouseButton(bool down, bool right) {
  INPUT in = ButtonInput(down, right);
  SendInput(1, &in, sizeof(INPUT));
  PumpUntilIdle();
}

void MouseClick(bool right) {
  INPUT in[2] = {ButtonInput(true, right), ButtonInput(false, right)};
  SendInput(2, in, sizeof(INPUT));
  PumpUntilIdle();
}

void PressKey(WORD vk) {
  INPUT in[2] = {};
  in[0].type = in[1].type = INPUT_KEYBOARD;
  in[0].ki.wVk = in[1].ki.wVk = vk;
  in[1].ki.dwFlags = KEYEVENTF_KEYUP;
  SendInput(2, in, sizeof(INPUT));
  PumpUntilIdle();
}

void TypeText(const std::wstring& text) {
  for (wchar_t ch : text) {
    INPUT in[2] = {};
    in[0].type = in[1].type = INPUT_KEYBOARD;
    in[0].ki.wScan = in[1].ki.wScan = ch;
    in[0].ki.dwFlags = KEYEVENTF_UNICODE;
    in[1].ki.dwFlags = KEYEVENTF_UNICODE | KEYEVENTF_KEYUP;
    SendInput(2, in, sizeof(INPUT));
  }
  PumpUntilIdle();
}

}  // namespace delmo::testing
