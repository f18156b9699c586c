/*
 * Draws each row picture from a colour and a letter in kLooks, as a white glyph on a rounded
 * square. MakeRowIcon gives a new bitmap on each call, while SharedRowIcon keeps the first one it
 * gets for an index.
 */
#include "app/row_icons.h"

namespace delmo::app {

namespace {

struct IconLook {
  COLORREF fill;
  wchar_t glyph;
};

// Red: a signature hit; orange shades: heuristic kinds; green: done; blue: registry findings
// (light once fixed); grey: hidden items; purple: quarantined.
constexpr IconLook kLooks[kRowIconCount] = {
    {0x808080, L'^'}, {0x808080, L'v'}, {0x2020D0, L'V'}, {0x0080F0, L'H'}, {0x0060D0, L'I'},
    {0x00A0E0, L'S'}, {0x2090F0, L'C'}, {0x20A020, L'+'}, {0xC06020, L'R'}, {0xE0A060, L'R'},
    {0xA04000, L'D'}, {0xE0B080, L'D'}, {0x707070, L'f'}, {0x505050, L'F'}, {0x902090, L'Q'}};

}  // namespace

HBITMAP MakeRowIcon(int index) {
  if (index < 0 || index >= kRowIconCount) return nullptr;
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  // Made from the screen DC because a new memory DC holds a monochrome bitmap, and one compatible
  // with it would lose the colours.
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 16, 16);
  ReleaseDC(nullptr, screen);
  HGDIOBJ old = SelectObject(dc, bitmap);
  RECT all{0, 0, 16, 16};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  HBRUSH fill = CreateSolidBrush(kLooks[index].fill);
  HGDIOBJ oldBrush = SelectObject(dc, fill);
  HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
  RoundRect(dc, 1, 1, 16, 16, 5, 5);
  SelectObject(dc, oldPen);
  // GDI objects must be out of the DC before they are deleted, so the old brush goes back first.
  SelectObject(dc, oldBrush);
  DeleteObject(fill);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, 0xFFFFFF);
  HGDIOBJ oldFont = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  RECT text{1, 1, 16, 16};
  wchar_t glyph[2] = {kLooks[index].glyph, 0};
  DrawTextW(dc, glyph, 1, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  SelectObject(dc, oldFont);
  // Takes the bitmap out of the DC, since the caller could not select it into another one
  // otherwise.
  SelectObject(dc, old);
  DeleteDC(dc);
  return bitmap;
}

HBITMAP SharedRowIcon(int index) {
  if (index < 0 || index >= kRowIconCount) return nullptr;
  static HBITMAP icons[kRowIconCount]{};
  // A drawing that failed leaves null here and is tried again on the next call.
  if (!icons[index]) icons[index] = MakeRowIcon(index);
  return icons[index];
}

}  // namespace delmo::app
