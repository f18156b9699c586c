// The button's properties: what each assignment does, and reading the layout's property bag.
#include "controls/button/button_colors.h"
#include "controls/button/tkbutton.h"

namespace delmo::controls {

void tkbutton::SetBackColor(OleColor c) {
  m_.BackColor = c;
  if (m_.ButtonStyle != 4) m_.ColorScheme = 3;  // the colour as given, no scheme
  Redraw();
}

void tkbutton::SetButtonStyle(long style) {
  m_.ButtonStyle = style;
  ApplyStyleColorScheme(m_);
  ApplyStyleBackColor(m_);
  RefreshTheme();
  ApplyButtonRegion();
  Redraw();
}

void tkbutton::SetCaption(std::wstring_view caption) {
  m_.Caption.assign(caption);
  UpdateAccessKey();
  Redraw();
}

void tkbutton::SetCaptionAlign(long align) { Store(m_.CaptionAlign, align); }

void tkbutton::SetDropDownSymbol(long symbol) { Store(m_.DropDownSymbol, symbol); }

void tkbutton::SetDropDownSeparator(bool on) { Store(m_.DropDownSeparator, on); }

void tkbutton::SetDisabledPictureMode(long mode) { Store(m_.DisabledPictureMode, mode); }

void tkbutton::SetEnabled(bool enabled) {
  m_.Enabled = enabled;
  if (hwnd) EnableWindow(hwnd, enabled);
  Redraw();
}

void tkbutton::SetFont(const forms::FontDesc& font) {
  m_.Font = font;
  RemakeFont();
  Redraw();
}

void tkbutton::SetForeColor(OleColor c) { Store(m_.ForeColor, c); }

void tkbutton::SetForeColorHover(OleColor c) { Store(m_.ForeColorHover, c); }

void tkbutton::SetHandPointer(bool on) {
  hand_pointer_ = on;
  if (on) {
    mouse_pointer_ = 0;
    // Loaded here too, so a hand switched on at run time shows.
    hand_cursor_ = LoadCursorW(nullptr, IDC_HAND);
    if (!hand_cursor_) hand_pointer_ = false;
  }
  Redraw();
}

void tkbutton::SetMaskColor(OleColor c) { Store(m_.MaskColor, c); }

void tkbutton::SetMode(long mode) {
  m_.Mode = mode;
  if (mode == 0) m_.mButtonState = kStateNormal;
  Redraw();
}

void tkbutton::SetMouseIcon(const forms::PictureRef& icon) {
  mouse_icon_ = icon;
  if (!icon.icon && !icon.bitmap) {
    mouse_pointer_ = 0;
  } else {
    hand_pointer_ = false;
    mouse_pointer_ = 99;  // custom
  }
}

void tkbutton::SetMousePointer(int pointer) { mouse_pointer_ = pointer; }

void tkbutton::SetPictureNormal(const forms::PictureRef& picture) {
  m_.PictureNormal = picture;
  if (!picture.bitmap && !picture.icon) {
    // No hot or down picture is kept without a normal one.
    m_.PictureHot = {};
    m_.PictureDown = {};
    Resize();
  } else {
    Redraw();
  }
}

void tkbutton::SetPictureHot(const forms::PictureRef& picture) {
  if (!m_.PictureNormal.bitmap && !m_.PictureNormal.icon) {
    m_.PictureNormal = picture;
    return;
  }
  m_.PictureHot = picture;
  Redraw();
}

void tkbutton::SetPictureDown(const forms::PictureRef& picture) {
  if (!m_.PictureNormal.bitmap && !m_.PictureNormal.icon) {
    m_.PictureNormal = picture;
    return;
  }
  m_.PictureDown = picture;
  Redraw();
}

void tkbutton::SetPictureAlign(long align) {
  m_.PictureAlign = align;
  if (m_.PictureNormal.bitmap || m_.PictureNormal.icon) Redraw();
}

void tkbutton::SetPictureShadow(bool on) { Store(m_.PictureShadow, on); }

void tkbutton::SetPictureEffectOnOver(long effect) { Store(m_.PictureEffectOnOver, effect); }

void tkbutton::SetPictureEffectOnDown(long effect) { Store(m_.PictureEffectOnDown, effect); }

void tkbutton::SetPicturePushOnHover(bool on) { Store(m_.PicturePushOnHover, on); }

void tkbutton::SetPictureOpacity(std::uint8_t opacity) { Store(m_.PictureOpacity, opacity); }

void tkbutton::SetPictureOpacityOnOver(std::uint8_t opacity) { Store(m_.PictureOpacityOnOver, opacity); }

void tkbutton::SetRightToLeft(bool on) {
  const bool changed = m_.RightToLeft != on;
  m_.RightToLeft = on;
  if (changed && tooltip_hwnd_) RemakeToolTip();
  Redraw();
}

void tkbutton::SetCaptionEffects(long effects) { Store(m_.CaptionEffects, effects); }

void tkbutton::SetShowFocusRect(bool on) { m_.ShowFocusRect = on; }

void tkbutton::SetUseMaskColor(bool on) {
  m_.UseMaskColor = on;
  if (m_.PictureNormal.bitmap || m_.PictureNormal.icon) Redraw();
}

void tkbutton::SetValue(bool value) {
  // A push button keeps no value: assigning one only shows it released.
  if (m_.Mode != 0) m_.Value = value;
  if (m_.Mode == 0 || !value) m_.mButtonState = kStateNormal;
  Redraw();
}

void tkbutton::SetTooltipTitle(std::wstring_view title) { Store(tooltip_title_, title); }

void tkbutton::SetToolTip(std::wstring_view text) { Store(tooltip_, text); }

void tkbutton::SetTooltipBackColor(OleColor c) { Store(tooltip_back_, c); }

void tkbutton::SetToolTipIcon(long icon) { Store(tooltip_icon_, icon); }

void tkbutton::SetToolTipType(long type) {
  const bool changed = tooltip_type_ != type;
  tooltip_type_ = type;
  if (changed && tooltip_hwnd_) RemakeToolTip();  // the balloon is a window style
  Redraw();
}

void tkbutton::SetColorScheme(long scheme) {
  m_.ColorScheme = scheme;
  ApplyStyleBackColor(m_);
  Redraw();
}

void tkbutton::ReadProperties(const forms::PropertyBag& bag) {
  // Fields are assigned directly: no assignment side effects, so a stored BackColor and
  // ColorScheme win over the style's.
  auto color = [&](const wchar_t* key, OleColor def) {
    return static_cast<OleColor>(bag.ReadProperty<std::int64_t>(key, def));
  };
  auto number = [&](const wchar_t* key, long def) { return bag.ReadProperty<long>(key, def); };
  auto flag = [&](const wchar_t* key, bool def) { return bag.ReadProperty<bool>(key, def); };
  auto picture = [&](const wchar_t* key) { return bag.ReadProperty<forms::PictureRef>(key, {}); };
  auto byte = [&](const wchar_t* key) {
    const std::int64_t v = bag.ReadProperty<std::int64_t>(key, 255);
    return static_cast<std::uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v);
  };
  const COLORREF button_text = Rgb(kOleButtonText);

  m_.ButtonStyle = number(L"ButtonStyle", 1);
  m_.ShowFocusRect = flag(L"ShowFocusRect", false);
  m_.Font = bag.ReadProperty<forms::FontDesc>(L"Font", Ambient().Font);
  m_.BackColor = color(L"BackColor", GetSysColor(COLOR_BTNFACE));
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
  m_.MaskColor = color(L"MaskColor", 0xE0E0E0);
  m_.UseMaskColor = flag(L"UseMaskColor", true);
  m_.CaptionEffects = number(L"CaptionEffects", 0);
  m_.Mode = number(L"Mode", 0);
  m_.PictureAlign = number(L"PictureAlign", 1);
  m_.CaptionAlign = number(L"CaptionAlign", 1);
  m_.ForeColor = color(L"ForeColor", button_text);
  m_.ForeColorHover = color(L"ForeColorHover", button_text);
  m_.DropDownSeparator = flag(L"DropDownSeparator", false);
  tooltip_title_ = bag.ReadProperty(L"TooltipTitle", L"");
  tooltip_ = bag.ReadProperty(L"ToolTip", L"");
  tooltip_icon_ = number(L"TooltipIcon", 0);
  tooltip_type_ = number(L"TooltipType", 0);
  tooltip_back_ = color(L"TooltipBackColor", Rgb(kOleInfoBackground));
  m_.RightToLeft = flag(L"RightToLeft", false);  // also the tooltip's reading order
  m_.DropDownSymbol = number(L"DropDownSymbol", 0);
  m_.ColorScheme = number(L"ColorScheme", 0);
  if (m_.Mode == 0) m_.Value = false;

  // Set-up of a stored instance.
  if (hwnd) EnableWindow(hwnd, m_.Enabled);
  RemakeFont();
  UpdateAccessKey();
  if (hand_pointer_) {
    hand_cursor_ = LoadCursorW(nullptr, IDC_HAND);
    if (!hand_cursor_) hand_pointer_ = false;
  }
  if (tooltip_hwnd_) RemakeToolTip();
  if (!hwnd) return;
  RefreshTheme();
  Resize();  // region and paint
}

}  // namespace delmo::controls
