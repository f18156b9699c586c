// Appearance properties on a real list: each one's style bit, the documented quirks, and
// Enabled's colour save and restore.
#include <gtest/gtest.h>

#include <functional>

#include "tests/controls/listview/api_fixture.h"

namespace delmo::controls::testing {
namespace {

// Changes appearance properties on a control with a live list view and compares what its getters
// report with what the list window itself holds. The two can differ: a property may be stored
// without its style bit, and a colour may be lightened in the window alone. The tests build their
// own ListOnWindow, so properties, rows and logged errors do not carry over, while the host window
// behind them is shared. Within a test the order of calls matters, because later checks rest on
// the state left by earlier ones.
LONG_PTR Style(const ListOnWindow& w) { return GetWindowLongPtrW(w.list->ListHwnd(), GWL_STYLE); }
// List view extended styles are kept by the list view and read by message; GWL_EXSTYLE would give
// the window's WS_EX_ bits instead, whose values overlap with these.
LONG_PTR ExStyle(const ListOnWindow& w) {
  return SendMessageW(w.list->ListHwnd(), LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0);
}

TEST(ListAppearance, PropertiesSetTheirStyleBits) {
  struct Case {
    const char* name;
    std::function<void(ucHyperListNG&, bool)> let;
    bool extended;
    LONG_PTR bit;
    // False where the bit means the opposite of the property: MultiSelect(true) has to clear
    // LVS_SINGLESEL.
    bool setWhenTrue;
  };
  const Case cases[] = {
      {"AutoArrange", [](ucHyperListNG& c, bool v) { c.AutoArrange(v); }, false, LVS_AUTOARRANGE, true},
      {"LabelEdit", [](ucHyperListNG& c, bool v) { c.LabelEdit(v); }, false, LVS_EDITLABELS, true},
      {"MultiSelect", [](ucHyperListNG& c, bool v) { c.MultiSelect(v); }, false, LVS_SINGLESEL, false},
      {"HideSelection", [](ucHyperListNG& c, bool v) { c.HideSelection(v); }, false, LVS_SHOWSELALWAYS, false},
      {"HeaderHide", [](ucHyperListNG& c, bool v) { c.HeaderHide(v); }, false, LVS_NOCOLUMNHEADER, true},
      {"CheckBoxes", [](ucHyperListNG& c, bool v) { c.CheckBoxes(v); }, true, LVS_EX_CHECKBOXES, true},
      {"FullRowSelect", [](ucHyperListNG& c, bool v) { c.FullRowSelect(v); }, true, LVS_EX_FULLROWSELECT, true},
      {"GridLines", [](ucHyperListNG& c, bool v) { c.GridLines(v); }, true, LVS_EX_GRIDLINES, true},
      {"InfoTips", [](ucHyperListNG& c, bool v) { c.InfoTips(v); }, true, LVS_EX_INFOTIP, true},
      {"LabelTips", [](ucHyperListNG& c, bool v) { c.LabelTips(v); }, true, LVS_EX_LABELTIP, true},
      {"OneClickActivate", [](ucHyperListNG& c, bool v) { c.OneClickActivate(v); }, true, LVS_EX_ONECLICKACTIVATE, true},
      {"TrackSelected", [](ucHyperListNG& c, bool v) { c.TrackSelected(v); }, true, LVS_EX_TRACKSELECT, true},
      {"UnderlineHot", [](ucHyperListNG& c, bool v) { c.UnderlineHot(v); }, true, LVS_EX_UNDERLINEHOT, true},
      {"HeaderDragDrop", [](ucHyperListNG& c, bool v) { c.HeaderDragDrop(v); }, true, LVS_EX_HEADERDRAGDROP, true},
  };
  ListOnWindow w;
  for (const Case& c : cases) {
    // True comes first, so the false pass has to undo a change just made and not merely find the
    // initial state.
    for (bool v : {true, false}) {
      c.let(*w.list, v);
      const LONG_PTR bits = c.extended ? ExStyle(w) : Style(w);
      // HideSelection(true) must leave LVS_SHOWSELALWAYS clear: the left side is false, and true
      // == false is false as well, so they agree.
      EXPECT_EQ((bits & c.bit) != 0, v == c.setWhenTrue) << c.name << " = " << v;
    }
  }
}

TEST(ListAppearance, DocumentedQuirks) {
  ListOnWindow w;
  w.list->ItemBorderSelect(true);  // stored, but only icon view takes it
  EXPECT_TRUE(w.list->ItemBorderSelect());
  EXPECT_FALSE(ExStyle(w) & LVS_EX_BORDERSELECT);
  w.list->ViewMode(0);
  // The two low style bits hold the view type as a number. LVS_ICON is 0, so testing for a single
  // bit could not find it; the masked value has to be compared.
  EXPECT_EQ(Style(w) & 3, LVS_ICON);
  w.list->ViewMode(1);
  EXPECT_FALSE(w.list->ItemBorderSelect());  // leaving icon view drops it
  EXPECT_EQ(Style(w) & 3, LVS_REPORT);

  w.AddRows(3);
  w.list->ItemsSorted(true);
  // The descending sort must really move r2 to the top, or finding r0 first further down would
  // prove nothing.
  ASSERT_TRUE(w.list->Sort_Control(2, 0));
  EXPECT_EQ(w.list->ItemText(0), L"r2");
  w.list->ViewMode(1);  // report view drops the sorted order even when already in it
  EXPECT_EQ(w.list->ItemText(0), L"r0");
  EXPECT_FALSE(w.list->WordWrap());
  ucHyperListNG windowless;
  windowless.WordWrap(true);  // lost without a window
  EXPECT_FALSE(windowless.WordWrap());
}

TEST(ListAppearance, EnabledSavesAndRestoresColours) {
  ListOnWindow w;
  const auto translated = [](int32_t c) { return ucHyperListNG::TranslateColor(c); };
  w.list->Enabled(true);  // never disabled: nothing to restore, the colours stay
  EXPECT_EQ(w.list->BackColor(), 0xFFFFFF);
  EXPECT_EQ(w.list->ForeColor(), 0);
  w.list->BackColor(0x00E0F0);
  w.list->ForeColor(0x203040);
  // Switched on before the control is disabled, so that both the switching off and the restoring
  // can be seen.
  w.list->CustomDraw(true);
  w.list->Enabled(false);
  EXPECT_FALSE(IsWindowEnabled(w.list->ListHwnd()));
  // The high bit marks a system colour, with its index in the low byte. BackColor gives that value
  // back as it is, while ForeColor below answers with the translated RGB colour.
  EXPECT_EQ(w.list->BackColor(), static_cast<int32_t>(0x8000000F));
  EXPECT_EQ(w.list->ForeColor(), translated(static_cast<int32_t>(0x80000010)));
  EXPECT_FALSE(w.list->CustomDraw());
  w.list->Enabled(true);
  EXPECT_EQ(w.list->BackColor(), 0x00E0F0);
  EXPECT_EQ(w.list->ForeColor(), 0x203040);
  EXPECT_TRUE(w.list->CustomDraw());
  w.list->XPColors(false);
  w.list->BackColor(0x102030);
  EXPECT_EQ(static_cast<int32_t>(SendMessageW(w.list->ListHwnd(), LVM_GETBKCOLOR, 0, 0)), 0x102030);
  w.list->XPColors(true);  // lightened toward white in the window, stored as given
  w.list->BackColor(0x000000);
  // Black goes from 0 to 0xB0 in all three channels, but the getter below still returns the 0 that
  // was set.
  EXPECT_EQ(static_cast<int32_t>(SendMessageW(w.list->ListHwnd(), LVM_GETBKCOLOR, 0, 0)), 0xB0B0B0);
  EXPECT_EQ(w.list->BackColor(), 0);
}

TEST(ListAppearance, BackgroundPictureAndCheckAll) {
  ListOnWindow w;
  EXPECT_TRUE(w.list->BackgroundPicture(L"", -1));  // removes the image
  EXPECT_FALSE(w.list->BackgroundPicture(L"C:\\no\\such.bmp", 0));
  // Exactly one entry also shows that the successful call above raised no error. It is an ASSERT
  // because errors[0] is read next.
  ASSERT_EQ(w.errors.size(), 1u);
  EXPECT_EQ(w.errors[0].first, L"BackgroundPicture");
  EXPECT_NE(w.errors[0].second, 0);
  w.AddRows(4);
  w.list->CheckAll();
  EXPECT_TRUE(w.list->Checked(3));
  w.AddRows(1);  // a new row comes unticked, the others keep theirs
  EXPECT_TRUE(w.list->Checked(0));
  EXPECT_FALSE(w.list->Checked(4));
  w.list->UnCheckAll();
  EXPECT_FALSE(w.list->Checked(0));
}

}  // namespace
}  // namespace delmo::controls::testing
