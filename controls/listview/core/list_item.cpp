/*
 * Keeps one row's texts, icons and colours in arrays that grow as cells are written. Sub-item
 * arrays start at column 1, cell colours at 0. SubItemCount serves both sub-item arrays but can
 * run ahead of either, so sub-item access tests the element pointer: a read without an element
 * gives an empty text or 0, and a write without one does nothing.
 */
#include "controls/listview/core/list_item.h"

#include "controls/listview/core/blend_color.h"

namespace delmo::controls {
namespace {

template <class T>
void GrowTo(DimArray<T>& a, int32_t upper) {
  if (!a.Dimensioned()) return;  // an undimensioned array stores nothing
  if (a.Upper() < upper) a.Resize(static_cast<size_t>(upper - a.Lower() + 1));
}

// Earlier colours survive only when cells are set in ascending order: setting 2 makes elements 0
// to 2, and setting 0 afterwards leaves one.
template <class T>
void SetCell(DimArray<T>& a, int32_t cell, T value) {
  if (cell < 0) return;
  if (!a.Dimensioned()) a.Dim(0, 0);
  a.Resize(static_cast<size_t>(cell - a.Lower() + 1));  // a lower cell shortens the array
  *a.At(cell) = value;
}

}  // namespace

void clsListItem::Add(int32_t lIndex, const std::wstring& sKey, const std::wstring& sText,
                      int32_t lIcon, int32_t) {
  Index = lIndex;
  Key = sKey;
  Text = sText;
  Icon = lIcon;
}

void clsListItem::Init() {
  if (SubItemCount == -1) return;
  const size_t n = SubItemCount > 0 ? static_cast<size_t>(SubItemCount) : 0;
  subIcons_.Dim(1, n);
  subTexts_.Dim(1, n);
}

// Unlike Init this keeps the stored values. The arrays may still be undimensioned when a setter
// raised SubItemCount first.
void clsListItem::GrowSubItems() {
  const size_t n = SubItemCount > 0 ? static_cast<size_t>(SubItemCount) : 0;
  if (!subIcons_.Dimensioned()) subIcons_.Dim(1, 0);
  if (!subTexts_.Dimensioned()) subTexts_.Dim(1, 0);
  subIcons_.Resize(n);
  subTexts_.Resize(n);
}

void clsListItem::SubItem(int32_t lIndex, const std::wstring& sText) {
  if (lIndex < 1) return;
  if (SubItemCount == -1) {
    SubItemCount = lIndex;
    Init();
  } else if (lIndex > SubItemCount) {
    SubItemCount = lIndex;
    GrowSubItems();
  }
  if (std::wstring* slot = subTexts_.At(lIndex)) *slot = sText;
}

void clsListItem::SubIcon(int32_t lIndex, int32_t lIcon) {
  if (lIndex > SubItemCount) return;
  if (int32_t* slot = subIcons_.At(lIndex)) *slot = lIcon;
}

void clsListItem::BackColor(int32_t color) {
  // Blended on writing, so switching XPColors later leaves stored colours as they are.
  backColor_ = XPColors ? BlendColor(color, kXPShift) : color;
}

int32_t clsListItem::CellBackColor(int32_t cell) const {
  const int32_t* v = cellBack_.At(cell);
  return v ? *v : 0;
}

void clsListItem::CellBackColor(int32_t cell, int32_t color) {
  SetCell(cellBack_, cell, XPColors ? BlendColor(color, kXPShift) : color);
}

int32_t clsListItem::CellForeColor(int32_t cell) const {
  const int32_t* v = cellFore_.At(cell);
  return v ? *v : 0;
}

void clsListItem::CellForeColor(int32_t cell, int32_t color) { SetCell(cellFore_, cell, color); }

// One missing cell switches CellCustom off for the whole row.
bool clsListItem::HasCellColors(int32_t cell) {
  if (cellBack_.Contains(cell) && cellFore_.Contains(cell)) return true;
  CellCustom = false;
  return false;
}

std::wstring clsListItem::SubItemText(int32_t lIndex) const {
  const std::wstring* v = subTexts_.At(lIndex);
  return v ? *v : std::wstring();
}

// Grows the texts alone: writing column 5 to a row with 2 sub-items raises SubItemCount to 5 while
// the icons still end at 2, and SubItemIcon(5) reads 0.
void clsListItem::SubItemText(int32_t lIndex, const std::wstring& sText) {
  if (lIndex > SubItemCount) SubItemCount = lIndex;
  GrowTo(subTexts_, lIndex);
  if (std::wstring* slot = subTexts_.At(lIndex)) *slot = sText;
}

int32_t clsListItem::SubItemIcon(int32_t lIndex) const {
  const int32_t* v = subIcons_.At(lIndex);
  return v ? *v : 0;
}

void clsListItem::SubItemIcon(int32_t lIndex, int32_t lIcon) {
  if (lIndex > SubItemCount) SubItemCount = lIndex;
  GrowTo(subIcons_, lIndex);
  if (int32_t* slot = subIcons_.At(lIndex)) *slot = lIcon;
}

}  // namespace delmo::controls
