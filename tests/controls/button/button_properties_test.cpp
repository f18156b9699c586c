// The button's properties: assignment side effects, the layout's property bag, the window
// text, the region, bad input and GDI objects over many lives.
#include <string>
#include <vector>

#include "controls/button/button_colors.h"
#include "tests/support/scripted_prompts.h"
#include "forms/property_bag.h"
#include "tests/controls/button/button_fixture.h"
#include "tests/support/gdi_headroom.h"
#include "tests/support/pixels.h"

namespace delmo::controls::testing {
namespace {

// The caller owns the bitmap and has to delete it. It is made from the screen's DC because a fresh
// memory DC would give a monochrome one; it does not need that DC afterwards.
forms::PictureRef SomeBitmap() {
  HDC screen = GetDC(nullptr);
  HBITMAP bmp = CreateCompatibleBitmap(screen, 16, 16);
  ReleaseDC(nullptr, screen);
  return {bmp, nullptr, 16, 16};
}

// One button goes through all the steps, and each block builds on the state left by the one
// before, so the order counts.
TEST_F(ButtonTest, AssignmentSideEffects) {
  auto b = MakeButton();
  b->SetButtonStyle(2);
  b->SetBackColor(RGB(200, 150, 100));
  EXPECT_EQ(b->ColorScheme(), 3) << "an assigned colour leaves the schemes";
  EXPECT_EQ(b->BackColor(), RGB(200, 150, 100));
  b->SetColorScheme(1);
  EXPECT_NE(b->BackColor(), RGB(200, 150, 100)) << "the scheme's colour wins again";

  b->SetButtonStyle(4);
  // Read after the style is set, because the style may bring a scheme of its own.
  const long scheme = b->ColorScheme();
  b->SetBackColor(RGB(1, 2, 3));
  EXPECT_EQ(b->ColorScheme(), scheme) << "style 4 keeps its scheme";

  for (long style : {0L, 1L, 9L, 2L, 5L}) {
    b->SetShowFocusRect(style == 2);  // the opposite of what the style gives
    b->SetButtonStyle(style);
    // For style 0 the flag was just set to False and must come back True; for style 2 it was True
    // and must come back False.
    EXPECT_EQ(b->ShowFocusRect(), style == 0 || style == 1 || style == 9) << style;
  }
  b->SetButtonStyle(20);
  EXPECT_EQ(b->ButtonStyle(), 20) << "no range check";

  const forms::PictureRef pic = SomeBitmap();
  b->SetPictureHot(pic);
  EXPECT_EQ(b->PictureNormal(), pic) << "a hot picture without a normal one becomes the normal one";
  EXPECT_EQ(b->PictureHot(), forms::PictureRef{});
  // Now there is a normal picture, so this one stays the hot picture and can be seen to go when
  // the normal one is cleared.
  b->SetPictureHot(pic);
  b->SetPictureDown(pic);
  EXPECT_EQ(b->PictureDown(), pic);
  b->SetPictureNormal({});
  EXPECT_EQ(b->PictureHot(), forms::PictureRef{});
  EXPECT_EQ(b->PictureDown(), forms::PictureRef{});

  b->SetHandPointer(true);
  EXPECT_TRUE(b->HandPointer());
  EXPECT_EQ(b->MousePointer(), 0);
  // 99 stands for the button's own icon. Assigning one ends the hand pointer, and clearing it
  // returns to 0, not to the hand.
  b->SetMouseIcon({nullptr, LoadCursorW(nullptr, IDC_CROSS), 32, 32});
  EXPECT_FALSE(b->HandPointer());
  EXPECT_EQ(b->MousePointer(), 99);
  b->SetMouseIcon({});
  EXPECT_EQ(b->MousePointer(), 0);

  b->SetMode(0);
  b->SetValue(true);
  EXPECT_FALSE(b->Value()) << "a push button keeps no value";
  b->SetMode(1);
  b->SetValue(true);
  EXPECT_TRUE(b->Value());
  b->SetValue(false);
  EXPECT_EQ(b->Model().mButtonState, 0);
  // Clearing the normal picture also dropped the other two, so the button no longer holds this
  // bitmap.
  DeleteObject(pic.bitmap);
}

TEST_F(ButtonTest, ValueFalseAndEnabledShowAtOnce) {
  // What the windows rely on: Value = False shows the button released, Enabled = False greyed.
  using delmo::testing::CaptureClient;
  // Never switched on or disabled: it gives the pixels that the other button has to match after
  // each step.
  auto fresh = MakeButton(20, 20);
  auto b = MakeButton(20, 60);
  for (long mode : {0L, 1L, 2L}) {
    fresh->SetMode(mode);
    b->SetMode(mode);
    b->SetValue(true);
    // A push button drops the True, so only modes 1 and 2 have to look different here.
    if (mode != 0) EXPECT_NE(CaptureClient(b->hwnd).data, CaptureClient(fresh->hwnd).data) << mode;
    b->SetValue(false);
    // Compares every byte, so a trace of the pressed look left at the border would fail too.
    EXPECT_EQ(CaptureClient(b->hwnd).data, CaptureClient(fresh->hwnd).data) << mode;
  }
  b->SetEnabled(false);
  delmo::testing::SaveArtifact(CaptureClient(b->hwnd), "button_disabled");
  EXPECT_NE(CaptureClient(b->hwnd).data, CaptureClient(fresh->hwnd).data);
  b->SetEnabled(true);
  EXPECT_EQ(CaptureClient(b->hwnd).data, CaptureClient(fresh->hwnd).data);
}

TEST_F(ButtonTest, EmptyBagGivesTheReadDefaults) {
  auto b = MakeButton();
  b->ReadProperties(forms::PropertyBag{});
  EXPECT_EQ(b->ButtonStyle(), 1);
  EXPECT_EQ(b->Caption(), L"tkbutton");
  EXPECT_EQ(b->CaptionAlign(), 1);
  EXPECT_EQ(b->PictureAlign(), 1);
  EXPECT_EQ(b->PictureEffectOnOver(), 1);
  EXPECT_EQ(b->PictureEffectOnDown(), 2);
  EXPECT_EQ(b->MaskColor(), 0xE0E0E0u);
  EXPECT_EQ(b->PictureOpacity(), 255);
  EXPECT_EQ(b->PictureOpacityOnOver(), 255);
  EXPECT_EQ(b->BackColor(), GetSysColor(COLOR_BTNFACE));
  EXPECT_EQ(b->ForeColor(), GetSysColor(COLOR_BTNTEXT));
  EXPECT_EQ(b->ForeColorHover(), GetSysColor(COLOR_BTNTEXT));
  EXPECT_EQ(b->TooltipBackColor(), GetSysColor(COLOR_INFOBK));
  EXPECT_TRUE(b->Enabled());
  EXPECT_TRUE(b->UseMaskColor());
  // Assigning style 1 would turn this on. Reading stores the style without its rules, so the flag
  // keeps its own default.
  EXPECT_FALSE(b->ShowFocusRect());
  EXPECT_FALSE(b->Value());
  EXPECT_EQ(b->Mode(), 0);
  EXPECT_EQ(b->ColorScheme(), 0);
  EXPECT_EQ(b->Font(), b->Ambient().Font);
  EXPECT_EQ(b->ToolTip(), L"");
}

// Each value differs from what an empty bag gives, so a key that is misspelt or never read shows
// up as a default.
TEST_F(ButtonTest, StoredValuesReadBackUnderTheirKeys) {
  forms::PropertyBag bag;
  forms::FontDesc font;
  font.Name = L"Tahoma";
  font.Bold = true;
  const forms::PictureRef pic = SomeBitmap();
  bag.WriteProperty(L"ButtonStyle", std::int64_t{2});
  bag.WriteProperty(L"ShowFocusRect", true);
  bag.WriteProperty(L"Font", font);
  bag.WriteProperty(L"BackColor", std::int64_t{RGB(200, 150, 100)});
  bag.WriteProperty(L"Enabled", false);
  bag.WriteProperty(L"Caption", std::wstring(L"Start S&can"));
  // Counts only together with the Mode 1 written further down; with Mode 0 the button would end
  // with False. The reader asks by key, so the order in this bag does not matter.
  bag.WriteProperty(L"Value", true);
  bag.WriteProperty(L"MousePointer", std::int64_t{11});
  bag.WriteProperty(L"PictureNormal", pic);
  bag.WriteProperty(L"PictureShadow", true);
  bag.WriteProperty(L"PictureOpacity", std::int64_t{100});
  bag.WriteProperty(L"MaskColor", std::int64_t{0xFF00FF});
  bag.WriteProperty(L"CaptionEffects", std::int64_t{3});
  bag.WriteProperty(L"Mode", std::int64_t{1});
  bag.WriteProperty(L"CaptionAlign", std::int64_t{0});
  bag.WriteProperty(L"ForeColor", std::int64_t{RGB(0, 0, 255)});
  bag.WriteProperty(L"DropDownSeparator", true);
  bag.WriteProperty(L"TooltipTitle", std::wstring(L"T"));
  bag.WriteProperty(L"ToolTip", std::wstring(L"tip"));
  // The keys are spelt TooltipIcon and TooltipType although the members say ToolTip.
  bag.WriteProperty(L"TooltipIcon", std::int64_t{1});
  bag.WriteProperty(L"TooltipType", std::int64_t{1});
  bag.WriteProperty(L"RightToLeft", true);
  bag.WriteProperty(L"DropDownSymbol", std::int64_t{6});
  bag.WriteProperty(L"ColorScheme", std::int64_t{3});

  auto b = MakeButton();
  b->ReadProperties(bag);
  EXPECT_EQ(b->ButtonStyle(), 2);
  EXPECT_TRUE(b->ShowFocusRect()) << "no style routine runs on reading";
  EXPECT_EQ(b->Font(), font);
  EXPECT_EQ(b->BackColor(), RGB(200, 150, 100)) << "the stored colour wins";
  EXPECT_FALSE(b->Enabled());
  // The flag alone is not enough: the window itself must be disabled, or Windows would go on
  // sending it input.
  EXPECT_FALSE(IsWindowEnabled(b->hwnd));
  EXPECT_EQ(b->Caption(), L"Start S&can");
  // The access key is the letter after the ampersand, kept in lower case.
  EXPECT_EQ(b->AccessKeys(), L"c");
  EXPECT_TRUE(b->Value());
  EXPECT_EQ(b->MousePointer(), 11);
  EXPECT_EQ(b->PictureNormal(), pic);
  EXPECT_TRUE(b->PictureShadow());
  EXPECT_EQ(b->PictureOpacity(), 100);
  EXPECT_EQ(b->MaskColor(), 0xFF00FFu);
  EXPECT_EQ(b->CaptionEffects(), 3);
  EXPECT_EQ(b->Mode(), 1);
  EXPECT_EQ(b->CaptionAlign(), 0);
  EXPECT_EQ(b->ForeColor(), RGB(0, 0, 255));
  EXPECT_TRUE(b->DropDownSeparator());
  EXPECT_EQ(b->TooltipTitle(), L"T");
  EXPECT_EQ(b->ToolTip(), L"tip");
  EXPECT_EQ(b->ToolTipIcon(), 1);
  EXPECT_EQ(b->ToolTipType(), 1);
  EXPECT_TRUE(b->RightToLeft());
  EXPECT_EQ(b->DropDownSymbol(), 6);
  EXPECT_EQ(b->ColorScheme(), 3);
  b.reset();
  DeleteObject(pic.bitmap);
}

TEST_F(ButtonTest, BadBagValuesGiveDefaults) {
  forms::PropertyBag bag;
  bag.WriteProperty(L"ButtonStyle", std::wstring(L"two"));  // wrong type
  bag.WriteProperty(L"Caption", std::int64_t{5});
  bag.WriteProperty(L"PictureOpacity", std::int64_t{300});  // no Byte holds it
  bag.WriteProperty(L"PictureOpacityOnOver", std::int64_t{-4});
  bag.WriteProperty(L"Mode", std::int64_t{0});
  bag.WriteProperty(L"Value", true);  // a push button has none
  auto b = MakeButton();
  b->ReadProperties(bag);
  EXPECT_EQ(b->ButtonStyle(), 1);
  EXPECT_EQ(b->Caption(), L"tkbutton");
  // Here the default and the largest Byte are both 255, so 300 could have become either.
  EXPECT_EQ(b->PictureOpacity(), 255);
  // -4 becomes 0 and not the 255 that a missing key gives.
  EXPECT_EQ(b->PictureOpacityOnOver(), 0);
  EXPECT_FALSE(b->Value());
}

TEST_F(ButtonTest, WindowTextIsTheCaption) {
  auto b = MakeButton();
  // Far longer than any usual fixed buffer, so a cut-off caption would show.
  const std::wstring long_caption(100000, L'x');
  for (const std::wstring& caption : {std::wstring(L"Start S&can"), std::wstring(), std::wstring(L"&"),
                                      std::wstring(L"\u0421\u043A\u0430\u043D"), long_caption}) {
    b->SetCaption(caption);
    EXPECT_EQ(GetWindowTextLengthW(b->hwnd), static_cast<int>(caption.size()));
    // One more place for the terminating null, which GetWindowTextW counts in the buffer size but
    // not in its result; the resize then drops it.
    std::wstring text(caption.size() + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(b->hwnd, text.data(), static_cast<int>(text.size()))));
    EXPECT_EQ(text, caption);
  }
  wchar_t small[4] = {L'?', L'?', L'?', L'?'};
  b->SetCaption(L"abcdef");
  // The 4 includes the null, so three letters fit and 3 is returned.
  EXPECT_EQ(SendMessageW(b->hwnd, WM_GETTEXT, 4, reinterpret_cast<LPARAM>(small)), 3);
  EXPECT_STREQ(small, L"abc");
  // The other direction: text set from outside must reach both the caption and its access key.
  SetWindowTextW(b->hwnd, L"&Quit");
  EXPECT_EQ(b->Caption(), L"&Quit");
  EXPECT_EQ(b->AccessKeys(), L"q");
}

// A hook procedure is given no pointer of its own, so the count and the watched window have to be
// globals.
int frame_changes = 0;
HWND watched = nullptr;
// Sees each message sent on the thread before its window does. Changing a window's region sends
// WM_WINDOWPOSCHANGING, and that is how a region set again during a paint would be noticed.
LRESULT CALLBACK CountFrameChanges(int code, WPARAM wp, LPARAM lp) {
  auto* m = reinterpret_cast<CWPSTRUCT*>(lp);
  if (code == HC_ACTION && m->hwnd == watched && m->message == WM_WINDOWPOSCHANGING) ++frame_changes;
  // Passed on in every case, so other hooks on the thread keep working.
  return CallNextHookEx(nullptr, code, wp, lp);
}

TEST_F(ButtonTest, RegionFollowsTheSizeAndNotThePaints) {
  auto b = MakeButton(20, 20, 75, 23);
  b->SetButtonStyle(2);
  b->Move(20, 20, 120, 40);
  // GetWindowRgn copies into an existing region, so one is made first, and it remains the test's
  // to delete.
  HRGN rgn = CreateRectRgn(0, 0, 0, 0);
  RECT box{};
  // ERROR means that the window has no region, and then there is no size to check.
  if (GetWindowRgn(b->hwnd, rgn) != ERROR) {
    GetRgnBox(rgn, &box);
    // The region may fall up to two pixels short of 120 x 40. One left over from the first size
    // would end at 75 and fail.
    EXPECT_LE(box.right, 120);
    EXPECT_GE(box.right, 118);
    EXPECT_LE(box.bottom, 40);
    EXPECT_GE(box.bottom, 38);
  }
  DeleteObject(rgn);

  // Hovering and pressing repaint; only a region change would move the window's frame.
  frame_changes = 0;
  watched = b->hwnd;
  // Limited to this thread, so no module handle is needed.
  HHOOK hook = SetWindowsHookExW(WH_CALLWNDPROC, CountFrameChanges, nullptr, GetCurrentThreadId());
  MoveTo(b->hwnd, {30, 10});
  Mouse(MOUSEEVENTF_LEFTDOWN);
  Mouse(MOUSEEVENTF_LEFTUP);
  b->SetCaption(L"Stop S&can");
  b->Redraw();
  EXPECT_EQ(frame_changes, 0);
  // One pixel wider is enough. Without this check, a hook that never fired would pass the zero
  // above.
  b->Move(20, 20, 121, 40);
  EXPECT_GT(frame_changes, 0) << "the watch sees a real change";
  UnhookWindowsHookEx(hook);
  SaveArtifact(delmo::testing::CaptureClient(b->hwnd), "button_style2_after_click");
  MoveTo(form_.hwnd, kAway);
  WaitOutDoubleClick();
}

TEST_F(ButtonTest, SmallestSizeIsFifteenPixels) {
  auto b = MakeButton(20, 20, 5, 4);
  RECT rc;
  GetClientRect(b->hwnd, &rc);
  EXPECT_EQ(rc.right, 15);
  EXPECT_EQ(rc.bottom, 15);
}

TEST_F(ButtonTest, DestroyedPictureIsNoCrash) {
  auto b = MakeButton();
  forms::PictureRef pic = SomeBitmap();
  b->SetPictureNormal(pic);
  // Deleted while the button still holds the handle, so the redraw and the hover below have to
  // cope with a dead bitmap.
  DeleteObject(pic.bitmap);
  b->Redraw();
  MoveTo(b->hwnd, {30, 10});
  EXPECT_TRUE(IsWindow(b->hwnd));
  MoveTo(form_.hwnd, kAway);
}

TEST_F(ButtonTest, ManyLivesLeakNoGdiObjects) {
  // More than one object lost in thirty cycles leaves fewer than 900 of the 1000 free places.
  constexpr int kCycles = 3000;
  constexpr int kMargin = 1000;
  delmo::testing::GdiHeadroom room(kMargin);
  // Without a known limit the count at the end would prove nothing, so the test stops.
  ASSERT_TRUE(room.limited()) << "no GDI limit found";
  forms::FontDesc bold;
  bold.Bold = true;
  for (int i = 0; i < kCycles; ++i) {
    // Lives on the stack, so each turn ends with the button destroyed.
    tkbutton b;
    if (!b.Create(form_.hwnd, 10, 10, 80, 24, WS_CHILD)) break;
    b.SetCaption(i % 2 ? L"Start S&can" : L"Stop S&can");
    b.SetFont(bold);
    // Goes through styles 0 to 13 again and again, so a loss in a single style adds up as well.
    b.SetButtonStyle(i % 14);
    b.SetValue(true);
    b.SetToolTip(L"tip");
  }
  {
    // The same question within one life: 20000 caption changes on one button, which is gone again
    // before the count.
    auto b = MakeButton();
    for (int i = 0; i < 20000; ++i) b->SetCaption(i % 2 ? L"a" : L"b");
  }
  // One object lost in every 30 of the 3000 cycles makes 100, and that still leaves 900 of the
  // 1000 places; one more and this fails.
  EXPECT_EQ(room.Take(kMargin - 100), kMargin - 100) << "GDI objects were lost on the way";
}

TEST_F(ButtonTest, AboutAndOpenWebsite) {
  auto b = MakeButton();
  delmo::testing::ScriptedPrompts prompts;
  b->About();
  // Must hold before the first entry is used.
  ASSERT_EQ(prompts.asked.size(), 1u);
  const auto& answer = prompts.asked[0];
  EXPECT_EQ(answer.title, L"About");
  // Only the icon bits are compared; the other flags are free to differ.
  EXPECT_EQ(answer.flags & MB_ICONMASK, static_cast<UINT>(MB_ICONINFORMATION));
  EXPECT_EQ(std::count(answer.text.begin(), answer.text.end(), L'\n'), 3) << "four lines";
  // Searching backwards from position 0 can match only at the start, so this asks whether the text
  // begins with the name.
  EXPECT_EQ(answer.text.rfind(L"tkbutton", 0), 0u);
  EXPECT_FALSE(b->OpenWebsite(L"C:\\no\\such\\folder\\page.none"));
}

}  // namespace
}  // namespace delmo::controls::testing
