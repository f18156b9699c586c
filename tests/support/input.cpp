/*
 * Sends synthetic input with SendInput and then pumps the calling thread's messages until that
 * input has had its effect. Pointer moves wait for the stricter condition in
 * PumpUntilPointerSettled, while buttons and keys wait only for an empty input queue. Both waits
 * end with a short idle pump.
 */
#include "tests/support/input.h"

#include "tests/support/pump.h"

namespace delmo::testing {

namespace {
// Generous: the machine may be loaded; a condition that holds ends the wait at once.
constexpr unsigned kInputBound = 10000;

// The high word tells what is in the queue now; the low word tells only what was added since the
// last call.
bool NoMouseInputQueued() { return HIWORD(GetQueueStatus(QS_MOUSE)) == 0; }

// True while tracking for a leave notice is still on although the cursor is over another window.
// TME_QUERY fills the structure with the current tracking request and changes nothing.
bool LeaveNoticePending() {
  TRACKMOUSEEVENT query{};
  query.cbSize = sizeof(query);
  query.dwFlags = TME_QUERY;
  if (!TrackMouseEvent(&query) || !(query.dwFlags & TME_LEAVE) || !query.hwndTrack) return false;
  // A window destroyed while tracked is never told.
  if (!IsWindow(query.hwndTrack)) return false;
  POINT cursor{};
  GetCursorPos(&cursor);
  return WindowFromPoint(cursor) != query.hwndTrack;
}

bool PostedMessageQueued() { return HIWORD(GetQueueStatus(QS_POSTMESSAGE)) != 0; }
}  // namespace

bool PumpUntilPointerSettled(POINT at, bool (*pre_translate)(MSG&)) {
  const bool settled = PumpUntil(
      [at] {
        POINT cursor{};
        GetCursorPos(&cursor);
        return cursor.x == at.x && cursor.y == at.y && NoMouseInputQueued() && !LeaveNoticePending() &&
               !PostedMessageQueued();
      },
      kInputBound, pre_translate);
  // What the input caused (paints, posted notices) is handled too.
  PumpUntilIdle(50, 5000, pre_translate);
  return settled;
}

bool PumpUntilInputTaken(bool (*pre_translate)(MSG&)) {
  const bool taken = PumpUntil([] { return HIWORD(GetQueueStatus(QS_INPUT)) == 0; }, kInputBound, pre_translate);
  PumpUntilIdle(50, 5000, pre_translate);
  return taken;
}

void MouseTo(POINT screen) {
  INPUT in{};
  in.type = INPUT_MOUSE;
  // Absolute coordinates run from 0 to 65535 over the primary screen: at a width of 1024, x = 1023
  // gives 65535 and x = 0 gives 0.
  in.mi.dx = MulDiv(screen.x, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
  in.mi.dy = MulDiv(screen.y, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
  in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  SendInput(1, &in, sizeof(INPUT));
  PumpUntilPointerSettled(screen);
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
  PumpUntilInputTaken();
}

void MouseClick(bool right) {
  // One call for both events keeps other input from getting between press and release.
  INPUT in[2] = {ButtonInput(true, right), ButtonInput(false, right)};
  SendInput(2, in, sizeof(INPUT));
  PumpUntilInputTaken();
}

void PressKey(WORD vk) {
  INPUT in[2] = {};
  in[0].type = in[1].type = INPUT_KEYBOARD;
  in[0].ki.wVk = in[1].ki.wVk = vk;
  in[1].ki.dwFlags = KEYEVENTF_KEYUP;
  SendInput(2, in, sizeof(INPUT));
  PumpUntilInputTaken();
}

void TypeText(const std::wstring& text) {
  for (wchar_t ch : text) {
    INPUT in[2] = {};
    in[0].type = in[1].type = INPUT_KEYBOARD;
    // With KEYEVENTF_UNICODE the scan code carries a UTF-16 unit and wVk stays 0. A character
    // outside the BMP goes out as its two surrogates, one after the other.
    in[0].ki.wScan = in[1].ki.wScan = ch;
    in[0].ki.dwFlags = KEYEVENTF_UNICODE;
    in[1].ki.dwFlags = KEYEVENTF_UNICODE | KEYEVENTF_KEYUP;
    SendInput(2, in, sizeof(INPUT));
  }
  PumpUntilInputTaken();
}

}  // namespace delmo::testing
