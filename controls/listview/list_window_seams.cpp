// The hooks of list_window.h as the plain list behaves without custom draw, the subitem
// editor, row drag and skins.
#include "controls/listview/list_window.h"

#include "controls/listview/uc_hyper_list_ng.h"

namespace delmo::controls::list_window {

LRESULT CustomDrawDispatch(ucHyperListNG&, NMLVCUSTOMDRAW&) { return CDRF_DODEFAULT; }

LRESULT HeaderCustomDrawColors(ucHyperListNG&, NMCUSTOMDRAW&) { return CDRF_DODEFAULT; }

bool EditVisible(const ucHyperListNG& c) { return c.EditHwnd() && IsWindowVisible(c.EditHwnd()); }

void EditReposition(ucHyperListNG&) {}

void EditEnd(ucHyperListNG&) {}

bool EditBegin(ucHyperListNG&, int32_t, int32_t) { return false; }

void BeginRowDrag(ucHyperListNG&, int32_t) {}

void DrawAlphaSelectorBar(ucHyperListNG&, int32_t) {}

void HeaderPlainItems(ucHyperListNG&, bool) {}

}  // namespace delmo::controls::list_window
