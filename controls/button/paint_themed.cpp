// Style 13: the face of the visual theme's push button.
#include <windows.h>
#include <uxtheme.h>
#include <vssym32.h>

#include "controls/button/button_paint.h"
#include "controls/button/button_painters.h"

namespace delmo::controls {

namespace {

// buttonState is mButtonState as the paint sees it (after Redraw's forcing).
int ThemeStateFor(const ButtonModel& m, int state, int buttonState) {
  if (!m.Enabled) return PBS_DISABLED;
  int s = 0;
  switch (state) {
    case kStateNormal: s = PBS_NORMAL; break;
    case kStateHot: s = PBS_HOT; break;
    case kStatePressed: s = PBS_PRESSED; break;
    default: break;
  }
  if (buttonState == kStateNormal && (m.mHasFocus || m.mDisplayAsDefault) && m.mParentActive)
    s = PBS_DEFAULTED;
  return s;
}

}  // namespace

int ThemedButtonState(const ButtonModel& m, int state) {
  return ThemeStateFor(m, state, m.mButtonState);
}

void PaintThemedStyle(PaintContext& c, int state) {
  if (c.m.Theme) {
    const RECT client = c.Client();
    DrawThemeBackground(c.m.Theme, c.dc, BP_PUSHBUTTON, ThemeStateFor(c.m, state, c.buttonState), &client,
                        &client);
  }
  PaintContent(c);
}

bool ButtonThemeApi::IsAppThemed() const { return ::IsAppThemed() != FALSE; }
HTHEME ButtonThemeApi::Open(HWND hwnd) const { return OpenThemeData(hwnd, L"BUTTON"); }
void ButtonThemeApi::Close(HTHEME theme) const {
  if (theme) CloseThemeData(theme);
}

const ButtonThemeApi& SystemButtonTheme() {
  static const ButtonThemeApi api;
  return api;
}

bool RefreshButtonTheme(ButtonModel& m, HWND hwnd, const ButtonThemeApi& api) {
  api.Close(m.Theme);
  m.Theme = nullptr;
  if (m.ButtonStyle != 13) return false;
  if (api.IsAppThemed()) m.Theme = api.Open(hwnd);
  if (!m.Theme) {
    // No theme: style 2 with scheme 0, for good.
    m.ButtonStyle = 2;
    m.ColorScheme = 0;
    ApplyStyleBackColor(m);
  }
  // Either way the shape follows: the new theme's outline, or style 2's.
  return true;
}

}  // namespace delmo::controls
