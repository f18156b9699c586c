// The button in its layout's property bag: what it writes and in which order, what a new
// instance starts with compared with a stored one, and the round trip.
#include <string>
#include <vector>

#include "controls/button/button_colors.h"
#include "forms/property_bag.h"
#include "tests/controls/button/button_fixture.h"

namespace delmo::controls::testing {
namespace {

// A button as a stored instance whose bag holds nothing, with the caption a new instance is
// written with: it writes an empty bag.
class ButtonBag : public ButtonTest {
 protected:
  // An empty bag gives the caption "tkbutton", which would be written out. "tkbutton1" is the one
  // caption that is left out, so it has to be set after reading.
  std::unique_ptr<tkbutton> StoredButton() {
    auto b = MakeButton();
    b->ReadProperties(forms::PropertyBag{});
    b->SetCaption(L"tkbutton1");
    return b;
  }
  // Returns the keys alone, in the order they were written; values are left to the round-trip test
  // below.
  static std::vector<std::wstring> Written(const tkbutton& b) {
    forms::PropertyBag bag;
    b.WriteProperties(bag);
    return bag.Keys();
  }
};

using Keys = std::vector<std::wstring>;

// Each case lists every key that one change brings, including keys the setter causes by its side
// effects. A property equal to its write default leaves no key.
TEST_F(ButtonBag, WriteDefaultsLeaveValuesOut) {
  struct Case {
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture anything.
    void (*change)(tkbutton&);
    Keys keys;
  };
  // Tooltip colour 0 is written because 0 is a real value and not "unset", while the system's own
  // tooltip colour leaves no key. For the toggle, Mode must come before Value: a push button drops
  // an assigned True, as the case after it shows.
  const Case cases[] = {
      {"read defaults", [](tkbutton&) {}, {}},
      {"caption as read is stored", [](tkbutton& b) { b.SetCaption(L"tkbutton"); }, {L"Caption"}},
      {"any other caption", [](tkbutton& b) { b.SetCaption(L"Start S&can"); }, {L"Caption"}},
      {"style 2 brings its colour", [](tkbutton& b) { b.SetButtonStyle(2); }, {L"ButtonStyle", L"BackColor"}},
      {"scheme of a face-coloured style", [](tkbutton& b) { b.SetColorScheme(1); },
       {L"ShowFocusRect", L"ColorScheme"}},  // the style's focus rule comes with it
      {"disabled", [](tkbutton& b) { b.SetEnabled(false); }, {L"Enabled"}},
      {"toggle, on", [](tkbutton& b) { b.SetMode(1); b.SetValue(true); }, {L"Mode", L"Value"}},
      {"push button's value stays False", [](tkbutton& b) { b.SetValue(true); }, {}},
      {"tooltip colour 0", [](tkbutton& b) { b.SetTooltipBackColor(0); }, {L"TooltipBackColor"}},
      {"tooltip colour as read", [](tkbutton& b) { b.SetTooltipBackColor(GetSysColor(COLOR_INFOBK)); }, {}},
      {"picture effect 0", [](tkbutton& b) { b.SetPictureEffectOnOver(0); }, {L"PictureEffectOnOver"}},
      {"mask colour", [](tkbutton& b) { b.SetMaskColor(0xC0C0C0); }, {L"MaskColor"}},
      {"hover colour", [](tkbutton& b) { b.SetForeColorHover(RGB(0, 0, 128)); }, {L"ForeColorHover"}},
  };
  for (const Case& c : cases) {
    // A new button for each case, so no change carries over into the next list.
    auto b = StoredButton();
    c.change(*b);
    EXPECT_EQ(Written(*b), c.keys) << c.name;
  }
}

// Gives each property a value other than its write default, for example CaptionAlign 0 against 1
// and PictureOpacity 100 against 255, so that its key appears. The order of the calls matters,
// because several setters change other properties.
TEST_F(ButtonBag, KeysAreWrittenInTheirOrder) {
  auto b = StoredButton();
  forms::FontDesc font = b->Font();
  font.Bold = true;
  // The pixels are never set; only the handle and the size matter here.
  HBITMAP bmp = CreateBitmap(4, 4, 1, 32, nullptr);
  const forms::PictureRef picture{bmp, nullptr, 4, 4};
  b->SetButtonStyle(9);  // ShowFocusRect True comes with the style
  b->SetEnabled(false);
  b->SetFont(font);
  // Must follow the style, which would bring its own colour, and must not be followed by a scheme,
  // which would replace this one.
  b->SetBackColor(RGB(1, 2, 3));
  b->SetCaption(L"Fix");
  b->SetForeColor(RGB(4, 5, 6));
  b->SetForeColorHover(RGB(7, 8, 9));
  // Value stays True only once the button is no longer a push button.
  b->SetMode(1);
  b->SetValue(true);
  // Icon, hand, pointer is the order that keeps all three: an icon assigned later would turn the
  // hand off and make the pointer 99, and a hand assigned later would set the pointer back to 0.
  b->SetMouseIcon(forms::PictureRef{nullptr, LoadCursorW(nullptr, IDC_WAIT), 32, 32});
  b->SetHandPointer(true);
  b->SetMousePointer(11);
  // The normal picture goes first, since a hot picture assigned without one would become the
  // normal picture.
  b->SetPictureNormal(picture);
  b->SetPictureHot(picture);
  b->SetPictureDown(picture);
  b->SetPictureAlign(3);
  b->SetPictureEffectOnOver(2);
  b->SetPictureEffectOnDown(1);
  b->SetPicturePushOnHover(true);
  b->SetPictureShadow(true);
  b->SetPictureOpacity(100);
  b->SetPictureOpacityOnOver(200);
  b->SetDisabledPictureMode(1);
  b->SetCaptionEffects(3);
  b->SetUseMaskColor(false);
  b->SetMaskColor(0xC0C0C0);
  b->SetCaptionAlign(0);
  b->SetToolTip(L"Repair");
  b->SetToolTipType(1);
  b->SetToolTipIcon(2);
  b->SetTooltipTitle(L"DELMO");
  b->SetTooltipBackColor(RGB(10, 20, 30));
  b->SetRightToLeft(true);
  b->SetDropDownSymbol(6);
  b->SetDropDownSeparator(true);  // ColorScheme 3 came with the BackColor
  EXPECT_EQ(Written(*b),
            (Keys{L"ButtonStyle",    L"ShowFocusRect",       L"Enabled",
                  L"Font",           L"BackColor",           L"Caption",
                  L"ForeColor",      L"ForeColorHover",      L"Mode",
                  L"Value",          L"MousePointer",        L"HandPointer",
                  L"MouseIcon",      L"PictureNormal",       L"PictureHot",
                  L"PictureDown",    L"PictureAlign",        L"PictureEffectOnOver",
                  L"PictureEffectOnDown", L"PicturePushOnHover", L"PictureShadow",
                  L"PictureOpacity", L"PictureOpacityOnOver", L"DisabledPictureMode",
                  L"CaptionEffects", L"UseMaskColor",        L"MaskColor",
                  L"CaptionAlign",   L"ToolTip",             L"TooltipType",
                  L"TooltipIcon",    L"TooltipTitle",        L"TooltipBackColor",
                  L"RightToLeft",    L"DropDownSymbol",      L"DropDownSeparator",
                  L"ColorScheme"}));
  // The button goes before the bitmap it refers to is deleted.
  b.reset();
  DeleteObject(bmp);
}

TEST_F(ButtonBag, WrittenButtonReadsBackAsItWas) {
  auto b = StoredButton();
  b->SetButtonStyle(5);
  b->SetColorScheme(2);
  b->SetMode(2);
  b->SetValue(true);
  b->SetToolTip(L"\u0420\u0435\u043c\u043e\u043d\u0442");
  // This 0 and the next differ from the read defaults, the system's tooltip colour and 2. Were
  // they left out as empty, the copy would come back with those defaults.
  b->SetTooltipBackColor(0);
  b->SetPictureEffectOnDown(0);
  forms::PropertyBag bag;
  b->WriteProperties(bag);
  auto copy = MakeButton(20, 60);
  copy->ReadProperties(bag);
  EXPECT_EQ(copy->Caption(), L"tkbutton") << "\"tkbutton1\" was left out and reads as the read default";
  EXPECT_EQ(copy->ButtonStyle(), 5);
  EXPECT_EQ(copy->ColorScheme(), 2);
  EXPECT_EQ(copy->BackColor(), b->BackColor());
  EXPECT_EQ(copy->Mode(), 2);
  EXPECT_TRUE(copy->Value());
  EXPECT_EQ(copy->ToolTip(), b->ToolTip());
  EXPECT_EQ(copy->TooltipBackColor(), 0u);
  EXPECT_EQ(copy->PictureEffectOnDown(), 0);
  // Never changed on b, so it was left out of the bag, and the copy gets 1 from the read default.
  EXPECT_EQ(copy->PictureEffectOnOver(), 1);
}

// What a button made afresh starts with, against one read from a bag without keys.
TEST_F(ButtonTest, NewInstanceDefaultsDifferFromStoredOnes) {
  auto made = MakeButton(20, 20);
  // The name has to be there before InitProperties, which takes the caption from it.
  made->Name = L"tkbutton7";
  made->InitProperties();
  auto stored = MakeButton(20, 60);
  stored->Name = L"tkbutton8";
  stored->ReadProperties(forms::PropertyBag{});
  const COLORREF text = Rgb(kOleButtonText);
  struct Row {
    const char* property;
    // Wide enough for the flags, numbers and colours alike, so one table can hold them all.
    std::int64_t made, stored;
    std::int64_t (*read)(const tkbutton&);
  };
  // The two ways of starting differ in the style, the back, hover and tooltip colours and both
  // picture effects: PictureEffectOnDown, for example, starts at 0 when made and at 2 when read.
  // The remaining rows guard the values on which both agree.
  const Row rows[] = {
      {"ButtonStyle (Wine has a theme)", 13, 1, [](const tkbutton& b) -> std::int64_t { return b.ButtonStyle(); }},
      {"ShowFocusRect, by the style", 0, 0, [](const tkbutton& b) -> std::int64_t { return b.ShowFocusRect(); }},
      {"BackColor", 0, GetSysColor(COLOR_BTNFACE), [](const tkbutton& b) -> std::int64_t { return b.BackColor(); }},
      {"ForeColor", text, text, [](const tkbutton& b) -> std::int64_t { return b.ForeColor(); }},
      {"ForeColorHover", 0, text, [](const tkbutton& b) -> std::int64_t { return b.ForeColorHover(); }},
      {"PictureEffectOnOver", 0, 1, [](const tkbutton& b) -> std::int64_t { return b.PictureEffectOnOver(); }},
      {"PictureEffectOnDown", 0, 2, [](const tkbutton& b) -> std::int64_t { return b.PictureEffectOnDown(); }},
      {"TooltipBackColor", 0, GetSysColor(COLOR_INFOBK),
       [](const tkbutton& b) -> std::int64_t { return b.TooltipBackColor(); }},
      {"PictureOpacity", 255, 255, [](const tkbutton& b) -> std::int64_t { return b.PictureOpacity(); }},
      {"MaskColor", 0xE0E0E0, 0xE0E0E0, [](const tkbutton& b) -> std::int64_t { return b.MaskColor(); }},
      {"CaptionAlign", 1, 1, [](const tkbutton& b) -> std::int64_t { return b.CaptionAlign(); }},
      {"Enabled", 1, 1, [](const tkbutton& b) -> std::int64_t { return b.Enabled(); }},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(r.read(*made), r.made) << r.property << " of a new instance";
    EXPECT_EQ(r.read(*stored), r.stored) << r.property << " of a stored instance";
  }
  EXPECT_EQ(made->Caption(), L"tkbutton7") << "a new instance is captioned with its name";
  EXPECT_EQ(stored->Caption(), L"tkbutton");
  EXPECT_EQ(made->Font().Name, L"Tahoma");
  // With no Font key the stored button takes its container's font, while a new one starts with
  // Tahoma.
  EXPECT_EQ(stored->Font().Name, stored->Ambient().Font.Name);

  // The style's rules still apply to a new instance.
  made->SetButtonStyle(0);
  // It was 0 in the table above, so the True can only come from assigning style 0.
  EXPECT_TRUE(made->ShowFocusRect());
}

}  // namespace
}  // namespace delmo::controls::testing
