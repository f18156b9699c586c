// Window side of ucHyperListNG: what the message hub hands to the parts of the control that
// draw, edit in place and drag rows. Until those parts exist each hook answers as the plain
// list does on its own: rows and header are drawn by the default list, no subitem editor
// opens, and no row drag starts.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <cstdint>

namespace delmo::controls {

class ucHyperListNG;

namespace list_window {

// Timer of the header hot-divider tracking on the control window.
inline constexpr UINT_PTR kHeaderTimerId = 1;
inline constexpr UINT kHeaderTimerMs = 10;

// NM_CUSTOMDRAW of the list: drawn by the default list (CDRF_DODEFAULT).
LRESULT CustomDrawDispatch(ucHyperListNG& c, NMLVCUSTOMDRAW& cd);
// NM_CUSTOMDRAW of the header while Enabled: drawn by the default header (CDRF_DODEFAULT).
LRESULT HeaderCustomDrawColors(ucHyperListNG& c, NMCUSTOMDRAW& cd);
// The subitem editor: visible, kept on its cell, committed. No editor is shown yet, so
// EditVisible is false and the others do nothing beyond what their callers rely on.
bool EditVisible(const ucHyperListNG& c);
void EditReposition(ucHyperListNG& c);
void EditEnd(ucHyperListNG& c);
// Opens the editor over (display row, column); false when none was opened.
bool EditBegin(ucHyperListNG& c, int32_t row, int32_t column);
// A row drag from the list (data row); nothing starts yet.
void BeginRowDrag(ucHyperListNG& c, int32_t dataRow);
// The alpha selector bar over a row (a skin); nothing is drawn yet.
void DrawAlphaSelectorBar(ucHyperListNG& c, int32_t row);
// The skinned header's plain-items mode during a column drag.
void HeaderPlainItems(ucHyperListNG& c, bool plain);

}  // namespace list_window
}  // namespace delmo::controls
