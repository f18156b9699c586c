// Window side of ucHyperListNG: what the message hub hands to the parts of the control that
// draw (list_custom_draw.cpp), edit in place (list_edit.cpp) and drag rows (list_drag.cpp).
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

// NM_CUSTOMDRAW of the list: selected row, cell fonts and colours, bands, ghosted rows.
LRESULT CustomDrawDispatch(ucHyperListNG& c, NMLVCUSTOMDRAW& cd);
// NM_CUSTOMDRAW of the plain header while Enabled: HeaderColor and HeaderForeColor.
LRESULT HeaderCustomDrawColors(ucHyperListNG& c, NMCUSTOMDRAW& cd);
// The subitem editor: visible, kept on its cell, committed (no cancel: Escape stores too).
bool EditVisible(const ucHyperListNG& c);
void EditReposition(ucHyperListNG& c);
void EditEnd(ucHyperListNG& c);
// Opens the editor over (display row, column); false when none was opened.
bool EditBegin(ucHyperListNG& c, int32_t row, int32_t column);
// A row drag from the list (data row): runs the OLE drag loop until the drop.
void BeginRowDrag(ucHyperListNG& c, int32_t dataRow);
// The alpha selector bar over a row.
void DrawAlphaSelectorBar(ucHyperListNG& c, int32_t row);
// The skinned header's plain-items mode during a column drag.
void HeaderPlainItems(ucHyperListNG& c, bool plain);

}  // namespace list_window
}  // namespace delmo::controls
