#pragma once

#include <windows.h>

#include <string>

namespace delmo::forms {

// A font as the property bag and the ambient properties carry it. The default is the
// standard font of a new control.
struct FontDesc {
  std::wstring Name = L"MS Sans Serif";
  float Size = 8.25f;  // points
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;
  bool Strikethrough = false;
  short Weight = FW_NORMAL;  // Bold wins when set
  short Charset = DEFAULT_CHARSET;

  bool operator==(const FontDesc&) const = default;
};

// The LOGFONTW of f at the screen's DPI (height -lrint(Size * dpi / 72)).
LOGFONTW ToLogFont(const FontDesc& f);
// A new HFONT of f; the caller deletes it.
HFONT CreateFontFrom(const FontDesc& f);

}  // namespace delmo::forms
