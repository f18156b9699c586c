// The intrinsic controls on a real (hidden) form: values, events and notification routing.
#include <gtest/gtest.h>
#include <windows.h>
#include <algorithm>
#include <commctrl.h>
#include <vector>

#include "forms/controls.h"
#include "forms/yield.h"
#include "tests/forms/test_form.h"
#include "tests/support/pixels.h"
#include "tests/support/pump.h"

namespace delmo::forms {
namespace {

using testing::TestForm;

// Drives the controls through real window messages on a form that SetUp loads anew for each test.
// Each test creates its controls as children of that form, hooks their events to counters, then
// acts either through the control's methods or through messages like those the user's input gives.
// It then compares the events, the stored value and what the window itself reports. The assertion
// in SetUp keeps a test body from running when the form has no window. Tests that depend on posted
// messages, painting or timers must pump before they look, since nothing arrives until then.
class ControlsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    form.LoadForm();
    ASSERT_NE(form.hwnd, nullptr);
  }
  TestForm form;
};

enum class Act { kSet, kUserClick };
// One row of the check box table: the value before, the action, then the value and the number of
// Click events expected after it. A user click ignores arg.
struct CheckCase {
  int start;
  Act act;
  int arg;
  int value;
  int clicks;
};

TEST_F(ControlsTest, CheckBoxClickFiresOnlyWhenTheValueChanges) {
  // The values run from 0 to 2. Setting 3 or -1 on a box at 1 leaves it at 1 without a Click, as
  // does setting 1 again. A user click takes 0 to 1 and 1 to 0, and from 2 it goes to 1.
  const CheckCase cases[] = {
      {0, Act::kSet, 1, 1, 1},       {1, Act::kSet, 1, 1, 0},       {0, Act::kSet, 2, 2, 1},
      {2, Act::kSet, 2, 2, 0},       {1, Act::kSet, 0, 0, 1},       {2, Act::kSet, 0, 0, 1},
      {1, Act::kSet, 3, 1, 0},       {1, Act::kSet, -1, 1, 0},      {0, Act::kUserClick, 0, 1, 1},
      {1, Act::kUserClick, 0, 0, 1}, {2, Act::kUserClick, 0, 1, 1},
  };
  for (const CheckCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "start " << c.start << " act " << static_cast<int>(c.act) << " arg "
                                      << c.arg);
    // A new box for each row, with the handler attached after creation, so the start value cannot
    // add to the count.
    CheckBox box;
    ASSERT_TRUE(box.Create(form.hwnd, 10, 10, 120, 20, L"&Option", c.start));
    int clicks = 0;
    // No row expects -1, so a handler that read nothing cannot pass for one that saw the right
    // value.
    int seen = -1;
    box.Click = [&] {
      ++clicks;
      seen = box.Value();
    };
    if (c.act == Act::kSet)
      box.SetValue(c.arg);
    else
      SendMessageW(box.hwnd, BM_CLICK, 0, 0);
    EXPECT_EQ(box.Value(), c.value);
    EXPECT_EQ(clicks, c.clicks);
    if (clicks) {
      EXPECT_EQ(seen, c.value) << "Click sees the new value";
    }
    EXPECT_EQ(SendMessageW(box.hwnd, BM_GETCHECK, 0, 0), c.value) << "the window shows the value";
  }
}

TEST_F(ControlsTest, CheckBoxAccessKeyTogglesThroughTheForm) {
  CheckBox box;
  ASSERT_TRUE(box.Create(form.hwnd, 10, 10, 120, 20, L"Run at &Startup"));
  int clicks = 0;
  box.Click = [&] { ++clicks; };
  form.Show();
  // Alt+S as the keyboard delivers it, picked up by the pump a scan yields to.
  PostMessageW(box.hwnd, WM_SYSCHAR, L'S', 1 << 29);
  // The key was posted, not sent, so the box changes only when this pump takes the message from
  // the queue.
  DoEvents();
  EXPECT_EQ(box.Value(), 1);
  EXPECT_EQ(clicks, 1);
  // No control here has x as its access key, so the form must leave the message unhandled.
  MSG other{box.hwnd, WM_SYSCHAR, L'x', 0};
  EXPECT_FALSE(form.PreTranslate(other));
}

TEST_F(ControlsTest, ContainersPassChildNotificationsToTheForm) {
  Frame frame;
  ASSERT_TRUE(frame.Create(form.hwnd, 0, 0, 300, 200, L"Options"));
  PictureBox picture;
  ASSERT_TRUE(picture.Create(frame.hwnd, 10, 20, 200, 150));
  CheckBox box;
  ASSERT_TRUE(box.Create(picture.hwnd, 5, 5, 120, 20, L"Nested"));
  int clicks = 0;
  box.Click = [&] { ++clicks; };
  // A button notifies its direct parent, here the picture box. The click reaches box.Click only if
  // the containers pass that notification on.
  SendMessageW(box.hwnd, BM_CLICK, 0, 0);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(box.Value(), 1);

  // The colour request of a check box two containers down reaches the check box.
  box.SetForeColor(RGB(0, 0, 255));
  box.SetBackColor(RGB(1, 2, 3));
  HDC dc = GetDC(box.hwnd);
  // Sent by hand in place of the request a check box makes when it paints. The answer is the
  // background brush, and the colours are left in the device context, where the next lines read
  // them. Two unusual colours show that they came from this box and not from a default.
  LRESULT answer = SendMessageW(picture.hwnd, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                                reinterpret_cast<LPARAM>(box.hwnd));
  EXPECT_NE(answer, 0);
  EXPECT_EQ(GetTextColor(dc), RGB(0, 0, 255));
  EXPECT_EQ(GetBkColor(dc), RGB(1, 2, 3));
  ReleaseDC(box.hwnd, dc);
}

TEST_F(ControlsTest, LabelStoresCaptionsAndPaintsThemAtTheNextPump) {
  form.Show();
  Label label;
  ASSERT_TRUE(label.Create(form.hwnd, 0, 0, 200, 20, L"File Scanned : 0 file(s)"));
  label.SetForeColor(RGB(0, 0, 0));
  label.SetBackColor(RGB(255, 255, 255));
  // Gets the first painting out of the way, so that the update region found later comes from the
  // new captions alone.
  delmo::testing::PumpUntilIdle();
  int changes = 0;
  label.Change = [&] { ++changes; };
  label.SetCaption(L"File Scanned : 0 file(s)");
  // Setting the caption it already has is no change and raises no event.
  EXPECT_EQ(changes, 0);
  // Every caption differs from the one before, hence 500 events. The loop never pumps, so the
  // drawing is left for the next pump while the window text is already current.
  for (int i = 1; i <= 500; ++i) label.SetCaption(L"File Scanned : " + std::to_wstring(i) + L" file(s)");
  EXPECT_EQ(changes, 500);
  EXPECT_EQ(label.Caption(), L"File Scanned : 500 file(s)");
  wchar_t text[64] = {};
  GetWindowTextW(label.hwnd, text, 64);
  EXPECT_STREQ(text, L"File Scanned : 500 file(s)");
  EXPECT_TRUE(GetUpdateRect(label.hwnd, nullptr, FALSE)) << "nothing drawn yet";
  delmo::testing::PumpUntilIdle();
  EXPECT_FALSE(GetUpdateRect(label.hwnd, nullptr, FALSE)) << "painted at the pump";
  delmo::testing::Pixels shot = delmo::testing::CaptureClient(label.hwnd);
  ASSERT_FALSE(shot.empty());
  int ink = 0;
  // Counts only pixels of exactly the fore colour; smoothed edges of letters do not add to it.
  for (COLORREF c : shot.data) ink += c == RGB(0, 0, 0);
  EXPECT_GT(ink, 20) << "the text is drawn in the fore colour";
  EXPECT_EQ(shot.at(shot.width - 1, shot.height - 1), RGB(255, 255, 255)) << "on the back colour";
}

TEST_F(ControlsTest, TextBoxSelectionReadsAndReplaces) {
  TextBox text;
  ASSERT_TRUE(text.Create(form.hwnd, 0, 0, 200, 20));
  text.SetText(L"hello world");
  // The arguments are start and length: 6 and 5 cover the characters at 6 to 10, the word "world".
  text.SetSel(6, 5);
  EXPECT_EQ(text.SelText(), L"world");
  text.SetSelText(L"there");
  EXPECT_EQ(text.Text(), L"hello there");
  // A length of 0 is a bare insertion point, so the replacement below removes nothing and puts ">"
  // in front of the text.
  text.SetSel(0, 0);
  EXPECT_EQ(text.SelText(), L"");
  text.SetSelText(L">");
  EXPECT_EQ(text.Text(), L">hello there");
}

TEST_F(ControlsTest, ListBoxItemsAndSelection) {
  ListBox list;
  ASSERT_TRUE(list.Create(form.hwnd, 0, 0, 200, 100));
  int clicks = 0;
  list.Click = [&] { ++clicks; };
  list.AddItem(L"C:\\*.*");
  list.AddItem(L"E:\\*.*");
  list.AddItem(L"F:\\*.*");
  EXPECT_EQ(list.ListCount(), 3);
  EXPECT_EQ(list.ListIndex(), -1);
  EXPECT_EQ(list.List(1), L"E:\\*.*");
  // Three items have the indexes 0 to 2; reading just past either end gives an empty text, not an
  // error.
  EXPECT_EQ(list.List(3), L"");
  EXPECT_EQ(list.List(-1), L"");
  list.SetListIndex(2);
  // Selecting the same item again raises no second Click, which is why the count below is 1.
  list.SetListIndex(2);
  EXPECT_EQ(list.ListIndex(), 2);
  EXPECT_EQ(clicks, 1);
  list.RemoveItem(0);
  // No item 7 exists, so this removes nothing; the count falls from 3 to 2 through the line above
  // alone.
  list.RemoveItem(7);
  EXPECT_EQ(list.ListCount(), 2);
  EXPECT_EQ(list.List(0), L"E:\\*.*");
  list.Clear();
  EXPECT_EQ(list.ListCount(), 0);
}

TEST_F(ControlsTest, TabStripShowsOnlyTheSelectedPage) {
  TabStrip tabs;
  ASSERT_TRUE(tabs.Create(form.hwnd, 0, 0, 300, 200));
  Label malware, registry;
  ASSERT_TRUE(malware.Create(form.hwnd, 10, 30, 100, 20, L"malware"));
  // Both labels take the same rectangle, as the pages of a tab strip do, so just one of them may
  // be visible at a time.
  ASSERT_TRUE(registry.Create(form.hwnd, 10, 30, 100, 20, L"registry"));
  int clicks = 0;
  tabs.Click = [&] { ++clicks; };
  // The first tab added becomes the selected one without a Click; the count of 1 after Select(1)
  // relies on that.
  tabs.AddTab(L"Malware", {&malware});
  tabs.AddTab(L"Registry", {&registry});
  EXPECT_EQ(tabs.SelectedIndex(), 0);
  EXPECT_TRUE(malware.Visible());
  EXPECT_FALSE(registry.Visible());
  tabs.Select(1);
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(malware.Visible());
  EXPECT_TRUE(registry.Visible());
  tabs.Select(1);
  // Neither the tab already selected nor an index past the last tab raises Click or changes the
  // page.
  tabs.Select(5);
  EXPECT_EQ(clicks, 1);

  // A click on the first tab, as the mouse gives it.
  RECT first{};
  SendMessageW(tabs.hwnd, TCM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&first));
  LPARAM at = MAKELPARAM((first.left + first.right) / 2, (first.top + first.bottom) / 2);
  SendMessageW(tabs.hwnd, WM_LBUTTONDOWN, MK_LBUTTON, at);
  SendMessageW(tabs.hwnd, WM_LBUTTONUP, 0, at);
  EXPECT_EQ(tabs.SelectedIndex(), 0);
  EXPECT_EQ(clicks, 2);
  EXPECT_TRUE(malware.Visible());
  EXPECT_FALSE(registry.Visible());
}

TEST_F(ControlsTest, MenuRunsTheChosenItemThroughTheSeamAndWmCommand) {
  Menu sub;
  std::vector<int> ran;
  UINT enable = sub.Add(L"Enable RTP", [&] { ran.push_back(1); });
  Menu menu;
  menu.Add(L"RTP", nullptr, &sub);
  UINT open = menu.Add(L"Open DELMO Interface", [&] { ran.push_back(2); });
  menu.AddSeparator();
  menu.Add(L"Exit Application", [&] { ran.push_back(3); });
  // A command message carries only the id, so items of different menus must not share one or the
  // wrong handler would run.
  ASSERT_NE(enable, open);

  HMENU shown = nullptr;
  // Takes the place of the real popup, which would wait for the user. It gets the menu handle and
  // returns the id of the chosen item, with 0 for none.
  Menu::SetPopupSeam([&](HMENU m, HWND) {
    shown = m;
    return open;
  });
  menu.Popup(form.hwnd);
  Menu::SetPopupSeam([](HMENU, HWND) { return 0u; });  // dismissed
  menu.Popup(form.hwnd);
  Menu::SetPopupSeam(nullptr);
  EXPECT_EQ(shown, menu.handle());
  EXPECT_EQ(ran, std::vector<int>{2});

  // The submenu's item was never chosen in a popup; its id sent to the form as a command is enough
  // to run it.
  SendMessageW(form.hwnd, WM_COMMAND, MAKEWPARAM(enable, 0), 0);
  EXPECT_EQ(ran, (std::vector<int>{2, 1}));
}

TEST_F(ControlsTest, TimerTicksWhileEnabledAndNeverInsideItself) {
  Timer timer;
  int ticks = 0;
  int depth = 0;
  int max_depth = 0;
  timer.Tick = [&] {
    ++ticks;
    // Each handler lasts about four intervals, so further ticks fall due while it pumps. One of
    // them getting in would raise the depth to 2.
    max_depth = std::max(max_depth, ++depth);
    delmo::testing::PumpFor(40);  // a handler that pumps, as a scan does
    --depth;
  };
  timer.SetInterval(10);
  timer.SetEnabled(true);
  EXPECT_TRUE(delmo::testing::PumpUntil([&] { return ticks >= 3; }));
  timer.SetEnabled(false);
  int after_stop = ticks;
  delmo::testing::PumpFor(100);  // ten intervals in which nothing may tick
  EXPECT_EQ(ticks, after_stop);
  EXPECT_EQ(max_depth, 1);
}

TEST_F(ControlsTest, TimerStoppedInItsOwnTickTicksAgainWhenEnabled) {
  // A one-shot pattern: the handler stops its timer; the host starts it again later.
  Timer timer;
  int ticks = 0;
  timer.Tick = [&] {
    ++ticks;
    // Stopping from inside the handler must hold after it returns, and must not block the later
    // SetEnabled(true) from starting the timer again.
    timer.SetEnabled(false);
  };
  timer.SetInterval(10);
  timer.SetEnabled(true);
  EXPECT_TRUE(delmo::testing::PumpUntil([&] { return ticks >= 1; }));
  delmo::testing::PumpFor(100);  // ten intervals in which nothing more may tick
  EXPECT_EQ(ticks, 1);
  timer.SetEnabled(true);
  EXPECT_TRUE(delmo::testing::PumpUntil([&] { return ticks >= 2; }));
  delmo::testing::PumpFor(100);
  EXPECT_EQ(ticks, 2);
}

}  // namespace
}  // namespace delmo::forms
