// Row and header custom draw: the selected row under the alpha bar, cell fonts and colours,
// row bands, the ghosted look and the greyed icons of a disabled list.
#include <cmath>

#include "controls/listview/core/blend_color.h"
#include "controls/listview/list_window.h"
#include "controls/listview/skin/skin_header.h"
#include "controls/listview/uc_hyper_list_ng.h"
#include "forms/format.h"

namespace delmo::controls {
namespace {

constexpr DWORD kSubItemPrepaint = CDDS_ITEMPREPAINT | CDDS_SUBITEM;
constexpr int32_t kThemeBackAlpha = 190;
constexpr int32_t kXPBandAlpha = 120;

// -1 stands for "no colour" and passes through untranslated, so callers can still test for it.
int32_t Translate(int32_t oleColor) {
  return oleColor == -1 ? -1 : ucHyperListNG::TranslateColor(oleColor);
}

bool SelectedAndFocused(const NMLVCUSTOMDRAW& cd) {
  return (cd.nmcd.uItemState & CDIS_SELECTED) && (cd.nmcd.uItemState & CDIS_FOCUS);
}

int32_t DecorationColor(const ucHyperListNG& c, int32_t row, int32_t column) {
  return RowDecorationColor(c.RowDecorationState(), row, column);
}

LRESULT CustomDrawSelectedRow(ucHyperListNG& c, NMLVCUSTOMDRAW& cd) {
  switch (cd.nmcd.dwDrawStage) {
    case CDDS_PREPAINT:
      return CDRF_NOTIFYITEMDRAW;
    case CDDS_ITEMPREPAINT: {
      if (!SelectedAndFocused(cd)) return CDRF_DODEFAULT;
      const auto row = static_cast<int32_t>(cd.nmcd.dwItemSpec);
      int32_t back = -1;
      // The first source that applies wins: the blended theme colour, then the row band, then the
      // list's own background.
      if (c.AlphaThemeBackClr()) {
        back = BlendColor(Translate(c.ThemeColor()), kThemeBackAlpha);
      } else if (c.RowDecorationState().on) {
        back = DecorationColor(c, row, cd.iSubItem);
      } else {
        back = Translate(c.BackColor());
      }
      if (back != -1) cd.clrTextBk = static_cast<COLORREF>(back);
      // The alpha bar is the only highlight.
      c.ItemSelected(row, false);
      return CDRF_DODEFAULT;
    }
    default:
      return CDRF_DODEFAULT;
  }
}

void SelectCellFont(ucHyperListNG& c, HDC dc, const CellFont& f) {
  LOGFONTW lf{};
  // A negative height asks for character height in pixels: size times DPI over 72. A size of 8.25
  // rounds to 8, and at 96 DPI MulDiv(8, 96, 72) gives 11, so lfHeight is -11.
  lf.lfHeight = -MulDiv(static_cast<int>(std::lrint(f.size)), forms::ScreenDpiY(), 72);
  lf.lfWeight = f.bold ? FW_BOLD : FW_NORMAL;
  lf.lfItalic = f.italic;
  lf.lfUnderline = f.underline;
  lf.lfStrikeOut = f.strikeout;
  lf.lfCharSet = static_cast<BYTE>(f.charset);
  f.name.copy(lf.lfFaceName, LF_FACESIZE - 1);  // at most 31 characters and the NUL
  // Without a font from the control the DC keeps the one it already has.
  if (HFONT font = c.CellFontFor(lf)) SelectObject(dc, font);
}

LRESULT CustomDrawCell(ucHyperListNG& c, NMLVCUSTOMDRAW& cd) {
  const DWORD stage = cd.nmcd.dwDrawStage;
  // Cells are reached in two steps: the answer to the whole-list stage asks for rows, and the same
  // flag returned for a row asks for its subitems. Dropping either answer would stop
  // kSubItemPrepaint from arriving.
  if (stage == CDDS_PREPAINT || stage == CDDS_ITEMPREPAINT) return CDRF_NOTIFYITEMDRAW;
  if (stage != kSubItemPrepaint) return CDRF_DODEFAULT;
  const auto row = static_cast<int32_t>(cd.nmcd.dwItemSpec);
  // The draw notice carries a display row, while items are looked up by data row, so it is mapped
  // first.
  clsListItem* item = c.Model().RowObject(c.Model().DataRow(row));
  if (!item) return CDRF_DODEFAULT;
  if (c.UseCellFont() && item->Font) SelectCellFont(c, cd.nmcd.hdc, *item->Font);
  int32_t back, fore;
  // A cell's own colours beat the row bands, and the bands beat the item's colours. The bands
  // supply the background alone; their text uses the control's foreground colour.
  if (item->CellCustom && c.UseCellColor() && item->HasCellColors(cd.iSubItem)) {
    back = item->CellBackColor(cd.iSubItem);
    fore = item->CellForeColor(cd.iSubItem);
  } else if (c.RowDecorationState().on) {
    back = DecorationColor(c, row, cd.iSubItem);
    fore = c.ForeColor();
  } else {
    back = item->BackColor();
    fore = item->ForeColor;
  }
  // A colour of -1 leaves the value already in the draw structure.
  if (back != -1) cd.clrTextBk = static_cast<COLORREF>(Translate(back));
  if (fore != -1) cd.clrText = static_cast<COLORREF>(Translate(fore));
  return CDRF_DODEFAULT;
}

}  // namespace

bool ucHyperListNG::RowDecoration(int32_t eRowDecoration, int32_t lBaseClr, int32_t lOffsetClr,
                                  bool bXPColors, int32_t lRowDepth) {
  RowDecorationSettings& d = m_tRowDecoration;
  d.style = eRowDecoration;
  d.rowDepth = lRowDepth;
  d.xpColors = bXPColors;
  // Colours are translated before blending because BlendColor is given the result. The translated
  // values are what is stored, so painting reads them from the settings and not from the caller's
  // arguments.
  d.baseColor = Translate(lBaseClr);
  d.offsetColor = Translate(lOffsetClr);
  if (bXPColors) {
    d.baseColor = BlendColor(d.baseColor, kXPBandAlpha);
    d.offsetColor = BlendColor(d.offsetColor, kXPBandAlpha);
  }
  d.on = true;
  // The bands are painted through the custom draw path, so storing the settings alone would not
  // show them.
  CustomDraw(true);
  return false;
}

namespace list_window {

// Picks at most one of the two handlers for the colours, then adds the notices that the later
// stages need and the ghosted look on top. Each added flag is OR-ed in, so it never removes what
// the handler asked for.
LRESULT CustomDrawDispatch(ucHyperListNG& c, NMLVCUSTOMDRAW& cd) {
  const DWORD stage = cd.nmcd.dwDrawStage;
  const bool greyIcons = !c.Enabled() && c.ViewMode() == 1;
  LRESULT result = CDRF_DODEFAULT;
  // With both features on, the selected and focused row goes to CustomDrawSelectedRow and other
  // rows go to CustomDrawCell.
  if (c.CustomDraw() && !(c.AlphaBarActive() && SelectedAndFocused(cd))) {
    result = CustomDrawCell(c, cd);
  } else if (c.AlphaBarActive()) {
    result = CustomDrawSelectedRow(c, cd);
  }
  // The owner-data list drops LVIS_CUT, so ghosted rows are drawn grey here.
  const auto row = static_cast<int32_t>(cd.nmcd.dwItemSpec);
  // The row number is used only in the item and subitem cases; at the whole-list stages dwItemSpec
  // does not name a row.
  switch (stage) {
    case CDDS_PREPAINT:
      // Asked for even when neither handler ran, since ghosted text and greyed icons both depend
      // on the item stage.
      result |= CDRF_NOTIFYITEMDRAW;
      if (c.AlphaBarActive()) result |= CDRF_NOTIFYPOSTPAINT;
      break;
    case CDDS_POSTPAINT:
      // Blended into the paint's DC over the freshly painted rows only: blended onto the
      // window it stacked up over rows that were not repainted.
      if (c.AlphaBarActive() && c.CurrentItem() >= 0 && c.CurrentItem() < c.count())
        c.DrawAlphaSelectorBar(c.CurrentItem(), cd.nmcd.hdc);
      break;
    case CDDS_ITEMPREPAINT:
      if (c.ItemGhosted(row)) cd.clrText = GetSysColor(COLOR_GRAYTEXT);
      // The greyed icon is drawn over the finished row, so its post-paint notice has to be
      // requested here, row by row.
      if (greyIcons) result |= CDRF_NOTIFYPOSTPAINT;
      break;
    case kSubItemPrepaint:
      // Repeated for each cell because CustomDrawCell may just have set clrText to the cell's or
      // row's colour; grey must come last to win.
      if (c.ItemGhosted(row)) cd.clrText = GetSysColor(COLOR_GRAYTEXT);
      break;
    case CDDS_ITEMPOSTPAINT:
      if (greyIcons) c.IconDisabled(row, c.ItemIcon(row), cd.nmcd.hdc);
      break;
    default:
      break;
  }
  return result;
}

LRESULT HeaderCustomDrawColors(ucHyperListNG& c, NMCUSTOMDRAW& cd) {
  // A skinned header, or one without custom colours, gets default drawing.
  if (c.HeadersSkinned() || !c.HeaderCustom()) return CDRF_DODEFAULT;
  switch (cd.dwDrawStage) {
    case CDDS_PREPAINT:
      return CDRF_NOTIFYITEMDRAW;
    case CDDS_ITEMPREPAINT:
      SetTextColor(cd.hdc, static_cast<COLORREF>(Translate(c.HeaderForeColor())));
      SetBkColor(cd.hdc, static_cast<COLORREF>(Translate(c.HeaderColor())));
      return CDRF_DODEFAULT;
    default:
      return CDRF_DODEFAULT;
  }
}

// A click moves the bar: both rows are repainted and the paint blends it once.
void DrawAlphaSelectorBar(ucHyperListNG& c, int32_t row) {
  // Nothing is blended here. The post-paint stage draws the bar at CurrentItem, so the new row
  // must be current by the time the paint runs.
  c.InvalidateItem(c.CurrentItem(), false);
  c.InvalidateItem(row, false);
}

void HeaderPlainItems(ucHyperListNG& c, bool plain) {
  // The flag lives in the skin header; without one the call has no effect and nothing is
  // remembered for later.
  if (clsSkinHeader* header = c.SkinHeader()) header->PlainItems = plain;
}

}  // namespace list_window
}  // namespace delmo::controls
