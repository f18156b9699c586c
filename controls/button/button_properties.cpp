// The button's properties: what each assignment does.
#include "controls/button/button_colors.h"
#include "controls/button/tkbutton.h"

namespace delmo::controls {

void tkbutton::SetBackColor(OleColor c) {
  m_.BackColor = c;
  // Style 4 keeps its scheme, because PaintStyle4 picks its highlight and border from ColorScheme
  // and uses BackColor for the normal face.
  if (m_.ButtonStyle != 4) m_.ColorScheme = 3;  // the colour as given, no scheme
  Redraw();
}

void tkbutton::SetButtonStyle(long style) {
  m_.ButtonStyle = style;
  ApplyStyleColorScheme(m_);
  ApplyStyleBackColor(m_);
  // The theme is refreshed before the region is applied, since MakeButtonRegion takes the shape of
  // style 13 from m.Theme when there is one.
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
  // Stored before EnableWindow, which sends WM_ENABLE before it returns, so the handler already
  // sees the new value. Without a window only the model changes.
  m_.Enabled = enabled;
  if (hwnd) EnableWindow(hwnd, enabled);  // its WM_ENABLE finds the look already in step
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
  // The hand and a numbered pointer exclude each other here: switching the hand on resets
  // mouse_pointer_, while switching it off leaves mouse_pointer_ as it is.
  if (on) {
    mouse_pointer_ = 0;
    LoadHandCursor();  // here too, so a hand switched on at run time shows
  }
  Redraw();
}

void tkbutton::SetMaskColor(OleColor c) { Store(m_.MaskColor, c); }

void tkbutton::SetMode(long mode) {
  m_.Mode = mode;
  // A return to push-button mode drops any hot or pressed look at once. Value is left alone, and
  // PaintButton takes no notice of it while Mode is 0.
  if (mode == 0) m_.mButtonState = kStateNormal;
  Redraw();
}

void tkbutton::SetMouseIcon(const forms::PictureRef& icon) {
  mouse_icon_ = icon;
  // An empty reference goes back to pointer 0 and leaves the hand setting alone; a real icon or
  // bitmap switches the hand off so that the custom pointer wins.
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
  // The first picture given to a button becomes its normal one, whichever setter brings it.
  // Callers who want separate pictures must therefore set the normal one first: with none present,
  // SetPictureHot(A) stores A in PictureNormal and leaves PictureHot as it was.
  if (!m_.PictureNormal.bitmap && !m_.PictureNormal.icon) {
    m_.PictureNormal = picture;
    return;
  }
  m_.PictureHot = picture;
  Redraw();
}

void tkbutton::SetPictureDown(const forms::PictureRef& picture) {
  // Same rule as in SetPictureHot: without a normal picture, the down picture takes its place.
  if (!m_.PictureNormal.bitmap && !m_.PictureNormal.icon) {
    m_.PictureNormal = picture;
    return;
  }
  m_.PictureDown = picture;
  Redraw();
}

void tkbutton::SetPictureAlign(long align) {
  m_.PictureAlign = align;
  // Alignment has no visible effect without a normal picture, so the repaint is skipped then.
  if (m_.PictureNormal.bitmap || m_.PictureNormal.icon) Redraw();
}

void tkbutton::SetPictureShadow(bool on) { Store(m_.PictureShadow, on); }

void tkbutton::SetPictureEffectOnOver(long effect) { Store(m_.PictureEffectOnOver, effect); }

void tkbutton::SetPictureEffectOnDown(long effect) { Store(m_.PictureEffectOnDown, effect); }

void tkbutton::SetPicturePushOnHover(bool on) { Store(m_.PicturePushOnHover, on); }

void tkbutton::SetPictureOpacity(std::uint8_t opacity) { Store(m_.PictureOpacity, opacity); }

void tkbutton::SetPictureOpacityOnOver(std::uint8_t opacity) { Store(m_.PictureOpacityOnOver, opacity); }

void tkbutton::SetRightToLeft(bool on) {
  // Compared before the value is overwritten, so an existing tooltip window is rebuilt only on a
  // real change.
  const bool changed = m_.RightToLeft != on;
  m_.RightToLeft = on;
  if (changed && tooltip_hwnd_) RemakeToolTip();
  Redraw();
}

void tkbutton::SetCaptionEffects(long effects) { Store(m_.CaptionEffects, effects); }

// No repaint is requested, so the new setting shows at the next paint.
void tkbutton::SetShowFocusRect(bool on) { m_.ShowFocusRect = on; }

void tkbutton::SetUseMaskColor(bool on) {
  m_.UseMaskColor = on;
  if (m_.PictureNormal.bitmap || m_.PictureNormal.icon) Redraw();
}

void tkbutton::SetValue(bool value) {
  // A push button keeps no value: assigning one only shows it released.
  if (m_.Mode != 0) m_.Value = value;
  // In mode 0, assigning true leaves Value untouched and shows the button released. In mode 1,
  // true sets Value and leaves mButtonState alone, as PaintButton itself gives a checked button
  // its pressed look outside styles 0 and 6; false clears both.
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
  // Works on the model directly and not through SetBackColor, which would replace the scheme just
  // stored with 3 in styles other than 4.
  ApplyStyleBackColor(m_);
  Redraw();
}

}  // namespace delmo::controls
