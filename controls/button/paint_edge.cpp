// Styles 0, 1, 11 and 12: the system's own raised, thin and flat-until-hovered edges.
#include "controls/button/button_painters.h"

namespace delmo::controls {

namespace {

// The rectangle is taken by value because DrawEdge wants a modifiable one; the caller's copy stays
// as it was.
void Edge(const PaintContext& c, RECT r, UINT edge) { DrawEdge(c.dc, &r, edge, BF_RECT); }

}  // namespace

void PaintEdgeStyle(PaintContext& c, int state) {
  const long style = c.m.ButtonStyle;
  const COLORREF grayText = Rgb(0x80000011u);
  const COLORREF workspace = Rgb(0x8000000Cu);
  const RECT client = c.Client();

  // Disabled buttons return here, before any checked, hover or focus drawing; styles 11 and 12
  // stay without an edge.
  if (!c.m.Enabled) {
    if (style == 0) Edge(c, client, EDGE_RAISED);
    if (style == 1) Edge(c, client, BDR_RAISEDINNER);
    PaintContent(c);
    return;
  }

  if (IsChecked(c.m)) {
    c.Fill(Off(c.B, 0.02f));
    PaintContent(c);
    if (style == 12) return;
    Edge(c, client, EDGE_SUNKEN);
    if (c.m.ShowFocusRect && c.m.mHasFocus && style == 0) c.Frame(4, 4, c.W - 7, c.H - 7, workspace);
    return;
  }

  // A state outside this range gets no face or content, leaving the background that PaintButton
  // cleared.
  if (state >= 0 && state <= 2) {
    c.Fill(c.B);
    PaintContent(c);
  }
  switch (state) {
    case kStateNormal:
      if (style == 0) Edge(c, client, EDGE_RAISED);
      if (style == 1) Edge(c, client, BDR_RAISEDINNER);
      break;
    case kStateHot:
      Edge(c, client, style == 0 || style == 11 ? EDGE_RAISED : BDR_RAISEDINNER);
      break;
    case kStatePressed:
      if (style == 0) {
        c.Frame(1, 1, c.W - 2, c.H - 2, RGB(172, 168, 153));
        c.Frame(0, 0, c.W, c.H, kBlack);
      } else if (style == 11) {
        Edge(c, client, EDGE_SUNKEN);
      } else {
        // The grey frame reaches past the right and bottom edges: only its top and left show.
        c.Frame(0, 0, c.W, c.H, kWhite);
        c.Frame(0, 0, c.W + 1, c.H + 1, grayText);
      }
      break;
    default:
      break;
  }

  if (!(c.m.mHasFocus || c.m.mDisplayAsDefault)) return;
  if (c.m.UserMode && c.m.ShowFocusRect && c.m.mParentActive) {
    // The inset is taken off both sides: with W = 80 and inset 4 the rectangle is 72 wide and
    // covers columns 4 to 75.
    const int inset = style == 0 || style == 11 ? 4 : 3;
    PaintFocusRect(c.dc, inset, inset, c.W - 2 * inset, c.H - 2 * inset);
  }
  // The edge is drawn again one pixel smaller to make room for the black outline at the right and
  // bottom. Black must come last: it covers the top and left of the workspace frame, whose right
  // and bottom sides stay visible just inside it. The pressed state has already drawn its own
  // black frame.
  if (state != kStatePressed && style == 0) {
    Edge(c, RECT{0, 0, c.W - 1, c.H - 1}, EDGE_RAISED);
    c.Frame(0, 0, c.W - 1, c.H - 1, workspace);
    c.Frame(0, 0, c.W, c.H, kBlack);
  }
}

}  // namespace delmo::controls
