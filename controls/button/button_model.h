#pragma once

#include <windows.h>
#include <uxtheme.h>

#include <cstdint>
#include <string>

#include "forms/font.h"
#include "forms/property_bag.h"

namespace delmo::controls {

// OLE colour: &H00BBGGRR, or &H800000nn for system colour nn.
using OleColor = std::uint32_t;
inline constexpr OleColor kOleButtonFace = 0x8000000Fu;
inline constexpr OleColor kOleButtonText = 0x80000012u;
inline constexpr OleColor kOleInfoBackground = 0x80000018u;

// Visual states of the button (mButtonState).
enum ButtonState : int { kStateNormal = 0, kStateHot = 1, kStatePressed = 2 };

// Everything the painters and the content layout read of one tkbutton. The window keeps one
// of these as its state; PaintButton renders it without needing the window.
struct ButtonModel {
  // Look
  long ButtonStyle = 1;            // 0..13; 14 and above paint blank
  long ColorScheme = 0;            // 0..2, 3 = BackColor as assigned; others paint as 0
  OleColor BackColor = kOleButtonFace;
  OleColor ForeColor = kOleButtonText;
  OleColor ForeColorHover = kOleButtonText;
  forms::FontDesc Font;
  HFONT FontHandle = nullptr;      // owned by the window; null: PaintButton makes one from Font
  bool RightToLeft = false;
  long CaptionEffects = 0;         // 0..5

  // Caption
  std::wstring Caption = L"tkbutton";
  wchar_t AccessKey = 0;           // lower case, 0 when none
  long CaptionAlign = 1;           // 0 left, 1 centre, 2 right

  // Behaviour the look depends on
  long Mode = 0;                   // 0 push, 1 toggle, 2 option
  bool Value = false;
  bool Enabled = true;
  bool ShowFocusRect = false;
  bool UserMode = true;

  // Run-time state
  int mButtonState = kStateNormal;
  bool mMouseDown = false;
  bool mMouseOver = false;
  bool mHasFocus = false;
  bool mSpaceDown = false;
  bool mParentActive = true;
  bool mDisplayAsDefault = false;

  // Pictures (a bitmap or an icon and its size in pixels; not owned)
  forms::PictureRef PictureNormal;
  forms::PictureRef PictureHot;
  forms::PictureRef PictureDown;
  long PictureAlign = 1;           // 0..8
  bool PictureShadow = false;
  long PictureEffectOnOver = 1;    // 1 lighter, 2 darker, others none
  long PictureEffectOnDown = 2;
  bool PicturePushOnHover = false;
  std::uint8_t PictureOpacity = 255;
  std::uint8_t PictureOpacityOnOver = 255;
  long DisabledPictureMode = 0;    // 0: opacity 52; 1: grey at 3/4 opacity
  OleColor MaskColor = 0xE0E0E0;
  bool UseMaskColor = true;

  // Drop-down part
  long DropDownSymbol = 0;         // first decimal digit picks the glyph; 0 none
  bool DropDownSeparator = false;
  // Face of the glyph font; when the system answers another face, triangles are drawn.
  std::wstring SymbolFontFace = L"Marlett";

  // Style 13: the window's theme data for "Button" (opened at set-up and on WM_THEMECHANGED,
  // never inside a paint); null draws no face.
  HTHEME Theme = nullptr;
};

inline bool IsChecked(const ButtonModel& m) { return m.Mode != 0 && m.Value; }

}  // namespace delmo::controls
