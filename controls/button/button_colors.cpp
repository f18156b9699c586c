/*
 * Derives a button's colours from its style. ApplyStyleBackColor reads the ColorScheme that
 * ApplyStyleColorScheme sets, so a style's own scheme must be in place before the background is
 * picked. Both change the model directly and paint nothing.
 */
#include "controls/button/button_colors.h"

#include <ole2.h>
#include <olectl.h>

namespace delmo::controls {

std::int32_t TranslateOleColor(OleColor c) {
  COLORREF out = 0;
  // Once masked by ToGdi, -1 becomes 0xFFFFFF, so an untranslatable colour paints white.
  if (OleTranslateColor(static_cast<OLE_COLOR>(c), nullptr, &out) != S_OK) return -1;
  return static_cast<std::int32_t>(out);
}

void ApplyStyleColorScheme(ButtonModel& m) {
  if (m.ButtonStyle == 3 || m.ButtonStyle == 9) {
    m.ColorScheme = 2;
  } else if (m.ButtonStyle >= 0 && m.ButtonStyle <= 10) {
    m.ColorScheme = 0;
  }
}

void ApplyStyleBackColor(ButtonModel& m) {
  const long scheme = PaintedScheme(m.ColorScheme);
  // Columns: schemes 0, 1, 2; scheme 3 keeps the assigned colour.
  auto pick = [&](COLORREF s0, COLORREF s1, COLORREF s2) {
    // Must come before the lookup: the table has three entries, and index 3 would read past its
    // end.
    if (scheme == 3) return;
    const COLORREF table[3] = {s0, s1, s2};
    m.BackColor = static_cast<OleColor>(ToGdi(TranslateOleColor(table[scheme])));
  };
  switch (m.ButtonStyle) {
    case 0: case 1: case 4: case 6: case 7: case 11: case 12:
      m.BackColor = static_cast<OleColor>(GetSysColor(COLOR_BTNFACE));
      break;
    case 2:
      pick(0xE7EBEC, 0xDBEEF3, 0xFCF1F0);
      break;
    case 3:
      pick(0xFDECE0, 0xDEEDE8, OffsetColor(0xD4D4D4, 0.06f));
      break;
    case 5:
      pick(0xFCE1CA, 0xBAD6D4, OffsetColor(0xBA9EA0, 0.15f));
      break;
    case 8: case 10:
      pick(0xFFD1AD, 0xBAD6D4, 0xE3DFE0);
      break;
    case 9:
      pick(0xFFD1AD, 0xBAD6D4, 0xE1D6D5);
      break;
    // Styles not listed keep their BackColor, but still get the text colour and focus setting
    // below.
    default:
      break;
  }
  m.ForeColor = static_cast<OleColor>(ToGdi(TranslateOleColor(kOleButtonText)));
  m.ShowFocusRect = m.ButtonStyle == 0 || m.ButtonStyle == 1 || m.ButtonStyle == 9;
  if (m.ButtonStyle == 4) m.PicturePushOnHover = true;
}

}  // namespace delmo::controls
