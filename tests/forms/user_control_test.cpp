// The base of the owner-drawn controls: own class, extender properties in twips, ambient and
// form notifications, life token.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "forms/format.h"
#include "forms/user_control.h"
#include "tests/forms/test_form.h"

namespace delmo::forms {
namespace {

// Checks the control base through a subclass that records what reaches its overrides: ambient
// changes, activations, WM_USER messages and a property read. The tests create it on a TestForm,
// cause each event with real window calls, and then compare the records. The form is declared
// before the probe, so on leaving the scope the probe is destroyed first, while its parent window
// still exists.
class Probe : public UserControl {
 public:
  std::vector<std::wstring> ambient_changes;
  std::vector<bool> activations;
  int user_messages = 0;
  int caption_read = 0;
  void AmbientChanged(std::wstring_view name) override { ambient_changes.emplace_back(name); }
  void FormActivated(bool active) override { activations.push_back(active); }
  void ReadProperties(const PropertyBag& bag) override { caption_read = bag.ReadProperty<int>(L"Value", 5); }

 protected:
  const wchar_t* ClassName() const override { return L"DELMO.Test.Probe"; }
  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override {
    // The new count is the message result, so a caller of SendMessageW sees that this override
    // ran. Other messages must go on to the base.
    if (msg == WM_USER) return ++user_messages;
    return UserControl::WindowProc(msg, wp, lp);
  }
};

TEST(UserControl, OwnClassMessagesAndExtenderTwips) {
  testing::TestForm form;
  form.LoadForm();
  Probe probe;
  // Create takes pixels, while the position and size properties speak twips, hence the conversions
  // below.
  ASSERT_TRUE(probe.Create(form.hwnd, 10, 20, 100, 50, WS_CHILD | WS_VISIBLE | WS_TABSTOP));
  wchar_t cls[64] = {};
  GetClassNameW(probe.hwnd, cls, 64);
  EXPECT_STREQ(cls, L"DELMO.Test.Probe");
  EXPECT_EQ(SendMessageW(probe.hwnd, WM_USER, 0, 0), 1);
  EXPECT_EQ(Control::FromHwnd(probe.hwnd), &probe);

  EXPECT_EQ(probe.Left(), PixelsToTwipsX(10));
  EXPECT_EQ(probe.Top(), PixelsToTwipsY(20));
  EXPECT_EQ(probe.Width(), PixelsToTwipsX(100));
  EXPECT_EQ(probe.Height(), PixelsToTwipsY(50));
  probe.SetWidth(PixelsToTwipsX(200));
  probe.SetTop(PixelsToTwipsY(30));
  RECT rc;
  GetClientRect(probe.hwnd, &rc);
  // The probe has no border style, so its client area is as wide as the window.
  EXPECT_EQ(rc.right, 200);
  EXPECT_EQ(probe.Top(), PixelsToTwipsY(30));
  // Setting the width and the top must leave the left edge where it was.
  EXPECT_EQ(probe.Left(), PixelsToTwipsX(10));

  PropertyBag bag;
  probe.ReadProperties(bag);
  // The bag is empty, so the default passed to ReadProperty comes back.
  EXPECT_EQ(probe.caption_read, 5);
  EXPECT_TRUE(probe.Ambient().UserMode);
}

TEST(UserControl, FocusAndActivationReachTheControl) {
  testing::TestForm form;
  form.Show();
  Probe probe;
  ASSERT_TRUE(probe.Create(form.hwnd, 0, 0, 50, 20, WS_CHILD | WS_VISIBLE | WS_TABSTOP));
  SetFocus(probe.hwnd);
  EXPECT_TRUE(probe.Ambient().DisplayAsDefault);
  SetFocus(form.hwnd);
  EXPECT_FALSE(probe.Ambient().DisplayAsDefault);
  // One entry for gaining the focus and one for losing it. Only the name is passed, so the new
  // value has to be read from Ambient().
  EXPECT_EQ(probe.ambient_changes, (std::vector<std::wstring>{L"DisplayAsDefault", L"DisplayAsDefault"}));

  // Sent straight to the form, so the result does not hang on which window the desktop really
  // activates.
  SendMessageW(form.hwnd, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), 0);
  SendMessageW(form.hwnd, WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, 0), 0);
  EXPECT_EQ(probe.activations, (std::vector<bool>{false, true}));
}

TEST(UserControl, TheAliveTokenEndsWithTheControl) {
  testing::TestForm form;
  form.LoadForm();
  // On the heap, so the control can end while its form is still there.
  auto* probe = new Probe;
  ASSERT_TRUE(probe->Create(form.hwnd, 0, 0, 10, 10));
  // Copied now, because the object cannot be read after the delete.
  HWND window = probe->hwnd;
  auto token = probe->AliveToken();
  EXPECT_FALSE(token.expired());
  delete probe;
  EXPECT_TRUE(token.expired());
  EXPECT_FALSE(IsWindow(window));
}

}  // namespace
}  // namespace delmo::forms
