// Property bags: read defaults, write defaults, key case, conversions.
#include <gtest/gtest.h>

#include "forms/property_bag.h"

namespace delmo::forms {
namespace {

// Checks how a bag stores and returns named values. Writing takes an optional default, and a value
// equal to it is left out or removed; reading takes a default of its own, which is returned when
// the key is missing or its value does not convert. The two defaults are independent, so a pair
// that disagrees can turn a saved value into another one on reading.
TEST(PropertyBag, MissingKeysTakeTheReadDefault) {
  PropertyBag bag;
  EXPECT_EQ(bag.ReadProperty<int>(L"ListMode", 1), 1);
  EXPECT_EQ(bag.ReadProperty<std::int64_t>(L"ThemeColor", 0x9C541F), 0x9C541F);
  EXPECT_EQ(bag.ReadProperty<bool>(L"UseThemeColors", true), true);
  EXPECT_EQ(bag.ReadProperty(L"Caption", L"tkbutton"), L"tkbutton");
  EXPECT_EQ(bag.ReadProperty<FontDesc>(L"Font", FontDesc{}), FontDesc{});
  EXPECT_EQ(FontDesc{}.Name, L"MS Sans Serif");
}

TEST(PropertyBag, AValueEqualToTheWriteDefaultIsNotStored) {
  // Read default True, write default False: saved False reads back True.
  PropertyBag bag;
  bag.WriteProperty(L"XPColors", false, false);
  EXPECT_FALSE(bag.Contains(L"XPColors"));
  EXPECT_TRUE(bag.ReadProperty<bool>(L"XPColors", true));
  bag.WriteProperty(L"XPColors", true, false);
  EXPECT_TRUE(bag.ReadProperty<bool>(L"XPColors", true));
  bag.WriteProperty(L"XPColors", false, false);
  EXPECT_FALSE(bag.Contains(L"XPColors")) << "writing the default removes an earlier value";
}

TEST(PropertyBag, KeysIgnoreCaseAndValuesConvert) {
  PropertyBag bag;
  // Written without a default, so there is nothing to compare with and the value is stored.
  bag.WriteProperty(L"Checkboxes", true);
  EXPECT_TRUE(bag.ReadProperty<bool>(L"CheckBoxes", false));
  bag.WriteProperty(L"ForeColor", std::int64_t{0x80000008});
  // This is above the largest signed 32-bit number; read as 64 bits it stays positive.
  EXPECT_EQ(bag.ReadProperty<std::int64_t>(L"forecolor", 0), 0x80000008);
  bag.WriteProperty(L"AlphaBarTransparency", std::int64_t{130});
  // 130 fits the 0 to 255 of an unsigned char, so the narrower read keeps it whole.
  EXPECT_EQ(bag.ReadProperty<unsigned char>(L"AlphaBarTransparency", 0), 130);
  EXPECT_EQ(bag.ReadProperty<int>(L"Checkboxes", 0), -1) << "True reads as -1";
  bag.WriteProperty(L"Caption", std::wstring(L"Start S&can"));
  EXPECT_EQ(bag.ReadProperty<int>(L"Caption", 9), 9) << "a text is no number: default";
  std::vector<std::uint8_t> units = {0x41, 0x00, 0x3A, 0x04};
  bag.WriteProperty(L"CaptionW", units);
  EXPECT_EQ(bag.ReadProperty(L"CaptionW", std::vector<std::uint8_t>{}), units);
  FontDesc bold;
  bold.Bold = true;
  // Differs from the default font in Bold alone, which is enough for it to be stored.
  bag.WriteProperty(L"Font", bold, FontDesc{});
  EXPECT_TRUE(bag.ReadProperty<FontDesc>(L"Font", FontDesc{}).Bold);
  // Six names were written; reading one under different case adds no entry.
  EXPECT_EQ(bag.size(), 6u);
}

TEST(PropertyBag, KeysComeInTheOrderTheyWereFirstWritten) {
  PropertyBag bag;
  bag.WriteProperty(L"ButtonStyle", std::int64_t{2}, std::int64_t{1});
  bag.WriteProperty(L"ShowFocusRect", true, false);
  bag.WriteProperty(L"Enabled", false, true);
  bag.WriteProperty(L"buttonstyle", std::int64_t{3}, std::int64_t{1});  // rewritten: keeps its place
  bag.WriteProperty(L"ShowFocusRect", false, false);                     // the default: gone
  bag.WriteProperty(L"Caption", std::wstring(L"Fix"));
  // ButtonStyle keeps its first place and first spelling although it was rewritten in lower case.
  // ShowFocusRect stood second until its default removed it, so Enabled moves up.
  EXPECT_EQ(bag.Keys(), (std::vector<std::wstring>{L"ButtonStyle", L"Enabled", L"Caption"}));
  EXPECT_EQ(bag.ReadProperty<int>(L"ButtonStyle", 1), 3);
  EXPECT_TRUE(PropertyBag{}.Keys().empty());
}

}  // namespace
}  // namespace delmo::forms
