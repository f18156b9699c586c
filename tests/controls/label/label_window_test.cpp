// The label as a real window: caption path, pixels on screen, transparency over a frame,
// mouse input through SendInput, access keys, persistence and bad input.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "controls/frame/gfx_frame_x.h"
#include "controls/label/uni_label.h"
#include "controls/shared/bag_values.h"
#include "controls/shared/gdi_owned.h"
#include "controls/shared/ole_color.h"
#include "forms/format.h"
#include "forms/property_bag.h"
#include "forms/window_text.h"
#include "forms/yield.h"
#include "tests/controls/shared/shown_form.h"
#include "tests/support/pixels.h"
#include "tests/support/pixels.h"
#include "tests/support/pump.h"

namespace delmo::controls {
namespace {

using testing::CaptureClient;
using testing::Pixels;
using testing::PumpUntilIdle;

// Exercises the label in a live window by setting properties, pumping messages and comparing
// captured pixels or recorded events with what is expected. LabelWindow supplies a label in two
// known colours, and InkOf reduces a capture to the bounds and count of the pixels that are not
// background, so the tests need no exact glyph shapes. Events writes what the label raises into a
// log whose order can be compared. Other labels are created inside the tests where a parent frame,
// a fresh instance or a second set of defaults is needed.
constexpr COLORREF kBack = RGB(250, 240, 200);
constexpr COLORREF kFore = RGB(180, 0, 40);

// Where pixels differ from the background: the text's ink.
struct Ink {
  // The bounds start inverted, so the first ink pixel sets all four. Without ink, count stays 0
  // and right stays below left.
  int left = INT_MAX, top = INT_MAX, right = -1, bottom = -1, count = 0, fore = 0;
};
// Blended glyph edges count as ink, but only an exact match adds to fore. Pass the colours that
// are really on screen, or the whole background is taken for ink.
Ink InkOf(const Pixels& p, COLORREF back, COLORREF fore = kFore) {
  Ink ink;
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) {
      const COLORREF c = p.at(x, y);
      if (c == back) continue;
      ++ink.count;
      ink.fore += c == fore;
      ink.left = std::min(ink.left, x);
      ink.right = std::max(ink.right, x);
      ink.top = std::min(ink.top, y);
      ink.bottom = std::max(ink.bottom, y);
    }
  return ink;
}

// Each test gets a label that has read an empty bag, which makes it right-aligned, with wrapping
// and auto-size off, until the test says otherwise.
class LabelWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    label = std::make_unique<UniLabel>();
    label->Name = L"lblFile";
    ASSERT_TRUE(label->Create(shown.form.hwnd, 10, 10, 240, 40));
    label->ReadProperties(forms::PropertyBag{});
    label->SetColor(kBack, kFore);
    // Drains what the set-up left pending, so a paint counter installed by a test does not pick it
    // up.
    PumpUntilIdle();
  }
  Pixels Shot(const wchar_t* artifact = nullptr) {
    PumpUntilIdle();
    Pixels p = CaptureClient(label->hwnd);
    if (artifact) testing::SaveArtifact(p, artifact);
    return p;
  }
  testing::ShownForm shown;
  // Held by pointer so that a test can destroy the label from within one of its own handlers.
  std::unique_ptr<UniLabel> label;
};

// Counts WM_PAINT messages that reach a window.
LRESULT CALLBACK CountPaints(HWND h, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR data) {
  // The counter is a local of the test, passed as reference data, so the subclass has to be
  // removed before that variable goes out of scope.
  if (msg == WM_PAINT) ++*reinterpret_cast<int*>(data);
  // Passing the message on lets the label still draw itself and validate its area.
  return DefSubclassProc(h, msg, wp, lp);
}

// Windows hands out WM_PAINT when the queue is read, and invalid areas merge until then. 10000
// captions without a pump must therefore cost no paint, and the pump afterwards at most one.
TEST_F(LabelWindow, CaptionSetsOnlyStoreUntilThePumpThenOnePaintShowsTheLast) {
  int paints = 0;
  SetWindowSubclass(label->hwnd, CountPaints, 1, reinterpret_cast<DWORD_PTR>(&paints));
  for (int i = 0; i < 10000; ++i) label->Caption(L"C:\\scan\\file " + std::to_wstring(i) + L".exe");
  EXPECT_EQ(paints, 0);
  const Pixels p = Shot(L"label_caption_last");
  EXPECT_LE(paints, 1);
  EXPECT_EQ(forms::WindowText(label->hwnd), L"C:\\scan\\file 9999.exe");
  const Ink ink = InkOf(p, kBack);
  EXPECT_GT(ink.fore, 0) << "the caption is drawn in ForeColor";
  // Both corners stay background, so the text was drawn inside the label and not over its edges.
  EXPECT_EQ(p.at(0, 0), kBack);
  EXPECT_EQ(p.at(p.width - 1, p.height - 1), kBack);
  RemoveWindowSubclass(label->hwnd, CountPaints, 1);
}

// DrawNow puts the caption on screen without a WM_PAINT and leaves nothing to repaint; the
// pixels are those the paint would have drawn. A hidden label keeps its paint for when it shows.
TEST_F(LabelWindow, DrawNowShowsTheCaptionWithoutAPaint) {
  label->Caption(L"C:\\scan\\before.exe");
  const Pixels before = Shot();
  int paints = 0;
  SetWindowSubclass(label->hwnd, CountPaints, 1, reinterpret_cast<DWORD_PTR>(&paints));

  label->Caption(L"C:\\scan\\after.exe");
  label->DrawNow();
  // Returns zero when nothing is left to repaint, which shows that DrawNow also validated the
  // window.
  EXPECT_FALSE(GetUpdateRect(label->hwnd, nullptr, FALSE));
  const Pixels drawn = CaptureClient(label->hwnd);
  EXPECT_EQ(paints, 0);
  EXPECT_NE(drawn.data, before.data);
  // Forces a real paint of the unchanged caption to compare its pixels with those DrawNow
  // produced.
  InvalidateRect(label->hwnd, nullptr, FALSE);
  EXPECT_EQ(Shot(L"label_draw_now").data, drawn.data) << "a paint of the same caption draws the same pixels";

  ShowWindow(label->hwnd, SW_HIDE);
  label->Caption(L"C:\\scan\\hidden.exe");
  label->DrawNow();
  // Cleared after the hidden label's DrawNow, so that only paints from showing it are counted. At
  // least one is asked for, since the exact number depends on the system.
  paints = 0;
  ShowWindow(label->hwnd, SW_SHOW);
  const Pixels shown_later = Shot();
  EXPECT_GE(paints, 1);
  EXPECT_NE(shown_later.data, drawn.data);
  RemoveWindowSubclass(label->hwnd, CountPaints, 1);
}

TEST_F(LabelWindow, AlignmentAndPaddingPlaceTheInk) {
  label->Caption(L"Wide");
  // The order is left, top, right, bottom, so in a label 240 wide the text may use columns 20 to
  // 209, from row 12 down.
  label->SetPadding(20, 12, 30, 0);
  const struct {
    int alignment;
    const wchar_t* artifact;
  } cases[] = {{0, L"label_align_left"}, {2, L"label_align_centre"}, {3, L"label_align_right"}};
  std::vector<Ink> inks;
  for (const auto& c : cases) {
    label->Alignment(c.alignment);
    inks.push_back(InkOf(Shot(c.artifact), kBack));
  }
  const int width = 240;
  for (const Ink& ink : inks) {
    EXPECT_GE(ink.left, 20);
    EXPECT_LE(ink.right, width - 30 - 1);
    EXPECT_GE(ink.top, 12);
  }
  // The small tolerances here and below allow for the blank margin a glyph has beside its ink.
  EXPECT_LE(inks[0].left, 20 + 3) << "left-aligned ink starts at the left padding";
  EXPECT_GE(inks[2].right, width - 30 - 4) << "right-aligned ink ends at the right padding";
  // The middle of the padded area is (20 + 240 - 30) / 2 = 115, not the label's own middle at 120.
  const int centre = (20 + width - 30) / 2;
  EXPECT_NEAR((inks[1].left + inks[1].right) / 2, centre, 3);
}

TEST_F(LabelWindow, WordWrapBreaksALongCaptionIntoLines) {
  // Narrow enough that the caption cannot fit on one line, and tall enough to show several.
  label->Move(10, 10, 120, 80);
  label->Alignment(0);
  label->Caption(L"several words that cannot fit on one line");
  const Ink single = InkOf(Shot(), kBack);
  label->WordWrap(true);
  const Ink wrapped = InkOf(Shot(L"label_word_wrap"), kBack);
  // Compares ink heights, so the result does not depend on the font's exact line spacing.
  EXPECT_GT(wrapped.bottom - wrapped.top, 2 * (single.bottom - single.top));
}

TEST_F(LabelWindow, PartialRepaintEqualsFullRepaint) {
  label->Alignment(2);
  label->Caption(L"Partial update");
  const Pixels full = Shot();
  // The right edge at 120 is the label's middle, so the update area cuts through the centred text.
  // If the text were laid out in that area instead of the whole client area, it would shift and
  // the captures would differ.
  RECT part{50, 5, 120, 30};
  InvalidateRect(label->hwnd, &part, FALSE);
  const Pixels partial = Shot();
  EXPECT_EQ(full.data, partial.data);
}

TEST_F(LabelWindow, TransparentLabelShowsTheFrameFillAroundItsText) {
  GFXFrameX frame;
  ASSERT_TRUE(frame.Create(shown.form.hwnd, 10, 60, 300, 120));
  frame.Caption(L"");
  frame.FillColour(RGB(40, 140, 90));
  // Declared after the frame, so it is destroyed first, while its parent window still exists.
  UniLabel on_frame;
  ASSERT_TRUE(on_frame.Create(frame.hwnd, 20, 30, 200, 30));
  on_frame.ReadProperties(forms::PropertyBag{});
  // A magenta background appears nowhere else in the scene, so a single such pixel proves that
  // BackColor was painted.
  on_frame.SetColor(RGB(255, 0, 255), RGB(255, 255, 255));
  on_frame.Caption(L"over the frame");
  on_frame.BackStyle(0);
  // The comma operator runs the pump before the capture within one initialiser.
  Pixels p = (PumpUntilIdle(), CaptureClient(on_frame.hwnd));
  testing::SaveArtifact(p, L"label_transparent_on_frame");
  EXPECT_EQ(p.at(0, 0), RGB(40, 140, 90));
  EXPECT_EQ(p.at(p.width - 1, p.height - 1), RGB(40, 140, 90));
  EXPECT_EQ(std::count(p.data.begin(), p.data.end(), RGB(255, 0, 255)), 0) << "BackColor must not show";
  EXPECT_GT(std::count(p.data.begin(), p.data.end(), RGB(255, 255, 255)), 0);

  // The frame re-renders: the label under it follows.
  frame.FillColour(RGB(200, 100, 0));
  // Nothing on the label was touched, so its new corner pixel shows that a redrawn frame makes the
  // label over it draw again.
  p = (PumpUntilIdle(), CaptureClient(on_frame.hwnd));
  EXPECT_EQ(p.at(0, 0), RGB(200, 100, 0));
}

TEST_F(LabelWindow, AutoSizeFitsTheTextAndShowsTheNewCaptionOfTheSameLength) {
  label->Alignment(0);
  label->AutoSize(true);
  label->Caption(L"AAAA");
  RECT rc{};
  // Read without pumping: the setters have to resize the window before they return.
  GetClientRect(label->hwnd, &rc);
  const Ink first = InkOf(Shot(), kBack);
  EXPECT_LT(rc.right, 240);
  EXPECT_GE(first.left, 0);
  // A comparison of lengths alone would take this for the same caption and keep the old size and
  // picture.
  label->Caption(L"IIII");  // same length, other text
  const Ink second = InkOf(Shot(), kBack);
  EXPECT_NE(first.right, second.right);
  EXPECT_EQ(forms::WindowText(label->hwnd), L"IIII");
  label->SetPadding(10, 10, 10, 10);
  RECT padded{};
  GetClientRect(label->hwnd, &padded);
  // With 10 pixels of padding above and below, the fitted height has to grow.
  EXPECT_GT(padded.bottom, rc.bottom);
}

// Logs each event as text with its arguments, so one vector comparison checks kind, order and
// values together. The handlers keep a pointer to this object, which must stay in place for as
// long as the label can raise events.
struct Events {
  std::vector<std::wstring> log;
  void Attach(UniLabel& l) {
    // Builds a handler for a given event name. The name is a string literal, so holding the
    // pointer is enough.
    auto mouse = [this](const wchar_t* name) {
      return [this, name](int b, int s, float, float) { log.push_back(std::wstring(name) + L"(" + std::to_wstring(b) + L"," + std::to_wstring(s) + L")"); };
    };
    l.MouseDown = mouse(L"MouseDown");
    l.MouseUp = mouse(L"MouseUp");
    // Logged once until the log is cleared, because the number of moves that real input produces
    // cannot be predicted.
    l.MouseMove = [this](int, int, float, float) {
      if (std::find(log.begin(), log.end(), L"MouseMove") == log.end()) log.push_back(L"MouseMove");
    };
    l.Click = [this](int b) { log.push_back(L"Click(" + std::to_wstring(b) + L")"); };
    l.DblClick = [this](int b) { log.push_back(L"DblClick(" + std::to_wstring(b) + L")"); };
    l.MouseEnter = [this] { log.push_back(L"MouseEnter"); };
    l.MouseLeave = [this] { log.push_back(L"MouseLeave"); };
    l.Change = [this] { log.push_back(L"Change"); };
  }
};

// In the expected log a release carries button 0, while the Click after it carries the button that
// was pressed. With UseEvents off nothing may be logged, not even Change, yet MouseOver must still
// follow the pointer.
TEST_F(LabelWindow, MouseEventsFromRealInputWithUseEventsOnAndOff) {
  const struct {
    bool use_events;
    std::vector<std::wstring> expected;
  } cases[] = {
      {true,
       {L"MouseEnter", L"MouseMove", L"MouseDown(1,0)", L"MouseUp(0,0)", L"Click(1)", L"MouseDown(2,0)",
        L"MouseUp(0,0)", L"Click(2)", L"MouseLeave", L"Change", L"Change"}},
      {false, {}},
  };
  for (const auto& c : cases) {
    Events events;
    events.Attach(*label);
    label->UseEvents(c.use_events);
    // Starts outside the label so that the next move is a real entry in both rounds.
    testing::MouseTo(shown.form.hwnd, {300, 250});
    testing::MouseTo(label->hwnd, {30, 20});
    EXPECT_TRUE(label->MouseOver());
    testing::MouseClick();
    // Keeps the second press outside the double-click time of the first.
    Sleep(GetDoubleClickTime() + 50);
    testing::MouseClick(true);
    testing::MouseTo(shown.form.hwnd, {300, 250});  // waits for the tracking timer's leave notice
    EXPECT_FALSE(label->MouseOver()) << "MouseOver follows the pointer whatever UseEvents says";
    label->Caption(L"same");
    label->Caption(L"same");  // Change on every set, same text included
    EXPECT_EQ(events.log, c.expected) << c.use_events;
  }
}

TEST_F(LabelWindow, DoubleClickRaisesDblClick) {
  Events events;
  events.Attach(*label);
  testing::MouseTo(label->hwnd, {30, 20});
  // Drops the events of moving onto the label; only the two clicks matter from here on.
  events.log.clear();
  testing::MouseClick();
  testing::MouseClick();
  // Searches the log instead of comparing it whole, as the single clicks log entries of their own.
  EXPECT_NE(std::find(events.log.begin(), events.log.end(), L"DblClick(1)"), events.log.end());
}

// -1 sets a key press apart from the mouse buttons 1 and 2. Both settings of UseEvents must give
// exactly one click.
TEST_F(LabelWindow, AccessKeyClicksWithMinusOneWhateverUseEvents) {
  for (bool use_events : {true, false}) {
    std::vector<int> clicks;
    label->Click = [&](int b) { clicks.push_back(b); };
    label->UseEvents(use_events);
    label->Caption(L"Scan &target");
    EXPECT_EQ(label->AccessKey(), L'T');
    // The message is addressed to the form, not the label, and carries a lower-case t, so
    // PreTranslate has to find the label by its key regardless of case.
    MSG msg{shown.form.hwnd, WM_SYSCHAR, L't', 0};
    EXPECT_TRUE(forms::PreTranslate(msg));
    EXPECT_EQ(clicks, std::vector<int>{-1});
  }
}

TEST_F(LabelWindow, HandlerThatDeletesTheLabelEndsTheEventQuietly) {
  // The object is gone when the handler returns, so the code that raised the event must not touch
  // its members afterwards. The rest of the click's messages must cope with the missing window
  // too.
  label->Click = [this](int) { label.reset(); };
  testing::MouseTo(label->hwnd, {30, 20});
  testing::MouseClick();
  EXPECT_EQ(label, nullptr);
}

TEST_F(LabelWindow, BadCaptionsGiveAClearResult) {
  // Longer than 65535 characters, so a length kept in 16 bits would show up as a wrong result.
  const std::wstring huge(100000, L'x');
  const struct {
    std::wstring caption;
    wchar_t key;
  } cases[] = {{huge, 0}, {L"", 0}, {L"&", 0}, {L"\U0001F600 \u65e5\u672c", 0}};
  for (const auto& c : cases) {
    label->Caption(c.caption);
    EXPECT_EQ(label->AccessKey(), c.key);
    // The length is in UTF-16 units without the terminator: the last caption counts 5, because its
    // first character takes two units.
    EXPECT_EQ(SendMessageW(label->hwnd, WM_GETTEXTLENGTH, 0, 0), static_cast<LRESULT>(c.caption.size()));
    EXPECT_EQ(forms::WindowText(label->hwnd), c.caption);
    const Ink ink = InkOf(Shot(), kBack);
    if (c.caption.empty()) {
      EXPECT_EQ(ink.count, 0) << "an empty caption paints only the background";
    }
  }
  wchar_t small[4];
  // The label still has the last caption of the table. A buffer of 4 takes 3 units and the
  // terminator, and the return value leaves the terminator out.
  EXPECT_EQ(SendMessageW(label->hwnd, WM_GETTEXT, 4, reinterpret_cast<LPARAM>(small)), 3);
  EXPECT_EQ(small[3], L'\0');
  // Text set from outside through the window must reach the Caption property as well.
  SetWindowTextW(label->hwnd, L"set by automation");
  EXPECT_EQ(label->Caption(), L"set by automation");
}

TEST_F(LabelWindow, DestroyedMouseIconIsHarmless) {
  // A copy is needed because the icon from LoadIconW is shared and must not be destroyed.
  HICON icon = CopyIcon(LoadIconW(nullptr, IDI_APPLICATION));
  label->MouseIcon(forms::PictureRef{nullptr, icon, 32, 32});
  label->MousePointer(99);
  // Destroyed before the label is asked for its cursor, so WM_SETCURSOR has to be answered
  // although the handle that was passed in is no longer valid.
  DestroyIcon(icon);
  testing::MouseTo(label->hwnd, {20, 20});
  EXPECT_TRUE(SendMessageW(label->hwnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(label->hwnd), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)));
  label->Caption(L"still here");
  EXPECT_EQ(forms::WindowText(label->hwnd), L"still here");
}

// The label shows the runtime's standard pointers as the button does, pointer 4 (the icon) too.
TEST_F(LabelWindow, MousePointerShowsTheRuntimesStandardCursor) {
  const struct {
    int pointer;
    LPCWSTR expected;
  } cases[] = {{4, IDC_ICON}, {11, IDC_WAIT}, {15, IDC_SIZEALL}};
  for (const auto& c : cases) {
    label->MousePointer(c.pointer);
    // Clears the cursor first, so one left over from the previous row cannot satisfy the check.
    SetCursor(nullptr);
    EXPECT_TRUE(SendMessageW(label->hwnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(label->hwnd),
                             MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)))
        << c.pointer;
    // Standard cursors are shared, so loading the same one again returns the same handle and the
    // two can be compared.
    EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, c.expected)) << c.pointer;
  }
}

TEST_F(LabelWindow, PropertyBagRoundTripAndReadDefaults) {
  UniLabel fresh;
  fresh.Name = L"lblFile";
  ASSERT_TRUE(fresh.Create(shown.form.hwnd, 0, 100, 100, 20));
  fresh.ReadProperties(forms::PropertyBag{});
  EXPECT_EQ(fresh.Alignment(), 3);
  EXPECT_EQ(fresh.BackStyle(), 1);
  EXPECT_EQ(fresh.Caption(), L"lblFile");
  EXPECT_TRUE(fresh.UseEvents());
  EXPECT_TRUE(fresh.UseMnemonic());
  EXPECT_FALSE(fresh.WordWrap());
  // DT_LEFT is 0 and cannot be tested as a bit, so the horizontal flags are masked out and
  // compared as a group.
  EXPECT_EQ(fresh.DrawFlags() & (DT_CENTER | DT_RIGHT), static_cast<UINT>(DT_RIGHT));

  label->Caption(L"\u0420\u0443\u0441 &\u65e5\u672c");
  label->SetPadding(1, 2, 3, 4);
  label->WordWrap(true);
  label->Alignment(2);
  label->RightToLeft(true);
  label->FontBold(true);
  forms::PropertyBag bag;
  label->WriteProperties(bag);
  // Pins how many entries the label stores after these changes; storing one more property changes
  // this number.
  EXPECT_EQ(bag.size(), 18u);
  const auto* caption = bag.Find(L"Caption");
  ASSERT_NE(caption, nullptr);
  // The caption is stored as raw bytes and not as a string, which keeps characters from several
  // scripts intact.
  ASSERT_TRUE(std::holds_alternative<std::vector<std::uint8_t>>(*caption));
  EXPECT_EQ(std::get<std::vector<std::uint8_t>>(*caption)[0], 0x20);  // U+0420, low byte first
  EXPECT_EQ(std::get<std::vector<std::uint8_t>>(*caption)[1], 0x04);
  fresh.ReadProperties(bag);
  EXPECT_EQ(fresh.Caption(), label->Caption());
  EXPECT_EQ(fresh.AccessKey(), L'\u65e5');
  EXPECT_EQ(fresh.PaddingTop(), 2);
  EXPECT_EQ(fresh.PaddingBottom(), 4);
  EXPECT_TRUE(fresh.WordWrap());
  EXPECT_TRUE(fresh.RightToLeft());
  EXPECT_TRUE(fresh.FontBold());
  EXPECT_EQ(fresh.Alignment(), 2);
  EXPECT_EQ(fresh.BackColor(), static_cast<std::int64_t>(kBack));

  // Damaged values: out of their kind's range or of another kind give the read defaults.
  forms::PropertyBag bad;
  bad.WriteProperty(L"PaddingLeft", std::int64_t{300});
  bad.WriteProperty(L"PaddingTop", std::int64_t{-1});
  bad.WriteProperty(L"Alignment", std::int64_t{1} << 40);
  // The first two bytes form one character and the third has no partner, so it is dropped and "a"
  // remains.
  bad.WriteProperty(L"Caption", std::vector<std::uint8_t>{'a', 0, 'b'});  // odd length
  bad.WriteProperty(L"WordWrap", std::wstring(L"yes"));
  // This label still holds the values of the good bag, such as alignment 2 and wrapping on. The
  // checks below therefore show that a damaged entry resets a property and does not keep its
  // previous value.
  fresh.ReadProperties(bad);
  EXPECT_EQ(fresh.PaddingLeft(), 0);
  EXPECT_EQ(fresh.PaddingTop(), 0);
  EXPECT_EQ(fresh.Alignment(), 3);
  EXPECT_EQ(fresh.Caption(), L"a");
  EXPECT_FALSE(fresh.WordWrap());
}

// Changes system colours for the session and puts the old ones back, whatever the test does.
class SystemColours {
 public:
  // Saves the present colours before changing them. Both lists must have the same length, because
  // SetSysColors reads as many colours as there are elements.
  SystemColours(std::vector<int> elements, std::vector<COLORREF> colours) : elements_(std::move(elements)) {
    for (int e : elements_) old_.push_back(GetSysColor(e));
    changed_ = SetSysColors(static_cast<int>(elements_.size()), elements_.data(), colours.data()) != FALSE;
  }
  ~SystemColours() {
    // Restores only what was really changed; after a refused change there is nothing to undo.
    if (changed_) SetSysColors(static_cast<int>(elements_.size()), elements_.data(), old_.data());
  }
  bool changed() const { return changed_; }

 private:
  std::vector<int> elements_;
  std::vector<COLORREF> old_;
  bool changed_ = false;
};

TEST_F(LabelWindow, SystemColoursAreResolvedAgainOnChange) {
  label->SetColor(SystemOleColor(COLOR_INFOBK), SystemOleColor(COLOR_INFOTEXT));
  label->Alignment(0);
  label->Caption(L"HHHH");
  const COLORREF back = GetSysColor(COLOR_INFOBK), fore = GetSysColor(COLOR_INFOTEXT);
  // Moves to a neighbouring shade if the session already uses the chosen colour, so old and new
  // always differ.
  const COLORREF new_back = back == RGB(20, 140, 60) ? RGB(21, 140, 60) : RGB(20, 140, 60);
  const COLORREF new_fore = fore == RGB(230, 30, 200) ? RGB(231, 30, 200) : RGB(230, 30, 200);
  EXPECT_EQ(Shot().at(3, 3), back);
  {
    // Lives only in this block, so the old colours are restored before the last two checks run.
    SystemColours changed({COLOR_INFOBK, COLOR_INFOTEXT}, {new_back, new_fore});
    ASSERT_TRUE(changed.changed());
    ASSERT_EQ(GetSysColor(COLOR_INFOBK), new_back);
    const Pixels p = Shot(L"label_system_colours_changed");
    EXPECT_EQ(p.at(3, 3), new_back) << "the back colour is resolved again";
    EXPECT_GT(InkOf(p, new_back, new_fore).fore, 0) << "and so is the fore colour";
    EXPECT_EQ(InkOf(p, new_back, fore).fore, 0) << "the old fore colour is gone";
  }
  EXPECT_EQ(GetSysColor(COLOR_INFOBK), back) << "the session's colours are back";
  EXPECT_EQ(Shot().at(3, 3), back);
}

TEST_F(LabelWindow, FontSettersRemakeTheFontTheTextIsDrawnIn) {
  // Each setter against the same auto-sized label before it: what its font must change.
  struct Case {
    const char* setter;
    void (*set)(UniLabel&);
    bool (*shows)(const Pixels& before, const Pixels& after);
  };
  // Each predicate looks for the mark its own setter leaves, such as a wider window for bold or
  // lower ink for an underline, because exact pixels depend on the installed fonts.
  const Case cases[] = {
      {"FontBold", [](UniLabel& l) { l.FontBold(true); },  // wider letters (Wine draws the same stems)
       [](const Pixels& b, const Pixels& a) { return a.width > b.width; }},
      {"FontItalic", [](UniLabel& l) { l.FontItalic(true); },
       [](const Pixels& b, const Pixels& a) { return a.data != b.data; }},
      {"FontSize", [](UniLabel& l) { l.FontSize(20.0f); },
       [](const Pixels& b, const Pixels& a) {
         const Ink ib = InkOf(b, kBack), ia = InkOf(a, kBack);
         return ia.bottom - ia.top > ib.bottom - ib.top;
       }},
      {"FontName", [](UniLabel& l) { l.FontName(L"Courier"); },
       [](const Pixels& b, const Pixels& a) { return a.data != b.data; }},
      {"FontStrikethru", [](UniLabel& l) { l.FontStrikethru(true); },
       [](const Pixels& b, const Pixels& a) {
         // A line through the letters adds ink but leaves the lowest row where it was, which tells
         // it from an underline.
         const Ink ib = InkOf(b, kBack), ia = InkOf(a, kBack);
         return ia.count > ib.count && ia.bottom == ib.bottom;
       }},
      {"FontUnderline", [](UniLabel& l) { l.FontUnderline(true); },
       [](const Pixels& b, const Pixels& a) { return InkOf(a, kBack).bottom > InkOf(b, kBack).bottom; }},
  };
  for (const Case& c : cases) {
    // A new label for every row, so the effects of the setters do not add up.
    UniLabel l;
    ASSERT_TRUE(l.Create(shown.form.hwnd, 10, 60, 240, 40));
    l.ReadProperties(forms::PropertyBag{});
    l.SetColor(kBack, kFore);
    l.Alignment(0);
    forms::FontDesc outline;  // a TrueType face
    outline.Name = L"Tahoma";
    outline.Size = 10;
    l.Font(outline);
    l.AutoSize(true);   // the label's size shows the font's measure
    l.Caption(L"HHHH");  // no descenders: an underline lies below the letters
    PumpUntilIdle();
    // Taken before the setter runs; the pump above makes sure that it shows the finished caption.
    const Pixels before = CaptureClient(l.hwnd);
    c.set(l);
    PumpUntilIdle();
    const Pixels after = CaptureClient(l.hwnd);
    testing::SaveArtifact(after, std::string("label_font_") + c.setter);
    EXPECT_TRUE(c.shows(before, after)) << c.setter;
  }
}

TEST_F(LabelWindow, MouseCoordinatesAreInTheContainersScale) {
  // The table assumes 15 twips per pixel, which holds at 96 dpi only: 30 * 15 = 450 and 20 * 15 =
  // 300.
  ASSERT_EQ(forms::ScreenDpiX(), 96);
  ASSERT_EQ(forms::ScreenDpiY(), 96);
  // No row expects -1, so an event that is never raised fails the first comparison.
  float x = -1, y = -1;
  label->MouseDown = [&](int, int, float mx, float my) {
    x = mx;
    y = my;
  };
  label->MouseUp = nullptr;
  label->Click = nullptr;
  // A press at pixel (30, 20): 450 by 300 twips.
  const struct {
    const wchar_t* units;
    // The rows divide the 450 by 300 twips by the unit: 20 per point gives 22.5 and 15, and 1440
    // per inch gives 0.3125 across. A character is 120 twips wide and 240 high, hence 3.75 and
    // 1.25. "User" and unknown names stay in twips.
    float x, y;
  } cases[] = {
      {nullptr, 450, 300},  // our containers measure in twips
      {L"Twip", 450, 300},      {L"Point", 22.5f, 15},       {L"Pixel", 30, 20},
      {L"Character", 3.75f, 1.25f}, {L"Inch", 0.3125f, 300 / 1440.0f},
      {L"Millimeter", 7.9375f, 300 / 1440.0f * 25.4f}, {L"Centimeter", 0.79375f, 300 / 1440.0f * 2.54f},
      {L"User", 450, 300},      {L"Furlong", 450, 300},
  };
  for (const auto& c : cases) {
    // The row without units has to come first, since the later ones change the label's ambient and
    // nothing sets it back.
    if (c.units) {
      forms::AmbientProperties ambient = label->Ambient();
      ambient.ScaleUnits = c.units;
      label->SetAmbient(ambient, L"ScaleUnits");
    }
    // Sent directly instead of through real input, so the position is exactly pixel (30, 20) of
    // the label; the release that follows ends the press before the next row.
    SendMessageW(label->hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(30, 20));
    SendMessageW(label->hwnd, WM_LBUTTONUP, 0, MAKELPARAM(30, 20));
    EXPECT_NEAR(x, c.x, 1e-4) << (c.units ? c.units : L"(default)");
    EXPECT_NEAR(y, c.y, 1e-4) << (c.units ? c.units : L"(default)");
  }
}

// A label set up by InitProperties is left-aligned, while one that reads an empty bag is
// right-aligned. Treating both paths alike would change how existing labels look.
TEST_F(LabelWindow, NewInstanceDefaultsDifferFromStoredOnes) {
  UniLabel made;
  made.Name = L"Label46";
  ASSERT_TRUE(made.Create(shown.form.hwnd, 10, 60, 200, 20));
  made.InitProperties();
  UniLabel stored;
  stored.Name = L"lblSigB";
  ASSERT_TRUE(stored.Create(shown.form.hwnd, 10, 90, 200, 20));
  stored.ReadProperties(forms::PropertyBag{});
  const struct {
    const char* property;
    std::int64_t made, stored;
    // One wide result type lets flags, enumerations and DrawText bits share the table.
    std::int64_t (*read)(const UniLabel&);
  } rows[] = {
      {"Alignment", 0, 3, [](const UniLabel& l) -> std::int64_t { return l.Alignment(); }},
      {"horizontal draw flag", DT_LEFT, DT_RIGHT,
       [](const UniLabel& l) -> std::int64_t { return l.DrawFlags() & (DT_CENTER | DT_RIGHT); }},
      {"DesignTimeSafe", 0, 1, [](const UniLabel& l) -> std::int64_t { return l.DesignTimeSafe(); }},
      {"BackStyle", 1, 1, [](const UniLabel& l) -> std::int64_t { return l.BackStyle(); }},
      {"AutoSize", 0, 0, [](const UniLabel& l) -> std::int64_t { return l.AutoSize(); }},
      {"WordWrap", 0, 0, [](const UniLabel& l) -> std::int64_t { return l.WordWrap(); }},
      {"UseEvents", 1, 1, [](const UniLabel& l) -> std::int64_t { return l.UseEvents(); }},
      {"UseMnemonic", 1, 1, [](const UniLabel& l) -> std::int64_t { return l.UseMnemonic(); }},
  };
  for (const auto& r : rows) {
    EXPECT_EQ(r.read(made), r.made) << r.property << " of a new instance";
    EXPECT_EQ(r.read(stored), r.stored) << r.property << " of a stored instance";
  }
  EXPECT_EQ(made.Caption(), L"Label46");
  EXPECT_EQ(stored.Caption(), L"lblSigB");
}

TEST(LabelResources, TenThousandCyclesLeakNoGdiObject) {
  testing::ShownForm shown;
  const long before = GdiLiveCount();
  for (int i = 0; i < 10000; ++i) {
    UniLabel l;
    l.Create(shown.form.hwnd, 0, 0, 80, 20);
    l.Caption(L"cycle " + std::to_wstring(i));
    // Sizes 9, 10 and 11 take turns, so the font is remade during each label's life, and BackStyle
    // alternates between transparent and opaque.
    l.FontSize(9.0f + static_cast<float>(i % 3));
    l.BackStyle(i % 2);
    // Paints at once without a message loop, so drawing belongs to each cycle and is not lost when
    // the label is destroyed.
    UpdateWindow(l.hwnd);
  }
  // Every label is gone by now, so the count has to be exactly what it was; one object lost per
  // cycle would show as 10000.
  EXPECT_EQ(GdiLiveCount(), before);
  EXPECT_TRUE(testing::CanCreateGdiObject());
}

}  // namespace
}  // namespace delmo::controls
