// ucHyperListNG: the property bag. The list is created first, then "Font" and the other 47
// keys are applied in their fixed order through the properties' own setters.
#include "controls/listview/uc_hyper_list_ng.h"

namespace delmo::controls {
namespace {

enum class Kind { Bool, Long, Colour };

// One row per property. Values of each kind travel as int64_t, so reading and writing can each be
// a single loop. The accessors are plain function pointers, which is why the lambdas that fill
// them capture nothing.
struct BagKey {
  const wchar_t* key;
  Kind kind;
  // Used when the key is not in the bag. Each row below gives the same number for both defaults.
  int64_t readDefault;
  int64_t writeDefault;
  int64_t (*get)(const ucHyperListNG&);
  void (*set)(ucHyperListNG&, int64_t);
};

// Prop names a getter and a setter overload at once. decltype(c.Prop()) does not call the getter;
// it only takes its return type, so the number is cast back to the property's own type before the
// setter gets it.
#define LV_KEY(Key, K, Prop, ReadDef, WriteDef)                                   \
  BagKey {                                                                        \
    Key, Kind::K, ReadDef, WriteDef,                                              \
        [](const ucHyperListNG& c) -> int64_t { return static_cast<int64_t>(c.Prop()); }, \
        [](ucHyperListNG& c, int64_t v) { c.Prop(static_cast<decltype(c.Prop())>(v)); } \
  }
#define LV_BOOL(Key, Prop, Def) LV_KEY(Key, Bool, Prop, Def, Def)
#define LV_LONG(Key, Prop, Def) LV_KEY(Key, Long, Prop, Def, Def)
#define LV_COLOUR(Key, Prop, Def) LV_KEY(Key, Colour, Prop, Def, Def)

// Keys 2 to 48 in the order they are read and written; "Font" (key 1) goes first.
const BagKey kKeys[] = {
    LV_BOOL(L"AlphaBarTheme", AlphaBarTheme, 0),
    LV_LONG(L"AlphaBarTransparency", AlphaBarTransparency, 130),
    LV_BOOL(L"AlphaBarActive", AlphaBarActive, 0),
    LV_BOOL(L"AlphaThemeBackClr", AlphaThemeBackClr, 0),
    LV_BOOL(L"AutoArrange", AutoArrange, 0),
    LV_COLOUR(L"BackColor", BackColor, 0xFFFFFF),
    LV_LONG(L"BorderStyle", BorderStyle, 1),
    LV_BOOL(L"Checkboxes", CheckBoxes, 0),
    LV_LONG(L"CheckBoxSkinStyle", CheckBoxSkinStyle, 5),
    LV_BOOL(L"CustomDraw", CustomDraw, 0),
    LV_BOOL(L"Enabled", Enabled, 1),
    LV_BOOL(L"SubItemsEdit", SubItemsEdit, 0),
    LV_COLOUR(L"ForeColor", ForeColor, 0x80000008),
    LV_BOOL(L"FullRowSelect", FullRowSelect, 0),
    LV_BOOL(L"GridLines", GridLines, 0),
    LV_COLOUR(L"HeaderColor", HeaderColor, 0x8000000F),
    LV_BOOL(L"HeaderCustom", HeaderCustom, 0),
    LV_BOOL(L"HeaderDragDrop", HeaderDragDrop, 1),
    LV_BOOL(L"HeaderFixedWidth", HeaderFixedWidth, 0),
    LV_BOOL(L"HeaderFlat", HeaderFlat, 0),
    LV_COLOUR(L"HeaderForeColor", HeaderForeColor, 0x80000008),
    LV_BOOL(L"HeaderHide", HeaderHide, 0),
    LV_COLOUR(L"HeaderHighLite", HeaderHighLite, 0x80000010),
    LV_COLOUR(L"HeaderPressed", HeaderPressed, 0x80000008),
    LV_BOOL(L"InfoTips", InfoTips, 0),
    LV_BOOL(L"ItemBorderSelect", ItemBorderSelect, 0),
    LV_LONG(L"ItemIndent", ItemIndent, 0),
    LV_BOOL(L"LabelEdit", LabelEdit, 0),
    LV_BOOL(L"LabelTips", LabelTips, 0),
    LV_LONG(L"ListMode", ListMode, 1),
    LV_BOOL(L"MultiSelect", MultiSelect, 0),
    LV_LONG(L"OLEDragMode", OLEDragMode, 0),
    LV_LONG(L"OLEDropMode", OLEDropMode, 0),
    LV_BOOL(L"OneClickActivate", OneClickActivate, 0),
    LV_BOOL(L"ScrollBarFlat", ScrollBarFlat, 0),
    LV_BOOL(L"SubItemImages", SubItemImages, 0),
    LV_LONG(L"TextAlignment", TextAlignment, 0),
    LV_COLOUR(L"ThemeColor", ThemeColor, 0x9C541F),
    LV_LONG(L"ThemeLuminence", ThemeLuminence, 0),
    LV_BOOL(L"TrackSelected", TrackSelected, 0),
    LV_BOOL(L"UnderlineHot", UnderlineHot, 0),
    LV_BOOL(L"UseCellColor", UseCellColor, 0),
    LV_BOOL(L"UseCellFont", UseCellFont, 0),
    LV_BOOL(L"UseUnicode", UseUnicode, 0),
    LV_BOOL(L"UseThemeColors", UseThemeColors, 1),
    LV_LONG(L"ViewMode", ViewMode, 1),
    // Written with its read default, so a saved False survives a reload.
    LV_BOOL(L"XPColors", XPColors, 1),
};

#undef LV_COLOUR
#undef LV_LONG
#undef LV_BOOL
#undef LV_KEY

// Colours are kept as unsigned 32-bit values, so &H80000008 stays a system colour.
int64_t Stored(Kind kind, int64_t v) {
  // The step through uint32_t drops the sign: a colour held as the 32-bit number -2147483640
  // becomes 2147483656, which is &H80000008. Without it the bag would get a negative number that
  // differs from the table's positive default. ReadProperties casts it back to -2147483640.
  return kind == Kind::Colour ? static_cast<int64_t>(static_cast<uint32_t>(v)) : v;
}

}  // namespace

void ucHyperListNG::CreateIfRunMode() {
  // At design time no window is made here, so a setter that needs m_hList, such as
  // CheckBoxSkinStyle, only stores its value.
  if (!Ambient().UserMode) return;
  CreateList();
  FlushItemCount();
}

// The order matters: with the list already there in run mode, a setter can act on the window at
// once. AlphaBarTransparency comes before AlphaBarActive because switching the bar on builds it
// with the stored transparency.
void ucHyperListNG::ReadProperties(const forms::PropertyBag& bag) {
  UserControl::ReadProperties(bag);
  CreateIfRunMode();
  Font(bag.ReadProperty<forms::FontDesc>(L"Font", forms::FontDesc{}));
  for (const BagKey& k : kKeys) {
    // Yes/no values are kept in the bag as real bools, while the table holds them as 0 or 1, hence
    // the conversion here and in WriteProperties.
    if (k.kind == Kind::Bool)
      k.set(*this, bag.ReadProperty<bool>(k.key, k.readDefault != 0) ? 1 : 0);
    else
      k.set(*this, static_cast<int32_t>(bag.ReadProperty<int64_t>(k.key, k.readDefault)));
  }
}

// Writes what the setters kept, which can differ from what was read: a transparency of 250 is
// stored as 200 and so is written as 200.
void ucHyperListNG::WriteProperties(forms::PropertyBag& bag) const {
  UserControl::WriteProperties(bag);
  bag.WriteProperty(L"Font", font_);
  for (const BagKey& k : kKeys) {
    if (k.kind == Kind::Bool)
      bag.WriteProperty(k.key, k.get(*this) != 0, forms::PropertyValue(k.writeDefault != 0));
    else
      bag.WriteProperty(k.key, Stored(k.kind, k.get(*this)),
                        forms::PropertyValue(Stored(k.kind, k.writeDefault)));
  }
}

}  // namespace delmo::controls
