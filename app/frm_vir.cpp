/*
 * Builds a clickable keyboard from the row table and collects the typed text in one box. Character
 * keys and Space both go through Type, which obeys the insert mode; Shift and Insert only set a
 * mode that a later key uses up. Captions follow the shift state, and they also feed the typed
 * text, so their order of change matters.
 */
#include "app/frm_vir.h"

#include "app/virtual_keys.h"

namespace delmo::app {

namespace {
constexpr int kKey = 34;  // key width and height
constexpr int kGap = 4;
}  // namespace

frmVir::frmVir() : Form(L"QEN Virtual Keyboard", 580, 330) {}

void frmVir::CreateControls() {
  Label9.Create(hwnd, 12, 8, 400, 18, L"Protect Your ID From Keylogger");
  txtPassword.Create(hwnd, 12, 30, 420, 24);
  CreateButton(Command1, hwnd, 440, 28, 96, 28, L"&Exit");
  Command1.Click = [this] { Command1_Click(); };
  Frame2.Create(hwnd, 8, 62, 554, 226, L"QEN Virtual Keyboard");

  const auto& rows = KeyboardRows();
  for (size_t r = 0; r < rows.size(); ++r) {
    // Rows step right as on a real keyboard; row 4 starts after "Insert".
    int x = r == 3 ? 10 + 70 + kGap : 10 + static_cast<int>(r) * 12;
    // Keys repeat every 38 pixels, so row 1 starts at x = 22, y = 58.
    const int y = 20 + static_cast<int>(r) * (kKey + kGap);
    for (int index : rows[r]) {
      tkbutton& key = MyButton[static_cast<size_t>(index)];
      CreateButton(key, Frame2.hwnd, x, y, kKey, kKey, KeyCaption(index, false));
      // The index is captured by value, since each handler runs long after the loop.
      key.Click = [this, index] { MyButton_Click(index); };
      x += kKey + kGap;
    }
    if (r == 3) {
      CreateButton(cmdInsert, Frame2.hwnd, 10, y, 70, kKey, L"Insert");
      // x now stands just past the last key, so Delete follows the row whatever its length.
      CreateButton(cmdDelete, Frame2.hwnd, x, y, 70, kKey, L"Delete");
    }
  }
  const int y5 = 20 + 4 * (kKey + kGap);
  CreateButton(cmdShift, Frame2.hwnd, 10, y5, 80, kKey, L"Shift");
  CreateButton(cmdSpace, Frame2.hwnd, 100, y5, 260, kKey, L"Space");
  CreateButton(cmdCopy, Frame2.hwnd, 370, y5, 80, kKey, L"Copy");
  cmdShift.Click = [this] { cmdShift_Click(); };
  cmdInsert.Click = [this] { cmdInsert_Click(); };
  cmdSpace.Click = [this] { cmdSpace_Click(); };
  cmdDelete.Click = [this] { cmdDelete_Click(); };
  cmdCopy.Click = [this] { cmdCopy_Click(); };
}

void frmVir::ShowLayer(bool shifted) {
  for (int i = 0; i < kVirtualKeyCount; ++i)
    if (KeyChangesWithShift(i)) MyButton[static_cast<size_t>(i)].SetCaption(KeyCaption(i, shifted));
}

void frmVir::Type(const std::wstring& text) {
  // SetSelText replaces the selection, so the selected text is put back in front: with "ab"
  // selected, "x" gives "abx". Otherwise the text goes to the end, wherever the caret is.
  if (InsertMode == 1)
    txtPassword.SetSelText(txtPassword.SelText() + text);
  else
    txtPassword.SetText(txtPassword.Text() + text);
}

void frmVir::MyButton_Click(int index) {
  if (index < 0 || index >= kVirtualKeyCount) return;
  // Read before Original() below changes the captions back, as TypedText needs the one the user
  // clicked.
  const std::wstring caption = MyButton[static_cast<size_t>(index)].Caption();
  Type(TypedText(index, caption, ShiftMode == 1));
  InsertMode = 0;
  if (ShiftMode == 1) {
    ShiftMode = 0;
    Original();
  }
}

void frmVir::cmdShift_Click() {
  // A second press does not turn Shift off; only a character key does.
  ShiftMode = 1;
  ShowLayer(true);
}

void frmVir::Original() { ShowLayer(false); }

void frmVir::cmdInsert_Click() { InsertMode = 1; }

void frmVir::cmdSpace_Click() {
  Type(L" ");
  // Space ends insert mode but leaves a pending Shift for the next character key.
  InsertMode = 0;
}

// Removes the selected text only; with nothing selected the box stays as it is.
void frmVir::cmdDelete_Click() { txtPassword.SetSelText(L""); }

void frmVir::cmdCopy_Click() {
  if (!OpenClipboard(hwnd)) return;
  EmptyClipboard();
  const std::wstring text = txtPassword.Text();
  // The clipboard text needs its closing null: "abc" takes 8 bytes.
  const size_t bytes = (text.size() + 1) * sizeof(wchar_t);
  if (HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes)) {
    memcpy(GlobalLock(memory), text.c_str(), bytes);
    GlobalUnlock(memory);
    // Once accepted, the memory belongs to the system and must not be freed here; only a refusal
    // leaves it to this code.
    if (!SetClipboardData(CF_UNICODETEXT, memory)) GlobalFree(memory);
  }
  CloseClipboard();
}

void frmVir::Command1_Click() { Hide(); }

}  // namespace delmo::app
