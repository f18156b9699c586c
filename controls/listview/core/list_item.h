// One row of ListMode 0: text, key and icon, sub-item texts and icons (from column 1),
// row and cell colours and a shared font description. It draws nothing and raises nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "controls/listview/core/list_types.h"

namespace delmo::controls {

// What a row's font says; custom draw turns it into a GDI font.
struct CellFont {
  std::wstring name;
  float size = 8.25f;
  bool bold = false, italic = false, underline = false, strikeout = false;
  int16_t charset = 1;  // the font's character set; 1 is the system's default
};

class clsListItem {
 public:
  // Fills the row; lSmallIcon is not kept.
  void Add(int32_t lIndex, const std::wstring& sKey, const std::wstring& sText, int32_t lIcon,
           int32_t lSmallIcon);
  // Dimensions both sub-item arrays afresh as 1..SubItemCount (when it is set).
  void Init();
  // Sets sub-item text lIndex, creating or growing the arrays as needed.
  void SubItem(int32_t lIndex, const std::wstring& sText);
  // Sets sub-item icon lIndex only when it lies within SubItemCount.
  void SubIcon(int32_t lIndex, int32_t lIcon);

  int32_t Index = 0;
  int32_t Icon = 0;
  int32_t SubItemCount = -1;
  std::wstring Key;
  std::wstring Text;
  bool CellCustom = false;
  bool XPColors = false;
  int32_t ForeColor = -1;
  std::shared_ptr<const CellFont> Font;

  int32_t BackColor() const { return backColor_; }
  void BackColor(int32_t color);  // lightened when XPColors
  int32_t CellBackColor(int32_t cell) const;
  void CellBackColor(int32_t cell, int32_t color);
  int32_t CellForeColor(int32_t cell) const;
  void CellForeColor(int32_t cell, int32_t color);
  // True when both cell-colour arrays reach the cell; otherwise switches CellCustom off.
  bool HasCellColors(int32_t cell);

  // Gets outside the arrays give "" or 0; the Lets raise SubItemCount and grow the array.
  std::wstring SubItemText(int32_t lIndex) const;
  const std::wstring* SubItemTextRef(int32_t lIndex) const { return subTexts_.At(lIndex); }
  void SubItemText(int32_t lIndex, const std::wstring& sText);
  int32_t SubItemIcon(int32_t lIndex) const;
  void SubItemIcon(int32_t lIndex, int32_t lIcon);

 private:
  void GrowSubItems();

  int32_t backColor_ = -1;
  DimArray<int32_t> subIcons_;
  DimArray<std::wstring> subTexts_;
  DimArray<int32_t> cellBack_;
  DimArray<int32_t> cellFore_;
};

}  // namespace delmo::controls
