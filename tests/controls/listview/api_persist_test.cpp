// The property bag: fresh defaults, every key round-tripping, "XPColors" False surviving,
// the "Checkboxes" key, teardown of the windows and of the host's store aliases.
#include <gtest/gtest.h>

#include <functional>

#include "forms/format.h"
#include "tests/controls/listview/api_fixture.h"

namespace delmo::controls::testing {
namespace {

// Checks what a control keeps beyond a single call: its properties through a property bag, its
// windows and stores through teardown, and its image lists through being replaced and destroyed.
// The persistence tests read a bag into a control and look at the getters, at the list window or
// at a second bag written from it. The lifetime tests hold a window handle or a StoreView across
// the call that ends its target, then check that it is dead. The image list tests compare the
// control's handles with those attached to the list and header windows.
TEST(ListPersistence, FreshControlReadsTheDefaults) {
  ListOnWindow w(false);
  ucHyperListNG fresh;
  // The windows are made first and the bag read second, the same order as in ListOnWindow, so the
  // values read can be checked on live windows.
  fresh.Create(HostWindow(), 0, 0, 100, 100);
  fresh.ReadProperties(forms::PropertyBag{});
  EXPECT_EQ(fresh.ListMode(), 1);
  EXPECT_EQ(fresh.ViewMode(), 1);
  EXPECT_EQ(fresh.BorderStyle(), 1);
  EXPECT_EQ(fresh.CheckBoxSkinStyle(), 5);
  EXPECT_EQ(fresh.ThemeColor(), 0x9C541F);
  EXPECT_EQ(fresh.AlphaBarTransparency(), 130);
  EXPECT_TRUE(fresh.HeaderDragDrop());
  EXPECT_TRUE(fresh.Enabled());
  EXPECT_TRUE(fresh.XPColors());
  EXPECT_TRUE(fresh.UseThemeColors());
  EXPECT_FALSE(fresh.CheckBoxes());
  EXPECT_EQ(fresh.HeaderColor(), static_cast<int32_t>(0x8000000F));
  // ForeColor reports the translated colour, so the expected system colour is translated too;
  // HeaderColor above comes back untranslated.
  EXPECT_EQ(fresh.ForeColor(), ucHyperListNG::TranslateColor(static_cast<int32_t>(0x80000008)));
  EXPECT_NE(fresh.ListHwnd(), nullptr);
  // The border belongs to the control's own window, so this asks hwnd and not ListHwnd().
  const LONG_PTR ex = GetWindowLongPtrW(fresh.hwnd, GWL_EXSTYLE);
  EXPECT_TRUE(ex & WS_EX_STATICEDGE);  // BorderStyle 1
  EXPECT_TRUE(SendMessageW(fresh.ListHwnd(), LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0) & LVS_EX_HEADERDRAGDROP);
}

// Control a writes its settings to the first bag, b reads them and writes the second, and the two
// bags are compared. A key lost or changed on either the writing or the reading side shows up as a
// difference.
TEST(ListPersistence, EveryKeyRoundTrips) {
  ListOnWindow a(false);
  a.list->CheckBoxes(true);
  a.list->XPColors(false);
  a.list->GridLines(true);
  a.list->FullRowSelect(true);
  a.list->HeaderDragDrop(false);
  a.list->HeaderColor(0x123456);
  a.list->ThemeColor(0x00FF00);
  a.list->AlphaBarTransparency(200);
  a.list->ItemIndent(3);
  a.list->ViewMode(1);
  a.list->BorderStyle(2);
  a.list->UseThemeColors(false);
  a.list->SubItemImages(true);
  forms::FontDesc font;
  font.Name = L"Tahoma";
  font.Size = 10;
  font.Bold = true;
  a.list->Font(font);
  forms::PropertyBag first;
  a.list->WriteProperties(first);
  EXPECT_TRUE(first.Contains(L"Checkboxes"));
  // The default passed here is true, so a missing key would read as true and fail the check.
  EXPECT_EQ(first.ReadProperty<bool>(L"XPColors", true), false);  // False is written
  // Fails only when the key is there with the value 1, which is the mode an empty bag gives. The
  // fixture has set mode 2.
  EXPECT_FALSE(first.Contains(L"ListMode") && first.ReadProperty<int64_t>(L"ListMode", 1) == 1);

  ListOnWindow b(false);
  b.list->ReadProperties(first);
  forms::PropertyBag second;
  b.list->WriteProperties(second);
  EXPECT_FALSE(b.list->XPColors());
  EXPECT_TRUE(b.list->CheckBoxes());
  EXPECT_EQ(b.list->Font(), font);
  EXPECT_EQ(b.list->ListMode(), 2);
  EXPECT_EQ(second.size(), first.size());
  for (const wchar_t* key : {L"Font", L"Checkboxes", L"XPColors", L"GridLines", L"FullRowSelect",
                             L"HeaderDragDrop", L"HeaderColor", L"ThemeColor", L"AlphaBarTransparency",
                             L"ItemIndent", L"BorderStyle", L"UseThemeColors", L"SubItemImages",
                             L"ListMode", L"ForeColor"}) {
    // Both lookups are ASSERTs because their results are dereferenced below. The narrow copy, one
    // char for each wchar_t, is for the message and suits these ASCII keys.
    ASSERT_TRUE(first.Find(key)) << std::string(key, key + wcslen(key));
    ASSERT_TRUE(second.Find(key));
    // Compares the stored values, not the pointers, which belong to two different bags.
    EXPECT_TRUE(*first.Find(key) == *second.Find(key));
  }
}

// "Enabled" is read after the colours: a control saved enabled keeps its colours.
TEST(ListPersistence, ColoursSurviveTheRoundTrip) {
  ListOnWindow a(false);
  a.list->BackColor(0x00E0F0);
  a.list->ForeColor(0x203040);
  forms::PropertyBag bag;
  a.list->WriteProperties(bag);
  ListOnWindow b(false);
  b.list->ReadProperties(bag);
  EXPECT_EQ(b.list->BackColor(), 0x00E0F0);
  EXPECT_EQ(b.list->ForeColor(), 0x203040);
  // Asks the list window as well, since the getter alone would not show that the colour read from
  // the bag was applied there.
  EXPECT_EQ(static_cast<int32_t>(SendMessageW(b.list->ListHwnd(), LVM_GETTEXTCOLOR, 0, 0)), 0x203040);
}

TEST(ListPersistence, KeysReadWithoutRegardToCase) {
  ListOnWindow w(false);
  forms::PropertyBag bag;
  // The control writes this key as "Checkboxes"; the different capitals here and in "listmode"
  // must still be found.
  bag.WriteProperty(L"CheckBoxes", true);
  bag.WriteProperty(L"listmode", int64_t{2});
  w.list->ReadProperties(bag);
  EXPECT_TRUE(w.list->CheckBoxes());
  EXPECT_EQ(w.list->ListMode(), 2);
  EXPECT_TRUE(SendMessageW(w.list->ListHwnd(), LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0) & LVS_EX_CHECKBOXES);
}

TEST(ListLifetime, TeardownDestroysTheWindowsAndImageLists) {
  ListOnWindow w;
  ASSERT_TRUE(w.list->InitImlSmall());
  ASSERT_TRUE(w.list->InitImlState());
  w.AddRows(3);
  // Both handles are copied now because the control that holds them is gone after reset().
  const HWND list = w.list->ListHwnd();
  const HWND control = w.list->hwnd;
  w.list.reset();
  EXPECT_FALSE(IsWindow(list));
  EXPECT_FALSE(IsWindow(control));
  // The log belongs to the fixture and outlives the control, so it can still be read here and
  // would show an error raised during teardown.
  EXPECT_TRUE(w.errors.empty());
  delmo::testing::PumpUntilIdle();  // the posted count message finds no control
}

TEST(ListLifetime, StoreAliasesAreCutByClearListAndTeardown) {
  ListOnWindow w;
  RecordStore hosts;
  hosts.texts.Adopt(0, {L"a", L"b", L"c"});
  hosts.icons.Adopt(0, {1, 2, 3});
  // The store is moved in, so the test reaches the records from here on through the control or a
  // StoreView.
  ASSERT_TRUE(w.list->AdoptRecords(std::move(hosts)));
  EXPECT_EQ(w.list->count(), 3);
  EXPECT_EQ(w.WindowCount(), 3);
  // Asking the window for its third row shows that it draws on the adopted texts, not just that
  // the row count was set.
  EXPECT_EQ(w.Shown(2), L"c");

  StoreView<RecordStore> view = w.list->Records();
  ASSERT_TRUE(view);
  EXPECT_EQ(*view.get()->texts.At(1), L"b");
  w.list->ClearList();
  // The view tests false once its store is cleared, so a holder has to test it again after such a
  // call before using get().
  EXPECT_FALSE(view);

  w.list->DeAllocatePointer(L"m_HLIStc", false);  // nothing recorded any more
  // Comparing the whole log also shows that AdoptRecords and ClearList raised nothing. The error
  // carries code 0, so a zero code does not mean success.
  EXPECT_EQ(w.errors, (ErrorLog{{L"DeAllocatePointer", 0}}));

  ListModel::ItemStore rows;
  rows.push_back(std::make_unique<clsListItem>());
  rows.back()->Add(0, L"", L"only", 4, 0);
  ASSERT_TRUE(w.list->AdoptItems(std::move(rows)));
  // Adopting an item store moves the control from mode 2 to mode 0.
  EXPECT_EQ(w.list->ListMode(), 0);
  StoreView<ListModel::ItemStore> items = w.list->Items();
  ASSERT_TRUE(items);
  EXPECT_EQ(items.get()->at(0)->Text, L"only");
  w.list.reset();
  EXPECT_FALSE(items);  // a host's alias holds nothing after teardown
}

TEST(ListLifetime, ScaleSizesFollowScaleMode) {
  ListOnWindow w;
  RECT rc{};
  GetClientRect(w.list->hwnd, &rc);
  EXPECT_EQ(w.list->ScaleMode(), 1);
  // Mode 1 measures in twips and mode 3 in pixels. A client rectangle starts at 0, so rc.right is
  // the width itself.
  EXPECT_FLOAT_EQ(w.list->ScaleWidth(), static_cast<float>(forms::PixelsToTwipsX(rc.right)));
  w.list->ScaleMode(3);
  EXPECT_FLOAT_EQ(w.list->ScaleWidth(), static_cast<float>(rc.right));
  EXPECT_FLOAT_EQ(w.list->ScaleHeight(), static_cast<float>(rc.bottom));
  w.list->ScaleMode(0);  // no user scale: refused
  EXPECT_EQ(w.list->ScaleMode(), 3);
  w.list->ScaleMode(5);
  // Mode 5 is inches, at 1440 twips each: 576 pixels at 96 dpi are 8640 twips, or 6 inches.
  EXPECT_NEAR(w.list->ScaleWidth(), forms::PixelsToTwipsX(rc.right) / 1440.0, 1e-4);
}

TEST(ListImageLists, InitReplacesAndReportsCreation) {
  ListOnWindow w;
  // Without a list the result is 0, which is also the index of the first icon added below, so the
  // return value alone cannot tell the two apart.
  EXPECT_EQ(w.list->ImlSmallAddIcon(LoadIconW(nullptr, IDI_APPLICATION)), 0);  // no list yet
  ASSERT_TRUE(w.list->InitImlSmall());
  HICON icon = LoadIconW(nullptr, IDI_APPLICATION);
  EXPECT_EQ(w.list->ImlSmallAddIcon(icon), 0);
  // Adding the same icon again makes a second entry; equal icons are not merged.
  EXPECT_EQ(w.list->ImlSmallAddIcon(icon), 1);
  ASSERT_TRUE(w.list->InitImlSmall());  // starts empty again
  EXPECT_EQ(w.list->ImlSmallAddIcon(icon), 0);
  EXPECT_EQ(reinterpret_cast<HIMAGELIST>(SendMessageW(w.list->ListHwnd(), LVM_GETIMAGELIST, LVSIL_SMALL, 0)),
            w.list->m_hImlSmall());
  w.list->CheckBoxes(true);  // the list view makes its own state list here
  EXPECT_TRUE(w.list->InitImlState());  // made and attached: true
  EXPECT_EQ(reinterpret_cast<HIMAGELIST>(SendMessageW(w.list->ListHwnd(), LVM_GETIMAGELIST, LVSIL_STATE, 0)),
            w.list->m_hImlState());
  EXPECT_TRUE(w.list->DestroyImlState());
  // The first call has already destroyed the list, so the second finds none and returns false.
  EXPECT_FALSE(w.list->DestroyImlState());
}

// A destroyed list left attached is taken by the next Init for the list it replaced; when the
// heap hands the new list the same handle, that destroys the new list too.
TEST(ListImageLists, DestroyDetachesFromTheListAndHeaderFirst) {
  struct Slot {
    const char* name;
    std::function<bool(ucHyperListNG&)> init, destroy;
    std::function<HIMAGELIST(ucHyperListNG&)> handle;
    int list_slot;  // -1: the header's list
  };
  const Slot slots[] = {
      {"large", [](ucHyperListNG& l) { return l.InitImlLarge(); },
       [](ucHyperListNG& l) { return l.DestroyImlLarge(); }, [](ucHyperListNG& l) { return l.m_hImlLarge(); },
       LVSIL_NORMAL},
      {"small", [](ucHyperListNG& l) { return l.InitImlSmall(); },
       [](ucHyperListNG& l) { return l.DestroyImlSmall(); }, [](ucHyperListNG& l) { return l.m_hImlSmall(); },
       LVSIL_SMALL},
      {"state", [](ucHyperListNG& l) { return l.InitImlState(); },
       [](ucHyperListNG& l) { return l.DestroyImlState(); }, [](ucHyperListNG& l) { return l.m_hImlState(); },
       LVSIL_STATE},
      {"header", [](ucHyperListNG& l) { return l.InitImlHeader(); },
       [](ucHyperListNG& l) { return l.DestroyImlHeader(); }, [](ucHyperListNG& l) { return l.m_hImlHeader(); },
       -1},
  };
  for (const Slot& s : slots) {
    // A new control for each slot keeps one kind of image list from affecting the check of the
    // next.
    ListOnWindow w(false);
    ASSERT_TRUE(s.init(*w.list)) << s.name;
    w.list->ColumnAdd(0, L"Name", 120);  // attaches the header's list
    const HWND list = w.list->ListHwnd();
    const HWND header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
    // Reads the handle from the window at every call, so the same lambda serves before and after
    // the destroy and does not depend on the control's own record.
    auto attached = [&] {
      return reinterpret_cast<HIMAGELIST>(
          s.list_slot < 0 ? SendMessageW(header, HDM_GETIMAGELIST, 0, 0)
                          : SendMessageW(list, LVM_GETIMAGELIST, static_cast<WPARAM>(s.list_slot), 0));
    };
    ASSERT_EQ(attached(), s.handle(*w.list)) << s.name;
    EXPECT_TRUE(s.destroy(*w.list)) << s.name;
    EXPECT_EQ(attached(), nullptr) << s.name << ": a destroyed list is still attached";
    ASSERT_TRUE(s.init(*w.list)) << s.name;
    // ImageList_AddIcon returns -1 on failure, so an index of 0 or more shows that the new handle
    // is a live image list.
    EXPECT_GE(ImageList_AddIcon(s.handle(*w.list), LoadIconW(nullptr, IDI_APPLICATION)), 0)
        << s.name << ": the new list was destroyed with the old one";
    EXPECT_TRUE(w.errors.empty()) << s.name;
  }
}

}  // namespace
}  // namespace delmo::controls::testing
