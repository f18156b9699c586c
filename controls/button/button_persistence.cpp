// The button's property bag: a new instance's defaults, reading a stored instance, writing one.
#include "controls/button/button_colors.h"
#include "controls/button/tkbutton.h"

namespace delmo::controls {

namespace {

// Defaults of a stored instance: what a missing key reads as (and what is not written).
COLORREF DefaultBackColor() { return GetSysColor(COLOR_BTNFACE); }
// Resolved at each call, so the default follows the current system colours.
COLORREF DefaultTextColor() { return Rgb(kOleButtonText); }
COLORREF DefaultTooltipBackColor() { return Rgb(kOleInfoBackground); }
constexpr OleColor kDefaultMaskColor = 0xE0E0E0;
// The caption a new instance was written with stays out of the bag and reads back as
// "tkbutton".
constexpr const wchar_t* kCaptionWriteDefault = L"tkbutton1";

}  // namespace

// Builds a complete model aside, lets the style rules adjust it, carries over the live state and
// only then replaces m_. SetUp comes last because it works from the finished fields.
void tkbutton::InitProperties() {
  // A new instance: every property 0, False, "" or none, except the ones below. The run-time
  // state and the window's resources stay.
  ButtonModel fresh;
  // The assignments of 0 below are needed where ButtonModel's own initialisers differ: they match
  // what a missing key reads as, such as 1 and 2 for the two picture effects, not what a new
  // instance starts with.
  fresh.ButtonStyle = 13;
  fresh.ColorScheme = 0;
  fresh.BackColor = 0;
  fresh.ForeColor = 0;
  fresh.ForeColorHover = 0;
  // Only the face name is replaced; the rest of the description stays as the container gives it.
  fresh.Font = Ambient().Font;
  fresh.Font.Name = L"Tahoma";
  fresh.Caption = Ambient().DisplayName.empty() ? Name : Ambient().DisplayName;
  fresh.Enabled = true;
  fresh.ShowFocusRect = true;  // the style's rule below has the last word
  fresh.PictureEffectOnOver = 0;
  fresh.PictureEffectOnDown = 0;
  fresh.PictureOpacity = 255;
  fresh.PictureOpacityOnOver = 255;
  fresh.PictureAlign = 1;
  fresh.CaptionAlign = 1;
  fresh.UseMaskColor = true;
  fresh.MaskColor = kDefaultMaskColor;
  // Both rules run after the plain values above, or those would overwrite what the style chose.
  ApplyStyleColorScheme(fresh);
  ApplyStyleBackColor(fresh);

  // Carried over so that a reset while the mouse is over the button or a key is down does not lose
  // track of that input.
  fresh.mButtonState = m_.mButtonState;
  fresh.mMouseDown = m_.mMouseDown;
  fresh.mMouseOver = m_.mMouseOver;
  fresh.mHasFocus = m_.mHasFocus;
  fresh.mSpaceDown = m_.mSpaceDown;
  fresh.mParentActive = m_.mParentActive;
  fresh.mDisplayAsDefault = m_.mDisplayAsDefault;
  // The fresh model holds null here; without these two copies the assignment to m_ would drop the
  // only handles the model has to the current font and theme.
  fresh.FontHandle = m_.FontHandle;
  fresh.Theme = m_.Theme;
  m_ = fresh;

  hand_pointer_ = false;
  mouse_pointer_ = 0;
  mouse_icon_ = {};
  tooltip_title_.clear();
  tooltip_.clear();
  tooltip_back_ = 0;  // the system colour
  tooltip_icon_ = 0;
  tooltip_type_ = 0;
  SetUp();
}

// Keys and defaults here must match those in WriteProperties, because a value equal to its default
// is left out of the bag and comes back through the default given here. Caption is the one
// deliberate difference.
void tkbutton::ReadProperties(const forms::PropertyBag& bag) {
  // Fields are assigned directly: no assignment side effects, so a stored BackColor and
  // ColorScheme win over the style's.
  auto color = [&](const wchar_t* key, OleColor def) {
    // Read in 64 bits because a system colour such as 0x80000012 does not fit a 32-bit long. The
    // cast also accepts the signed form: -2147483630 becomes 0x80000012 again.
    return static_cast<OleColor>(bag.ReadProperty<std::int64_t>(key, def));
  };
  auto number = [&](const wchar_t* key, long def) { return bag.ReadProperty<long>(key, def); };
  auto flag = [&](const wchar_t* key, bool def) { return bag.ReadProperty<bool>(key, def); };
  auto picture = [&](const wchar_t* key) { return bag.ReadProperty<forms::PictureRef>(key, {}); };
  auto byte = [&](const wchar_t* key) {
    // Clamped before narrowing: 300 becomes 255 and -5 becomes 0, where a bare cast would turn 300
    // into 44.
    const std::int64_t v = bag.ReadProperty<std::int64_t>(key, 255);
    return static_cast<std::uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v);
  };

  m_.ButtonStyle = number(L"ButtonStyle", 1);
  m_.ShowFocusRect = flag(L"ShowFocusRect", false);
  // A bag without a font takes the container's font as it is at reading time.
  m_.Font = bag.ReadProperty<forms::FontDesc>(L"Font", Ambient().Font);
  m_.BackColor = color(L"BackColor", DefaultBackColor());
  m_.Enabled = flag(L"Enabled", true);
  m_.Caption = bag.ReadProperty(L"Caption", L"tkbutton");
  m_.Value = flag(L"Value", false);
  mouse_pointer_ = number(L"MousePointer", 0);
  hand_pointer_ = flag(L"HandPointer", false);
  mouse_icon_ = picture(L"MouseIcon");
  m_.PictureNormal = picture(L"PictureNormal");
  m_.PictureHot = picture(L"PictureHot");
  m_.PictureDown = picture(L"PictureDown");
  m_.PictureShadow = flag(L"PictureShadow", false);
  m_.PictureOpacity = byte(L"PictureOpacity");
  m_.PictureOpacityOnOver = byte(L"PictureOpacityOnOver");
  m_.DisabledPictureMode = number(L"DisabledPictureMode", 0);
  m_.PicturePushOnHover = flag(L"PicturePushOnHover", false);
  m_.PictureEffectOnOver = number(L"PictureEffectOnOver", 1);
  m_.PictureEffectOnDown = number(L"PictureEffectOnDown", 2);
  m_.MaskColor = color(L"MaskColor", kDefaultMaskColor);
  m_.UseMaskColor = flag(L"UseMaskColor", true);
  m_.CaptionEffects = number(L"CaptionEffects", 0);
  m_.Mode = number(L"Mode", 0);
  m_.PictureAlign = number(L"PictureAlign", 1);
  m_.CaptionAlign = number(L"CaptionAlign", 1);
  m_.ForeColor = color(L"ForeColor", DefaultTextColor());
  m_.ForeColorHover = color(L"ForeColorHover", DefaultTextColor());
  m_.DropDownSeparator = flag(L"DropDownSeparator", false);
  tooltip_title_ = bag.ReadProperty(L"TooltipTitle", L"");
  tooltip_ = bag.ReadProperty(L"ToolTip", L"");
  tooltip_icon_ = number(L"TooltipIcon", 0);
  tooltip_type_ = number(L"TooltipType", 0);
  tooltip_back_ = color(L"TooltipBackColor", DefaultTooltipBackColor());
  m_.RightToLeft = flag(L"RightToLeft", false);  // also the tooltip's reading order
  m_.DropDownSymbol = number(L"DropDownSymbol", 0);
  m_.ColorScheme = number(L"ColorScheme", 0);
  // A push button has no checked state. This has to wait until both Value and Mode are read, since
  // Value comes first.
  if (m_.Mode == 0) m_.Value = false;
  SetUp();
}

// Passes each property along with the default that ReadProperties would use for it. Mouse, focus
// and other run-time state stays out, as do the font and theme handles, which SetUp deals with
// again after a read.
void tkbutton::WriteProperties(forms::PropertyBag& bag) const {
  using V = forms::PropertyValue;
  // The 64-bit parameters keep colours with the top bit set positive.
  auto number = [&](const wchar_t* key, std::int64_t value, std::int64_t def) {
    bag.WriteProperty(key, value, V{def});
  };
  auto flag = [&](const wchar_t* key, bool value, bool def) { bag.WriteProperty(key, value, V{def}); };
  auto text = [&](const wchar_t* key, const std::wstring& value, const wchar_t* def) {
    bag.WriteProperty(key, value, V{std::wstring(def)});
  };
  auto picture = [&](const wchar_t* key, const forms::PictureRef& value) {
    bag.WriteProperty(key, value, V{forms::PictureRef{}});
  };

  number(L"ButtonStyle", m_.ButtonStyle, 1);
  flag(L"ShowFocusRect", m_.ShowFocusRect, false);
  flag(L"Enabled", m_.Enabled, true);
  bag.WriteProperty(L"Font", m_.Font, V{Ambient().Font});
  // The default is a resolved RGB value, so a BackColor held as the system colour 0x8000000F
  // counts as different from it even when both look the same.
  number(L"BackColor", m_.BackColor, DefaultBackColor());
  text(L"Caption", m_.Caption, kCaptionWriteDefault);
  number(L"ForeColor", m_.ForeColor, DefaultTextColor());
  number(L"ForeColorHover", m_.ForeColorHover, DefaultTextColor());
  number(L"Mode", m_.Mode, 0);
  flag(L"Value", m_.Value, false);
  number(L"MousePointer", mouse_pointer_, 0);
  flag(L"HandPointer", hand_pointer_, false);
  picture(L"MouseIcon", mouse_icon_);
  picture(L"PictureNormal", m_.PictureNormal);
  picture(L"PictureHot", m_.PictureHot);
  picture(L"PictureDown", m_.PictureDown);
  number(L"PictureAlign", m_.PictureAlign, 1);
  number(L"PictureEffectOnOver", m_.PictureEffectOnOver, 1);
  number(L"PictureEffectOnDown", m_.PictureEffectOnDown, 2);
  flag(L"PicturePushOnHover", m_.PicturePushOnHover, false);
  flag(L"PictureShadow", m_.PictureShadow, false);
  number(L"PictureOpacity", m_.PictureOpacity, 255);
  number(L"PictureOpacityOnOver", m_.PictureOpacityOnOver, 255);
  number(L"DisabledPictureMode", m_.DisabledPictureMode, 0);
  number(L"CaptionEffects", m_.CaptionEffects, 0);
  flag(L"UseMaskColor", m_.UseMaskColor, true);
  number(L"MaskColor", m_.MaskColor, kDefaultMaskColor);
  number(L"CaptionAlign", m_.CaptionAlign, 1);
  text(L"ToolTip", tooltip_, L"");
  number(L"TooltipType", tooltip_type_, 0);
  number(L"TooltipIcon", tooltip_icon_, 0);
  text(L"TooltipTitle", tooltip_title_, L"");
  number(L"TooltipBackColor", tooltip_back_, DefaultTooltipBackColor());
  flag(L"RightToLeft", m_.RightToLeft, false);
  number(L"DropDownSymbol", m_.DropDownSymbol, 0);
  flag(L"DropDownSeparator", m_.DropDownSeparator, false);
  number(L"ColorScheme", m_.ColorScheme, 0);
}

// With hand_pointer_ cleared, SetCursorShape falls back to mouse_pointer_; a later WriteProperties
// then stores the flag as false. The cursor is a shared system one, so nobody has to destroy it.
void tkbutton::LoadHandCursor() {
  hand_cursor_ = LoadCursorW(nullptr, IDC_HAND);
  if (!hand_cursor_) hand_pointer_ = false;  // no hand without its cursor
}

// Brings the window and its resources in line with the fields after they were replaced in bulk. It
// also runs before the window exists: then the font, the access key and the hand cursor are
// prepared, and the steps that need a window are skipped.
void tkbutton::SetUp() {
  if (hwnd) EnableWindow(hwnd, m_.Enabled);
  RemakeFont();
  UpdateAccessKey();
  if (hand_pointer_) LoadHandCursor();
  // Balloon shape and reading direction are fixed when the tooltip window is created, so an
  // existing one is made anew. If there is none, ShowToolTip creates it when first needed.
  if (tooltip_hwnd_) RemakeToolTip();
  if (!hwnd) return;
  // Must precede Resize: without a theme a style 13 button turns into style 2 here, and the region
  // depends on the style.
  RefreshTheme();
  Resize();  // region and paint
}

}  // namespace delmo::controls
