/*
 * Brings a result list to its common state: it is emptied first, then given its image lists, check
 * boxes, columns and skin, and InitList comes last.
 */
#include "app/result_list_setup.h"

#include "app/row_icons.h"

namespace delmo::app {

namespace {
constexpr int kWidths[] = {180, 400, 100, 140};
constexpr int kAligns[] = {2, 0, 1, 2};
constexpr int kSkinStyle = 5;
// COLORREF holds blue, green, red from the high byte down: 0x753F17 is red 0x17, green 0x3F, blue
// 0x75.
constexpr COLORREF kHeaderText = 0x753F17, kHeaderHot = 0x94511F, kHeaderPressed = 0xC46A28;
}  // namespace

void SetUpResultList(controls::ucHyperListNG& list, const wchar_t* const* captions) {
  list.ClearList();
  list.ColumnClear();
  list.ListMode(2);
  list.InitImlHeader();
  list.InitImlSmall();
  for (int i = 0; i < kRowIconCount; ++i) {  // drawn once for every list of the program
    HBITMAP icon = SharedRowIcon(i);
    // Pictures 0 and 1 go into both image lists, so a small picture's position stays equal to its
    // row kind.
    if (i < 2) list.ImlHeaderAddBmp(icon, 0xFFFFFF);
    list.ImlSmallAddBmp(icon, 0xFFFFFF);
  }
  list.CheckBoxes(true);
  list.InitImlState();
  list.LoadStateImageList();
  list.ViewMode(1);
  for (int c = 0; c < 4; ++c) list.ColumnAdd(c, captions[c], kWidths[c], kAligns[c]);
  list.SkinCheckBox(kSkinStyle, false);
  list.SkinHeaders(kSkinStyle, kHeaderText, kHeaderHot, kHeaderPressed, false);
  list.HeaderPressed(0);
  list.HeaderCustom(true);
  list.UseUnicode(true);
  list.ForeColor(0);
  list.FullRowSelect(true);
  list.BorderStyle(2);
  list.GridLines(true);
  list.ScrollBarFlat(true);
  list.InitList(0, 3);
}

}  // namespace delmo::app
