// The on-screen keyboard through clicks on its keys.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <functional>

#include "tests/app/click.h"
#include "app/frm_vir.h"
#include "app/virtual_keys.h"
#include "tests/support/pixels.h"
#include "tests/support/pump.h"

namespace delmo::app {
namespace {

// A step of a click sequence: a key by index, a named button, or a caret placement.
struct Step {
  // A negative key or caretAt and a null button mean the step does not use that field. Zero could
  // not be the mark, since 0 is both the Q key's index and a valid caret position.
  int key = -1;
  tkbutton frmVir::*button = nullptr;
  int caretAt = -1;
  int selectLength = 0;
};
Step K(int index) { return {index}; }
Step B(tkbutton frmVir::*b) { return {-1, b}; }
Step Caret(int at, int length = 0) { return {-1, nullptr, at, length}; }

class KeyboardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    kb.Show();
    kb.txtPassword.SetText(L"");
    kb.ShiftMode = kb.InsertMode = 0;
    kb.Original();
  }
  void Run(const std::vector<Step>& steps) {
    for (const Step& s : steps) {
      if (s.key >= 0) app::testing::ClickCentre(kb.MyButton[static_cast<size_t>(s.key)].hwnd);
      if (s.button) app::testing::ClickCentre((kb.*s.button).hwnd);
      if (s.caretAt >= 0) kb.txtPassword.SetSel(s.caretAt, s.selectLength);
    }
  }
  frmVir& kb = forms::Instance<frmVir>();
};

// Indices into kb.MyButton, which do not follow the screen: 0 has index 36 and 1 has index 45,
// although 1 stands at the left of its row.
constexpr int kQ = 0, kA = 12, kZero = 36, kOne = 45, kSemicolon = 21, kBracket = 10;

// Insert holds for one key, like Shift: with the caret at 1 in "abc", q gives "aqbc" and ends the
// mode, so the a after it is appended and the text is "aqbca". With "ab" selected, q goes in
// behind the selection and does not replace it, giving "abqc".
TEST_F(KeyboardTest, ClickSequencesTypeWhatTheKeysShow) {
  struct Case {
    const char* what;
    std::wstring start;
    std::vector<Step> steps;
    std::wstring text;
  };
  const Case cases[] = {
      {"letters in lower case", L"", {K(kQ), K(kA)}, L"qa"},
      {"Shift holds for one key", L"", {B(&frmVir::cmdShift), K(kQ), K(kQ)}, L"Qq"},
      {"shifted number key", L"", {B(&frmVir::cmdShift), K(kZero)}, L")"},
      {"plain number key", L"", {K(kZero), K(kOne)}, L"01"},
      {"shifted punctuation", L"", {B(&frmVir::cmdShift), K(kSemicolon), K(kBracket)}, L":["},
      {"Space does not end Shift", L"", {B(&frmVir::cmdShift), B(&frmVir::cmdSpace), K(kA)}, L" A"},
      {"Shift twice is Shift once", L"", {B(&frmVir::cmdShift), B(&frmVir::cmdShift), K(kA), K(kA)}, L"Aa"},
      {"Insert types at the caret once", L"abc", {Caret(1), B(&frmVir::cmdInsert), K(kQ), K(kA)}, L"aqbca"},
      {"Insert keeps the selection before the key", L"abc", {Caret(0, 2), B(&frmVir::cmdInsert), K(kQ)}, L"abqc"},
      {"Space ends Insert", L"abc", {Caret(1), B(&frmVir::cmdInsert), B(&frmVir::cmdSpace), K(kQ)}, L"a bcq"},
      {"normal typing appends wherever the caret is", L"abc", {Caret(0), K(kQ)}, L"abcq"},
      {"Delete removes the selection", L"abcd", {Caret(1, 2), B(&frmVir::cmdDelete)}, L"ad"},
      {"Delete without a selection changes nothing", L"abcd", {Caret(2), B(&frmVir::cmdDelete)}, L"abcd"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // GoogleTest calls SetUp once per test, not per table row, so each case resets the text, modes
    // and captions itself.
    SetUp();
    kb.txtPassword.SetText(c.start);
    Run(c.steps);
    EXPECT_EQ(kb.txtPassword.Text(), c.text);
    // Holds for every case because wherever Shift is clicked, a character key comes later and ends
    // it.
    EXPECT_EQ(kb.ShiftMode, 0);
  }
}

TEST_F(KeyboardTest, ShiftShowsTheShiftedLayerUntilACharacterKey) {
  Run({B(&frmVir::cmdShift)});
  delmo::testing::PumpUntilIdle();
  delmo::testing::SaveArtifact(delmo::testing::CaptureClient(kb.hwnd), L"keyboard_shifted");
  EXPECT_EQ(kb.MyButton[kOne].Caption(), L"!");
  EXPECT_EQ(kb.MyButton[22].Caption(), L"\"");
  EXPECT_EQ(kb.MyButton[kQ].Caption(), L"Q");
  Run({B(&frmVir::cmdSpace)});
  EXPECT_EQ(kb.MyButton[kZero].Caption(), L")") << "Space leaves the shifted layer up";
  Run({K(kQ)});
  for (int i = 33; i <= 45; ++i) EXPECT_EQ(kb.MyButton[static_cast<size_t>(i)].Caption(), KeyCaption(i, false));
  EXPECT_EQ(kb.MyButton[kOne].Caption(), L"1");
  EXPECT_EQ(kb.MyButton[kZero].Caption(), L"0");
}

TEST_F(KeyboardTest, TheNumberRowRunsFromOneAtTheLeft) {
  std::vector<std::pair<LONG, std::wstring>> keys;  // left edge, caption
  for (int index : KeyboardRows().front()) {
    RECT r{};
    GetWindowRect(kb.MyButton[static_cast<size_t>(index)].hwnd, &r);
    keys.emplace_back(r.left, kb.MyButton[static_cast<size_t>(index)].Caption());
  }
  // Pairs sort by left edge first, so the captions are joined in screen order, not index order.
  std::sort(keys.begin(), keys.end());
  std::wstring shown;
  for (const auto& k : keys) shown += k.second;
  EXPECT_EQ(shown, L"1234567890-=\\");
}

std::wstring ClipboardText() {
  // Stands for a clipboard that cannot be opened or holds no Unicode text, so a copied empty
  // string can be told from no copy at all.
  std::wstring text = L"<none>";
  if (!OpenClipboard(nullptr)) return text;
  if (HANDLE h = GetClipboardData(CF_UNICODETEXT)) {
    // The clipboard owns this handle, so the text is copied out before the unlock and close, and
    // the handle is not freed.
    text = static_cast<const wchar_t*>(GlobalLock(h));
    GlobalUnlock(h);
  }
  CloseClipboard();
  return text;
}

TEST_F(KeyboardTest, CopyPutsTheWholeTextOnTheClipboardEvenAnEmptyOne) {
  for (const std::wstring text : {L"p4ss word", L""}) {
    kb.txtPassword.SetText(text);
    // With one character selected, a Copy that took just the selection would give "p" and fail.
    kb.txtPassword.SetSel(0, 1);
    Run({B(&frmVir::cmdCopy)});
    EXPECT_EQ(ClipboardText(), text);
  }
}

TEST_F(KeyboardTest, ExitHidesAndKeepsTextCaptionsAndModes) {
  // Q comes first because a character key after Shift or Insert would end the mode that has to
  // survive the exit.
  Run({K(kQ), B(&frmVir::cmdShift), B(&frmVir::cmdInsert)});
  Run({B(&frmVir::Command1)});
  EXPECT_FALSE(IsWindowVisible(kb.hwnd));
  kb.Show();
  EXPECT_EQ(kb.txtPassword.Text(), L"q");
  EXPECT_EQ(kb.ShiftMode, 1);
  EXPECT_EQ(kb.InsertMode, 1);
  EXPECT_EQ(kb.MyButton[kOne].Caption(), L"!");
  EXPECT_EQ(kb.Caption(), L"QEN Virtual Keyboard");
}

}  // namespace
}  // namespace delmo::app
