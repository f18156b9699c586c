#pragma once

#include <windows.h>
#include <uxtheme.h>

#include <cstdint>

#include "controls/button/button_model.h"

namespace delmo::controls {

// What a paint changed in the model, for the window to store back: the visual state
// (a checked toggle or option outside styles 0 and 6 is forced to pressed) and ForeColor
// (style 6 overwrites it on every paint).
struct PaintOutcome {
  int ButtonState = kStateNormal;
  OleColor ForeColor = kOleButtonText;
};

// Renders the whole button (clear in BackColor, forced pressed state, the style's painter
// and the content) into dc, which should hold a 32-bpp DIB of W x H. No GDI object outlives
// the call.
PaintOutcome PaintButton(const ButtonModel& m, HDC dc, int W, int H);

// The window region a style gets at W x H (null when none can be made). The caller owns it,
// compares it with the current one (EqualRgn) and applies it only when it differs; it is
// computed on resize, style change and theme change, never inside a paint.
HRGN MakeButtonRegion(const ButtonModel& m, int W, int H);

// Theme part 1 ("push button") state for a painter state: 1 normal, 2 hot, 3 pressed,
// 4 disabled, 5 defaulted (state 0 with focus or default while the parent is active).
int ThemedButtonState(const ButtonModel& m, int state);

// The uxtheme calls style 13 depends on, behind a seam so tests can take the theme away.
class ButtonThemeApi {
 public:
  virtual ~ButtonThemeApi() = default;
  virtual bool IsAppThemed() const;
  virtual HTHEME Open(HWND hwnd) const;  // OpenThemeData(hwnd, L"BUTTON")
  virtual void Close(HTHEME theme) const;
};
const ButtonThemeApi& SystemButtonTheme();

// Set-up and WM_THEMECHANGED for a style-13 button: closes m.Theme, then opens it again when
// the application is themed. Without a theme the button turns into style 2 with ColorScheme 0
// for good (BackColor and the others from ApplyStyleBackColor). Returns true when the window's
// region must be made again: for every style-13 button, themed (the new theme's outline) or
// fallen back. Other styles only drop a theme they hold.
bool RefreshButtonTheme(ButtonModel& m, HWND hwnd, const ButtonThemeApi& api = SystemButtonTheme());

// Content layout: pure, from the control's size, its state and the caption's measured size.
struct ContentLayout {
  RECT Caption{};         // box the caption is drawn into
  RECT Picture{};         // chosen picture's rectangle (empty size without a picture)
  RECT Glyph{};           // drop-down glyph rectangle (valid when DropDownSymbol != 0)
  bool Separator = false; // draw the two separator lines at x = W - 16 and W - 15
};

// Width of the box the caption is measured in (DT_CALCRECT | DT_WORDBREAK).
int CaptionMeasureWidth(const ButtonModel& m, int W);
// The picture shown in state (pressed or checked: Down, Hot, Normal; hot: Hot, Normal).
const forms::PictureRef& ChoosePicture(const ButtonModel& m, int state);
// Places caption, picture and glyph. text is the measured caption size (tw, th).
ContentLayout LayoutContent(const ButtonModel& m, int W, int H, int state, SIZE text);

}  // namespace delmo::controls
