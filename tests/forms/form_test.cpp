// Forms: load on first show, unload hides and reloads, modal shows, one global instance.
#include <gtest/gtest.h>
#include <windows.h>

#include "forms/controls.h"
#include "forms/form.h"
#include "tests/forms/test_form.h"
#include "tests/support/pump.h"

namespace delmo::forms {
namespace {

using testing::TestForm;

// Follows forms through load, show, unload and show again, counting Load calls and checking the
// real window at each step. Two kinds of form behave differently on reopening. One that a test
// declares itself keeps its object and window and merely loads again, whereas one reached through
// Instance is made anew at the same address, unless one of its own handlers is still running. The
// tests send WM_CLOSE for the user's way of closing and call Unload for the program's way.
TEST(Form, UnloadHidesAndTheNextShowRunsLoadAgain) {
  TestForm form;
  EXPECT_EQ(form.hwnd, nullptr) << "no window before first use";
  form.Show();
  ASSERT_NE(form.hwnd, nullptr);
  HWND window = form.hwnd;
  EXPECT_EQ(form.loads, 1);
  EXPECT_TRUE(IsWindowVisible(window));
  form.Show();
  EXPECT_EQ(form.loads, 1) << "showing a loaded form does not load it again";

  EXPECT_TRUE(form.Unload());
  EXPECT_FALSE(IsWindowVisible(window));
  EXPECT_TRUE(IsWindow(window)) << "unload keeps the window";
  EXPECT_FALSE(form.Loaded());
  form.Show();
  EXPECT_EQ(form.loads, 2);
  EXPECT_EQ(form.hwnd, window);
}

TEST(Form, CloseAsksQueryUnloadWhichMayCancel) {
  TestForm form;
  std::vector<int> modes;
  bool cancel = true;
  // Returning true refuses the unload. The mode tells who asked: the window's close command or the
  // program's own call.
  form.QueryUnload = [&](int mode) {
    modes.push_back(mode);
    return cancel;
  };
  form.Show();
  SendMessageW(form.hwnd, WM_CLOSE, 0, 0);
  EXPECT_TRUE(IsWindowVisible(form.hwnd));
  EXPECT_TRUE(form.Loaded());
  EXPECT_FALSE(form.Unload());
  cancel = false;
  SendMessageW(form.hwnd, WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindowVisible(form.hwnd));
  // Three requests, in order: a close refused, an Unload refused, and a close let through. The
  // handler is asked each time.
  EXPECT_EQ(modes, (std::vector<int>{kUnloadControlMenu, kUnloadCode, kUnloadControlMenu}));
}

TEST(Form, AHandlerMayUnloadItsOwnFormAndGoOnUsingItsControls) {
  TestForm form;
  form.LoadForm();
  CheckBox box;
  ASSERT_TRUE(box.Create(form.hwnd, 0, 0, 100, 20, L"x"));
  bool still_there = false;
  // After this handler returns, control goes back into the click processing of the box's own
  // window. Unload must therefore only hide the form; destroying the windows here would pull them
  // from under that code.
  box.Click = [&] {
    form.Unload();
    box.SetCaption(L"after unload");
    still_there = IsWindow(box.hwnd) && IsWindow(form.hwnd);
  };
  SendMessageW(box.hwnd, BM_CLICK, 0, 0);
  EXPECT_TRUE(still_there);
}

TEST(Form, ShowModalDisablesTheOtherFormsUntilItIsHidden) {
  TestForm main(L"main"), other(L"other"), dialog(L"dialog");
  main.Show();
  other.Show();
  // Each flag starts as the opposite of what is expected, so the test fails if the tick never
  // runs.
  bool main_enabled_inside = true, other_enabled_inside = true, dialog_enabled_inside = false;
  // ShowModal does not return until the dialog is hidden, so whatever closes it has to be set
  // going beforehand and run from the modal message loop.
  Timer closer;
  closer.Tick = [&] {
    // Stopped first, so that it cannot tick again once the dialog has gone.
    closer.SetEnabled(false);
    main_enabled_inside = IsWindowEnabled(main.hwnd);
    other_enabled_inside = IsWindowEnabled(other.hwnd);
    dialog_enabled_inside = IsWindowEnabled(dialog.hwnd);
    dialog.Unload();
  };
  closer.SetInterval(50);
  closer.SetEnabled(true);
  dialog.ShowModal(main);  // returns once the timer unloads it
  EXPECT_FALSE(main_enabled_inside);
  EXPECT_FALSE(other_enabled_inside);
  EXPECT_TRUE(dialog_enabled_inside);
  EXPECT_TRUE(IsWindowEnabled(main.hwnd));
  EXPECT_TRUE(IsWindowEnabled(other.hwnd));
  EXPECT_FALSE(IsWindowVisible(dialog.hwnd));
  EXPECT_EQ(dialog.loads, 1);
}

// Instance keeps one object per type. A type of its own gives this test a form that no other test
// has loaded, which the check for a null window needs.
struct OnlyForm : TestForm {
  OnlyForm() : TestForm(L"only") {}
};

TEST(Form, InstanceIsCreatedOnFirstUseAndStaysTheSame) {
  OnlyForm& a = Instance<OnlyForm>();
  OnlyForm& b = Instance<OnlyForm>();
  EXPECT_EQ(&a, &b);
  EXPECT_EQ(a.hwnd, nullptr);
  a.LoadForm();
  EXPECT_EQ(Form::FromWindow(a.hwnd), &a);
  EXPECT_EQ(a.loads, 1);
}

// A form whose window the system refuses (as with no display): its creation fails.
struct RefusedForm : TestForm {
  RefusedForm() : TestForm(L"refused") {}
  LRESULT OnMessage(UINT msg, WPARAM wp, LPARAM lp) override {
    // Answering -1 to WM_CREATE makes Windows destroy the new window and return a null handle from
    // its creation.
    return msg == WM_CREATE ? -1 : TestForm::OnMessage(msg, wp, lp);
  }
};

TEST(Form, WithoutItsWindowAFormIsNeitherLoadedNorShown) {
  RefusedForm f;
  // LoadForm still returns the form itself, so a caller learns of the failure from hwnd or Loaded,
  // not from the reference.
  Form& loaded = f.LoadForm();
  EXPECT_EQ(&loaded, &f);
  EXPECT_EQ(loaded.hwnd, nullptr);
  EXPECT_FALSE(loaded.Loaded());
  EXPECT_EQ(f.loads, 0) << "Load works on controls that do not exist";
  f.Show();
  EXPECT_EQ(f.loads, 0);
  EXPECT_EQ(f.hwnd, nullptr);
}

// A form of the program with a box and a member a user's actions change.
struct DesignedForm : TestForm {
  explicit DesignedForm(std::wstring caption = L"designed") : TestForm(std::move(caption)) {}
  CheckBox box;
  int touched = 0;

 protected:
  // The box starts ticked, with value 1. Clicking it gives 0, so a later 1 can only come from the
  // form being built again.
  void CreateControls() override { box.Create(hwnd, 0, 0, 100, 20, L"Tick", 1); }
};

TEST(Form, AClosedFormOfTheProgramOpensAgainAsDesigned) {
  auto& f = Instance<DesignedForm>();
  f.Show();
  SendMessageW(f.box.hwnd, BM_CLICK, 0, 0);  // the user unticks it
  EnableWindow(f.box.hwnd, FALSE);
  f.touched = 5;
  f.Show();
  EXPECT_EQ(f.box.Value(), 0) << "showing a loaded form renews nothing";

  SendMessageW(f.hwnd, WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindowVisible(f.hwnd));
  EXPECT_EQ(f.box.Value(), 0) << "a closed form keeps its state until it opens again";
  f.Show();
  EXPECT_TRUE(IsWindowVisible(f.hwnd));
  EXPECT_EQ(Form::FromWindow(f.hwnd), &f) << "the same object, made anew";
  EXPECT_EQ(f.box.Value(), 1);
  EXPECT_TRUE(IsWindowEnabled(f.box.hwnd));
  EXPECT_EQ(f.touched, 0);
  // The counter belongs to the object and starts over with it: 1 here means a new object, where a
  // mere second load would give 2.
  EXPECT_EQ(f.loads, 1);
  f.Unload();
}

// A separate type, and so a separate instance from the one the test above has used.
struct ReopenedInsideForm : DesignedForm {
  ReopenedInsideForm() : DesignedForm(L"reopened inside") {}
};

TEST(Form, AFormReopenedInsideItsOwnHandlerIsOnlyLoadedAgain) {
  auto& f = Instance<ReopenedInsideForm>();
  f.Show();
  HWND window = f.hwnd;
  bool still_there = false;
  // Renewing the form at this point would destroy the box and this very handler while it runs. The
  // form is only loaded again instead, which the count of 2 and the unchanged window show.
  f.box.Click = [&] {
    SendMessageW(f.hwnd, WM_CLOSE, 0, 0);
    f.Show();  // as a nested message loop could: the handler below still runs
    f.box.SetCaption(L"after reopening");
    still_there = IsWindow(f.box.hwnd) && f.hwnd == window;
  };
  SendMessageW(f.box.hwnd, BM_CLICK, 0, 0);
  EXPECT_TRUE(still_there);
  EXPECT_EQ(f.loads, 2);
  EXPECT_TRUE(IsWindowVisible(f.hwnd));
  SendMessageW(f.hwnd, WM_CLOSE, 0, 0);
  f.Show();  // nothing of it runs now: renewed
  EXPECT_EQ(f.loads, 1);
  wchar_t caption[32]{};
  GetWindowTextW(f.box.hwnd, caption, 32);
  // The caption set inside the handler is gone and the designed one is back, so this time the
  // controls were created again.
  EXPECT_STREQ(caption, L"Tick");
  f.Unload();
}

}  // namespace
}  // namespace delmo::forms
