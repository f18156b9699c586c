// Questions to the user: a scripted answerer in tests, the real dialogs otherwise.
#include <gtest/gtest.h>
#include <windows.h>

#include <deque>
#include <vector>

#include "forms/app.h"
#include "forms/prompts.h"
#include "tests/support/scripted_prompts.h"

namespace delmo::forms {
namespace {

// Checks both ways a question can be answered. With a script installed through SetPrompts, MsgBox
// and InputBox take their answers from its queues and each question is recorded; with nullptr the
// real dialogs return. The second test opens the real input dialog and lets a timer play the user,
// since the call does not return until the dialog closes.
TEST(Prompts, AScriptedAnswererGetsEveryQuestion) {
  testing::ScriptedPrompts script;
  script.boxes = {IDNO};
  script.inputs = {std::wstring(L"C:\\Temp"), std::nullopt};
  SetPrompts(&script);
  EXPECT_EQ(MsgBox(nullptr, L"Scan Finished", MB_ICONINFORMATION, L"Report"), IDNO);
  // The single scripted answer went to the first box; with the queue empty a message box answers
  // IDOK.
  EXPECT_EQ(MsgBox(nullptr, L"Restore Failed !", MB_ICONEXCLAMATION), IDOK);
  EXPECT_EQ(InputBox(nullptr, L"Folder ?"), std::optional<std::wstring>(L"C:\\Temp"));
  EXPECT_EQ(InputBox(nullptr, L"Again ?"), std::nullopt);
  // The script is a local object, so it must be taken out before it is destroyed.
  SetPrompts(nullptr);

  ASSERT_EQ(script.asked.size(), 4u);
  EXPECT_EQ(script.asked[0].text, L"Scan Finished");
  EXPECT_EQ(script.asked[0].title, L"Report");
  EXPECT_EQ(script.asked[0].flags, static_cast<UINT>(MB_ICONINFORMATION));
  EXPECT_EQ(script.asked[1].title, App::Title) << "the program's title by default";
  EXPECT_EQ(script.asked[2].title, App::Title);
  EXPECT_NE(&prompts(), &script) << "nullptr restores the real dialogs";
}

// The real input dialog, answered by a timer that finds it, types and presses a button.
struct DialogDriver {
  static inline std::wstring text;
  static inline int button = IDOK;
  static inline bool found = false;
  static void CALLBACK Tick(HWND, UINT, UINT_PTR id, DWORD) {
    HWND dlg = FindWindowW(L"#32770", L"Input test");
    // The dialog may not exist yet at the first tick; the timer goes on until it is found and only
    // then is killed.
    if (!dlg) return;
    KillTimer(nullptr, id);
    found = true;
    HWND edit = FindWindowExW(dlg, nullptr, L"Edit", nullptr);
    wchar_t def[64] = {};
    GetWindowTextW(edit, def, 64);
    // Putting the dialog's present text in front proves that the default was shown: "default" and
    // " typed" give "default typed".
    text = def + text;
    SetWindowTextW(edit, text.c_str());
    // Posted, so that this callback returns before the dialog handles the button and closes.
    PostMessageW(dlg, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
  }
};

TEST(Prompts, TheRealInputDialogReturnsTheTextOrNothing) {
  DialogDriver::text = L" typed";
  DialogDriver::button = IDOK;
  // Started before the dialog opens. It has no window of its own, so the dialog's message loop
  // delivers its ticks.
  SetTimer(nullptr, 0, 50, DialogDriver::Tick);
  auto answer = prompts().InputBox(nullptr, L"Your name ?", L"Input test", L"default");
  EXPECT_TRUE(DialogDriver::found);
  EXPECT_EQ(answer, std::optional<std::wstring>(L"default typed"));

  DialogDriver::found = false;
  DialogDriver::button = IDCANCEL;
  SetTimer(nullptr, 0, 50, DialogDriver::Tick);
  // Text is typed in this round too, but Cancel gives no value at all rather than an empty text.
  EXPECT_EQ(prompts().InputBox(nullptr, L"Your name ?", L"Input test", L""), std::nullopt);
  EXPECT_TRUE(DialogDriver::found);
}

}  // namespace
}  // namespace delmo::forms
