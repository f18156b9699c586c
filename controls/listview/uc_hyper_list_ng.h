// ucHyperListNG: a virtual (owner-data) report list over a headless ListModel. The model is
// the truth (rows, texts, icons, check and ghost states, sort map, columns); the
// SysListView32 only mirrors its row count, coalesced to one LVM_SETITEMCOUNT per pump.
//
// Without a window (a test's standalone control, or before CreateList) the model members
// work and the window-only members return their default.
//
// The control is split in two halves that share this class:
//  - uc_hyper_list_ng*.cpp: model, item API, columns, image lists, sorting, Find, appearance
//    properties, HL20 file and clipboard, persistence and teardown;
//  - the window side (list_window*.cpp, list_hub.*, display_info.*): the members under
//    "Window side" below (CreateList, the subclassing of the three windows, the message hub,
//    the header timer, EditSetFont).
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "controls/listview/core/list_model.h"
#include "controls/listview/core/store_alias.h"
#include "controls/listview/gxi_subclass.h"
#include "controls/listview/gxm_subclass.h"
#include "controls/listview/image_list_slot.h"
#include "controls/listview/list_drag.h"
#include "controls/listview/locale_text_rules.h"
#include "controls/listview/core/row_bands.h"
#include "controls/listview/skin/cell_font_cache.h"
#include "controls/listview/skin/list_skins.h"
#include "forms/font.h"
#include "forms/property_bag.h"
#include "forms/user_control.h"

namespace delmo::controls {

class ucHyperListNG : public forms::UserControl, public GXISubclass {
 public:
  ucHyperListNG();
  // Teardown: StopHeaderTimer, DetachSubclass, EraseItemStore, DestroyList, ReleaseObjects.
  ~ucHyperListNG() override;

  // ---------------------------------------------------------------- events
  std::function<void(const std::wstring& sRtn, int32_t lErr)> eHErrCond;
  std::function<void(int32_t lItem)> eHItemClick;
  std::function<void(int32_t lItem)> eHItemCheck;
  std::function<void(int32_t lColumn)> eHColumnClick;
  std::function<void(int32_t iItem, int32_t iSubItem, const std::wstring& sText)> eHLabelChange;
  // ListMode 1: the host fills sText and hImage for a data row. It must not change the row
  // count or yield.
  std::function<void(int32_t iItem, int32_t iSubItem, uint32_t fMask, std::wstring& sText,
                     int32_t& hImage)> eHIndirect;
  std::function<void(int32_t lItem)> eHDragging;
  std::function<void(int32_t lSource, int32_t lTarget)> eHDragComplete;

  // ---------------------------------------------------------------- model access
  ListModel& Model() { return model_; }
  const ListModel& Model() const { return model_; }
  const TextRules& Rules() const { return rules_; }
  // Raises eHErrCond (no exception leaves it).
  void RaiseError(const std::wstring& sRtn, int32_t lErr);

  // ---------------------------------------------------------------- window side
  // Defined by the window side (list_window*.cpp).
  bool CreateList();            // list (owner data, &H5281105D) + edit; subclasses; true when made
  void AttachSubclass();
  void DetachSubclass();
  void StartHeaderTimer();
  void StopHeaderTimer();       // also resets m_lHotTicks
  void EditSetFont();
  void WndProc(bool bBefore, bool& bHandled, LRESULT& lReturn, HWND lHwnd, UINT uMsg,
               WPARAM wParam, LPARAM lParam, LONG_PTR& lParamUser) override;

  // Window handles; 0 when absent.
  HWND m_hControl() const { return hwnd; }
  HWND ListHwnd() const { return m_hList; }
  HWND EditHwnd() const { return m_hEdit; }
  HWND HeaderHwnd() const { return m_hHeader; }
  GXMSubclass& Subclasser() { return m_cSubclass; }
  // The row last clicked, focused or dragged, as a display row and as its data row.
  int32_t CurrentItem() const { return m_lCurrentItem; }
  int32_t CurrentDataItem() const { return m_lCurrentDataItem; }
  void SetCurrentRow(int32_t displayRow);
  // The label left of the last clicked row.
  int32_t CheckBoxX() const { return m_lCheckBoxX; }
  void CheckBoxX(int32_t x) { m_lCheckBoxX = x; }
  // In-place editing: the cell, and whether an edit is open.
  int32_t EditItem() const { return m_lEditItem; }
  void EditItem(int32_t row) { m_lEditItem = row; }
  int32_t EditSubItem() const { return m_lEditSubItem; }
  void EditSubItem(int32_t column) { m_lEditSubItem = column; }
  bool EditActive() const { return m_bEditActive; }
  void EditActive(bool active) { m_bEditActive = active; }
  // The header hot-divider timer (timer 1 on the control window) and its ticks.
  int32_t HotTicks() const { return m_lHotTicks; }
  bool HeaderTimerRunning() const { return m_bHeaderTimer; }
  // The header column being dragged.
  int32_t DragColumn() const { return m_lDragColumn; }
  void DragColumn(int32_t column) { m_lDragColumn = column; }
  // Set by the skin set-up; the hub reads them.
  bool HeadersSkinned() const { return m_bHeadersSkinned; }
  void HeadersSkinned(bool skinned) { m_bHeadersSkinned = skinned; }
  bool ScrollBarsSkinned() const { return m_bScrollBarsSkinned; }
  bool BackgroundSet() const { return m_bBackgroundSet; }
  HBITMAP Divider() const { return m_hDivider; }  // the DIVIDER picture, loaded by SkinHeaders

  // ---------------------------------------------------------------- core (set-up, count)
  // Lays the control's list over its client area, then the skins.
  void Resize();
  // Dimensions the store of the mode for rows 0..lCount; sets no count and no states.
  bool InitList(int32_t lCount, int32_t lSubItemCt = -1);
  int32_t ListMode() const { return static_cast<int32_t>(model_.Mode()); }
  void ListMode(int32_t mode);
  // Sends a pending row count to the window now; every row query of the window calls it.
  void FlushItemCount();
  bool Checked(int32_t lIndex) const { return model_.Checked(lIndex); }
  void Checked(int32_t lIndex, bool bChecked) { model_.SetChecked(lIndex, bChecked); }
  bool ToggleItemCheck(int32_t lIndex) { return model_.ToggleItemCheck(lIndex); }  // data row
  bool IsItemChecked(int32_t lIndex) const { return model_.IsItemChecked(lIndex); }  // data row
  void Refresh();                             // invalidates the whole list
  void ListRefresh(bool bErase = false);
  void InvalidateItem(int32_t lItem, bool bCheckOnly);  // display row
  void ForcePaint();
  void SetStyle(LONG_PTR lSet, LONG_PTR lClear);
  void SetExtendedStyle(DWORD lSet, DWORD lClear);
  bool IsWinNT() const { return true; }
  bool IsWinXP() const { return true; }
  bool UseUnicode() const { return useUnicode_; }
  void UseUnicode(bool value);
  bool Focus() const;
  void Focus(bool value);
  int32_t OLEDragMode() const { return oleDragMode_; }
  void OLEDragMode(int32_t v) { oleDragMode_ = v; }
  int32_t OLEDropMode() const { return oleDropMode_; }
  void OLEDropMode(int32_t v) { oleDropMode_ = static_cast<int16_t>(v); }
  int32_t TextAlignment() const { return textAlignment_; }
  void TextAlignment(int32_t value);
  // 1 twips (the default), 2 points, 3 pixels, 4 characters, 5 inches, 6 millimetres,
  // 7 centimetres; other values are refused. ScaleWidth/ScaleHeight: the client area in it.
  int32_t ScaleMode() const { return scaleMode_; }
  void ScaleMode(int32_t v);
  float ScaleWidth() const;
  float ScaleHeight() const;
  static bool IsUnicode(const std::wstring& sText);
  static int32_t TranslateColor(int32_t oColor, HPALETTE hPal = nullptr);
  // Bounded copy that always writes the NUL (nothing for a null buffer or capacity <= 0).
  static void StringToPointer(const std::wstring& s, wchar_t* lpBuffer, int capacity);
  static std::wstring PointerToString(const wchar_t* lpsz);
  bool BackgroundPicture(const std::wstring& sPath, int32_t eStyle, bool bCenter = false);

  // ---------------------------------------------------------------- columns and header
  bool ColumnAdd(int32_t lIndex, const std::wstring& sText, int32_t lWidth, int32_t eAlign = 0,
                 int32_t lIcon = -1, int32_t ColumnTag = 0);
  int32_t ColumnAlign(int32_t lColumn) const;
  void ColumnAlign(int32_t lColumn, int32_t eAlign);
  bool ColumnAutosize(int32_t lColumn, int32_t AutosizeType = LVSCW_AUTOSIZE);
  bool ColumnClear();
  int32_t ColumnCount() const { return model_.ColumnCount(); }
  int32_t ColumnHeight() const;
  int32_t ColumnIcon(int32_t lColumn) const;
  void ColumnIcon(int32_t lColumn, int32_t lIcon);
  void ClearColumnIcons();
  bool ColumnLastFit();
  bool ColumnRemove(int32_t lColumn);
  int32_t ColumnOrder(int32_t lColumn) const;
  void ColumnReorder(bool bRemCheckbox);
  bool ColumnSizeToItems(bool bColumnFit = false);
  int32_t ColumnTag(int32_t lColumn) const { return model_.ColumnTag(lColumn); }
  std::wstring GetColumnText(int32_t lColumn) const;
  void ColumnText(int32_t lColumn, const std::wstring& sText);
  int32_t ColumnWidth(int32_t lColumn) const;
  void ColumnWidth(int32_t lColumn, int32_t lWidth);
  // True while the control itself changes the header, so the hub lets HDN_ITEMCHANGING pass.
  bool HeaderChangeIsOwn() const { return m_bOwnHeaderChange; }

  int32_t HeaderColor() const { return headerColor_; }
  void HeaderColor(int32_t v);
  bool HeaderCustom() const { return headerCustom_; }
  void HeaderCustom(bool v) { headerCustom_ = v; }
  bool HeaderDragDrop() const { return headerDragDrop_; }
  void HeaderDragDrop(bool v);
  bool HeaderFixedWidth() const { return headerFixedWidth_; }
  void HeaderFixedWidth(bool v);
  bool HeaderFlat() const { return headerFlat_; }
  void HeaderFlat(bool v);
  int32_t HeaderForeColor() const { return headerForeColor_; }
  void HeaderForeColor(int32_t v);
  bool HeaderHide() const { return headerHide_; }
  void HeaderHide(bool v);
  int32_t HeaderHighLite() const { return headerHighLite_; }
  void HeaderHighLite(int32_t v);
  int32_t HeaderPressed() const { return headerPressed_; }
  void HeaderPressed(int32_t v);
  // Hot divider during a header drag: the index the header reports, or -1 off the header.
  int32_t SetHotDivider();
  // The cursor's x in the list's client coordinates; 0 without a list.
  int32_t GetCursorX() const;
  void HeaderHotTrackTimer();

  // ---------------------------------------------------------------- image lists
  bool InitImlHeader() { return InitIml(imlHeader_, L"InitImlHeader", 16, 16); }
  bool InitImlLarge(int32_t w = 16, int32_t h = 16) { return InitIml(imlLarge_, L"InitImlLarge", w, h); }
  bool InitImlSmall(int32_t w = 16, int32_t h = 16) { return InitIml(imlSmall_, L"InitImlSmall", w, h); }
  bool InitImlState() { return InitIml(imlState_, L"InitImlState", 16, 16); }
  int32_t ImlHeaderAddBmp(HBITMAP b, int32_t mask = -1) { return imlHeader_.AddBitmap(b, mask); }
  int32_t ImlLargeAddBmp(HBITMAP b, int32_t mask = -1) { return imlLarge_.AddBitmap(b, mask); }
  int32_t ImlSmallAddBmp(HBITMAP b, int32_t mask = -1) { return imlSmall_.AddBitmap(b, mask); }
  int32_t ImlStateAddBmp(HBITMAP b, int32_t mask = -1) { return imlState_.AddBitmap(b, mask); }
  int32_t ImlHeaderAddIcon(HICON i) { return imlHeader_.AddIcon(i); }
  int32_t ImlLargeAddIcon(HICON i) { return imlLarge_.AddIcon(i); }
  int32_t ImlSmallAddIcon(HICON i) { return imlSmall_.AddIcon(i); }
  int32_t ImlStateAddIcon(HICON i) { return imlState_.AddIcon(i); }
  bool DestroyImlHeader() { return imlHeader_.Destroy(); }
  bool DestroyImlLarge() { return imlLarge_.Destroy(); }
  bool DestroyImlSmall() { return imlSmall_.Destroy(); }
  bool DestroyImlState() { return imlState_.Destroy(); }
  void LoadStateImageList() {}
  HIMAGELIST m_hImlHeader() const { return imlHeader_.Handle(); }
  HIMAGELIST m_hImlLarge() const { return imlLarge_.Handle(); }
  HIMAGELIST m_hImlSmall() const { return imlSmall_.Handle(); }
  HIMAGELIST m_hImlState() const { return imlState_.Handle(); }
  int32_t SmallIconWidth() const { return imlSmall_.Width(); }

  // ---------------------------------------------------------------- HL20 file and clipboard
  bool SaveToFile(const std::wstring& sPath);
  bool LoadFromFile(const std::wstring& sPath);
  void CopyItemToClipboard();
  static bool PathExists(const std::wstring& sPath);

  // ---------------------------------------------------------------- host aliases of the stores
  // Adopting a host's store replaces the current one (and cuts every alias first); the
  // views are read-only and read nothing once DeAllocatePointer, ClearList or teardown cut
  // them. Adopted record rows count from index 0 of the texts; all rows start unchecked.
  bool AdoptRecords(RecordStore records);
  bool AdoptItems(ListModel::ItemStore items);
  StoreView<RecordStore> Records() { return aliases_.Records(); }
  StoreView<ListModel::ItemStore> Items() { return aliases_.Items(); }
  // bAll cuts every alias; otherwise the one under sName ("m_HLIStc",
  // "m_cListItems"), raising eHErrCond("DeAllocatePointer", 0) when there is none. Always false.
  bool DeAllocatePointer(const std::wstring& sName, bool bAll);

  // ---------------------------------------------------------------- item API
  void ClearList();
  long count() const { return model_.Count(); }
  bool ItemAdd(int32_t lIndex, const std::wstring& sKey, const std::wstring& sText,
               int32_t lIcon, int32_t lSmallIcon);
  bool SubItemsAdd(int32_t lIndex, int32_t lSubItem, const std::wstring& sText);
  bool SubIconIndex(int32_t lIndex, int32_t lSubItem, int32_t lIcon);
  std::wstring ItemText(int32_t lItem) const { return model_.ItemText(lItem); }
  std::wstring ItemKey(int32_t lItem) const { return model_.ItemKey(lItem); }
  void ItemText(int32_t lItem, const std::wstring& sText);
  std::wstring SubItemText(int32_t lItem, int32_t lSubItem) const {
    return model_.SubItemText(lItem, lSubItem);
  }
  void SubItemText(int32_t lItem, int32_t lSubItem, const std::wstring& sText);
  int32_t ItemIcon(int32_t lItem) const { return model_.ItemIcon(lItem); }
  void ItemIcon(int32_t lItem, int32_t lIcon);
  int32_t SubItemIcon(int32_t lItem, int32_t lSubItem) const {
    return model_.SubItemIcon(lItem, lSubItem);
  }
  void SubItemIcon(int32_t lItem, int32_t lSubItem, int32_t lIcon);
  bool ItemSelected(int32_t lItem);
  void ItemSelected(int32_t lItem, bool bSelected);
  // The first selected row after lAfter (-1: from the top), asked of the list once; -1 for none.
  int32_t NextSelectedItem(int32_t lAfter = -1);
  bool ItemFocused(int32_t lItem);
  void ItemFocused(int32_t lItem, bool bFocused);
  bool ItemGhosted(int32_t lItem) const { return model_.ItemGhosted(lItem); }
  void ItemGhosted(int32_t lItem, bool bGhosted);
  bool ItemEnsureVisible(int32_t lItem);
  void ItemRedraw(int32_t iIndex);
  bool ItemRemove(int32_t lItem);
  int32_t ItemIndent() const { return itemIndent_; }
  void ItemIndent(int32_t v) { itemIndent_ = v; }
  bool ItemsSorted() const { return model_.ItemsSorted(); }
  void ItemsSorted(bool v) { model_.SetItemsSorted(v); }
  bool SubItemImages() const { return subItemImages_; }
  void SubItemImages(bool v);

  // ---------------------------------------------------------------- Find
  // The list position of the first match, -1 for no match or nothing searched.
  int32_t Find(const std::wstring& sText, int32_t lColumn = 0, bool bMatchCase = false,
               bool bExact = false, bool bDescending = false, bool bFindNext = false,
               bool bDisplay = false);

  // ---------------------------------------------------------------- sorting and utilities
  bool Sort_Control(int32_t lOrder, int32_t lColumn);
  int32_t DetectColumnType(int32_t lColumn) const;
  void MoveStructItems(int32_t lSource, int32_t lTarget);  // data rows
  static int32_t BlendColor(int32_t lColor, int32_t lAlpha);

  // ---------------------------------------------------------------- appearance
  bool WordWrap() const { return m_hList ? wordWrap_ : false; }
  void WordWrap(bool v) { if (m_hList) wordWrap_ = v; }
  bool AutoArrange() const { return autoArrange_; }
  void AutoArrange(bool v);
  int32_t BackColor() const { return backColor_; }
  void BackColor(int32_t v);
  int32_t BorderStyle() const { return borderStyle_; }
  void BorderStyle(int32_t v);
  bool CheckBoxes() const { return checkBoxes_; }
  void CheckBoxes(bool v);
  bool CustomDraw() const { return customDraw_; }
  void CustomDraw(bool v);
  bool Enabled() const override { return enabled_; }
  void Enabled(bool v);
  void SetEnabled(bool v) override { Enabled(v); }  // the same path through a Control&
  const forms::FontDesc& Font() const { return font_; }
  void Font(const forms::FontDesc& f);
  HFONT FontHandle() const { return hFont_; }
  bool UseCellFont() const { return useCellFont_; }
  void UseCellFont(bool v);
  bool UseCellColor() const { return useCellColor_; }
  void UseCellColor(bool v);
  int32_t ForeColor() const { return foreColor_; }
  void ForeColor(int32_t v);
  bool FullRowSelect() const { return fullRowSelect_; }
  void FullRowSelect(bool v);
  bool GridLines() const { return gridLines_; }
  void GridLines(bool v);
  bool HideSelection() const { return hideSelection_; }
  void HideSelection(bool v);
  int32_t IconSpaceX() const { return iconSpaceX_; }
  void IconSpaceX(int32_t v) { if (m_hList) iconSpaceX_ = v; }
  int32_t IconSpaceY() const { return iconSpaceY_; }
  void IconSpaceY(int32_t v) { if (m_hList) iconSpaceY_ = v; }
  bool InfoTips() const { return infoTips_; }
  void InfoTips(bool v);
  bool ItemBorderSelect() const { return itemBorderSelect_; }
  void ItemBorderSelect(bool v);
  bool InsensitiveSort() const { return insensitiveSort_; }
  void InsensitiveSort(bool v) { insensitiveSort_ = v; }
  bool LabelEdit() const { return labelEdit_; }
  void LabelEdit(bool v);
  bool SubItemsEdit() const { return subItemsEdit_; }
  void SubItemsEdit(bool v) { subItemsEdit_ = v; }
  bool LabelTips() const { return labelTips_; }
  void LabelTips(bool v);
  bool MultiSelect() const { return multiSelect_; }
  void MultiSelect(bool v);
  bool OneClickActivate() const { return oneClickActivate_; }
  void OneClickActivate(bool v);
  bool ScrollBarFlat() const { return scrollBarFlat_; }
  void ScrollBarFlat(bool v);
  bool TrackSelected() const { return trackSelected_; }
  void TrackSelected(bool v);
  bool UnderlineHot() const { return underlineHot_; }
  void UnderlineHot(bool v);
  int32_t ViewMode() const { return viewMode_; }
  void ViewMode(int32_t v);
  bool XPColors() const { return xpColors_; }
  void XPColors(bool v) { xpColors_ = v; }

  // ---------------------------------------------------------------- skins and selector bar
  // Defined in uc_hyper_list_ng_skins.cpp.
  bool AlphaBarTheme() const { return alphaBarTheme_; }
  void AlphaBarTheme(bool v);
  int32_t AlphaBarTransparency() const { return alphaBarTransparency_; }
  void AlphaBarTransparency(int32_t v);  // below 70 -> 70, above 240 -> 200
  bool AlphaBarActive() const { return alphaBarActive_ && m_bSelectorLoaded; }
  void AlphaBarActive(bool v);
  bool AlphaThemeBackClr() const { return alphaThemeBackClr_; }
  void AlphaThemeBackClr(bool v) { alphaThemeBackClr_ = v; }
  int32_t CheckBoxSkinStyle() const { return checkBoxSkinStyle_; }
  void CheckBoxSkinStyle(int32_t v);
  int32_t ThemeColor() const { return themeColor_; }
  void ThemeColor(int32_t v) { themeColor_ = v; }
  int32_t ThemeLuminence() const { return themeLuminence_; }
  void ThemeLuminence(int32_t v);
  // The saturation factor ThemeLuminence sets: 0.2, 0.4, 0.7 for 0, 1, 2 (0 until first set).
  float LuminanceFactor() const { return m_sngLuminance; }
  bool UseThemeColors() const { return useThemeColors_; }
  void UseThemeColors(bool v) {
    useThemeColors_ = v;
    m_bCheckThemeColors = v;
  }
  bool AlphaSelectorBar(int32_t btTransparency, bool bUseThemeColor, bool bUseAlphaBackcolor);
  // Into dc when given (the paint's own DC, clipped to what was repainted), else the list's.
  void DrawAlphaSelectorBar(int32_t lItem, HDC dc = nullptr);
  void DestroySelectorBar();
  bool SkinCheckBox(int32_t eCheckBoxStyle, bool bUseThemeColors);
  bool UnSkinCheckBox();
  bool ResetSkinnedCheckboxes();
  bool LoadCheckBoxImages();
  static COLORREF GetCornerPixel(HDC hdc) { return GetPixel(hdc, 0, 0); }
  bool SkinHeaders(int32_t eSkinStyle, int32_t oFontForecolor, int32_t oFontHighliteColor,
                   int32_t oFontPressedColor, bool bUseThemeColors);
  void UnSkinHeaders();
  void SkinScrollBars(int32_t eSkinStyle, bool bUseThemeColors);
  void UnSkinScrollBars();
  bool SkinXPHeader();
  bool UnSkinXPHeader();
  bool UnSkinAll();
  // The covers hide and show with the control (UserControl_Hide, UserControl_Show).
  void SkinsFollowShow(bool shown);
  // Every skin object, their windows and hooks (teardown).
  void ReleaseSkins();
  bool CheckBoxesSkinned() const { return m_bCheckSkinned; }
  // The skin objects; null until set up and after their UnSkin.
  clsSkinHeader* SkinHeader() const { return skins_.header.get(); }
  clsSkinScrollbars* SkinScrollbars() const { return skins_.scrollbars.get(); }
  clsXPHeader* XPHeader() const { return skins_.xpHeader.get(); }
  const clsStoreDc* SelectorBarStore() const { return skins_.selectorStore.get(); }

  // ---------------------------------------------------------------- custom draw
  // Defined in list_custom_draw.cpp. Always false; turns CustomDraw on.
  bool RowDecoration(int32_t eRowDecoration, int32_t lBaseClr, int32_t lOffsetClr, bool bXPColors,
                     int32_t lRowDepth = 0);
  const RowDecorationSettings& RowDecorationState() const { return m_tRowDecoration; }
  // One GDI font per distinct cell font, kept until the control goes.
  HFONT CellFontFor(const LOGFONTW& lf) { return m_cCellFonts.Get(lf); }
  size_t CellFontCount() const { return m_cCellFonts.Size(); }

  // ---------------------------------------------------------------- in-place editing
  // Defined in list_edit.cpp.
  int32_t RowsPerPage() const;
  int32_t RowTopIndex() const;
  bool EditShow(bool bShow);
  std::wstring EditGetText() const;
  bool EditSetText(const std::wstring& sText);
  bool EditSetPosition(RECT rc);
  bool EditSelectText();

  // ---------------------------------------------------------------- row drag and drop
  // Defined in list_drag.cpp. The drop target goes on the control window at the first row
  // drag; false when OLE refused it.
  bool RegisterRowDrop();
  void RevokeRowDrop();  // teardown
  RowDropTarget* DropTarget() const { return m_cDropTarget.get(); }
  // The row marked as the drop target, -1 none.
  int32_t DropMarkRow() const { return m_lDropTarget; }
  void DropMarkRow(int32_t row) { m_lDropTarget = row; }
  // Decides when a running row drag drops or cancels; empty: the buttons and Escape decide.
  using DragPolicy = std::function<HRESULT(BOOL escapePressed, DWORD keyState)>;
  const DragPolicy& RowDragPolicy() const { return m_fDragPolicy; }
  void RowDragPolicy(DragPolicy policy) { m_fDragPolicy = std::move(policy); }
  bool Dragging() const { return m_bDragging; }
  void Dragging(bool dragging) { m_bDragging = dragging; }
  // The row-drag image: null until the first drag makes it.
  clsImageDrag* DragImage() const { return skins_.imageDrag.get(); }
  clsImageDrag& MakeDragImage();

  bool CheckAll();
  bool UnCheckAll();
  bool EditLimitLength(int32_t lLength);
  bool EditLowerCase();
  bool EditUpperCase();
  bool ItemsSort(int32_t lColumn, bool bDescending);
  int32_t ItemTopIndex();
  bool RemoveDuplicates();
  int32_t SelectedCount();
  int32_t VisibleItemCount();
  bool GetCellRect(int32_t lItem, RECT& rc, int32_t lSubItem);
  int32_t GetItemLabelLeft(int32_t lItem);
  int32_t HitTestItem();
  int32_t HitTestSubItem();
  bool IconDisabled(int32_t lItem, int32_t lIcon);
  bool IconDisabled(int32_t lItem, int32_t lIcon, HDC dc);  // into a DC being painted

  // ---------------------------------------------------------------- persistence
  void ReadProperties(const forms::PropertyBag& bag) override;
  void WriteProperties(forms::PropertyBag& bag) const override;
  // Fits the list to the control's client area, then Resize.
  void UserControl_Resize();
  // Drops every row and the record store (teardown).
  void EraseItemStore() { model_.EraseItemStore(); }
  // Image lists, the edit and the list window, in that order; true when the list went.
  bool DestroyList();

 protected:
  const wchar_t* ClassName() const override { return L"ucHyperListNG"; }
  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;
  // The control window is a tab stop (not a control parent): Tab stops on it and its
  // WM_SETFOCUS hands the focus to the list.
  void Created() override;

 private:
  bool InitIml(ImageListSlot& slot, const wchar_t* name, int32_t w, int32_t h);
  // The widths the list worked out itself go to the model, which a new list is made from.
  void KeepWindowWidths();
  void CreateIfRunMode();
  void ShowNewStore();
  // The objects the control owns beyond its windows (the font), then every store alias.
  void ReleaseObjects();
  // (old And Not lClear) Or lSet into a window's style or extended style, then a frame change.
  static void ModifyWindowStyle(HWND h, int index, LONG_PTR lSet, LONG_PTR lClear);
  // The list's own label-edit box while a label edit is open, else 0.
  HWND GetEditControl() const;
  void OnCountChanged();
  void InvalidateShownRow(int32_t position);
  void AfterLet(const wchar_t* name, int32_t position, Outcome o);
  void SetHeaderItem(int32_t lColumn, const Column& c);
  void ApplyBorderStyle(HWND h, int32_t value);
  void DestroyFont();
  enum class Repaint { None, NoErase, Erase };
  void ApplyStyleFlag(bool& member, bool v, LONG_PTR bits, bool setWhenTrue, Repaint repaint);
  void ApplyExStyleFlag(bool& member, bool v, DWORD bits, Repaint repaint);

  // The window side's state; hosts and tests reach it through the members above.
  HWND m_hList = nullptr;
  HWND m_hEdit = nullptr;
  HWND m_hHeader = nullptr;
  GXMSubclass m_cSubclass;
  int32_t m_lCurrentItem = 0;
  int32_t m_lCurrentDataItem = 0;
  int32_t m_lCheckBoxX = 0;
  int32_t m_lEditItem = -1;
  int32_t m_lEditSubItem = -1;
  bool m_bEditActive = false;
  int32_t m_lHotTicks = 0;
  bool m_bHeaderTimer = false;
  int32_t m_lDragColumn = -1;
  bool m_bHeadersSkinned = false;
  bool m_bScrollBarsSkinned = false;
  bool m_bBackgroundSet = false;
  HBITMAP m_hDivider = nullptr;
  bool m_bOwnHeaderChange = false;

  // Skins, custom draw and row drag: reached through the members above.
  ListSkins skins_;
  float m_sngLuminance = 0;
  bool m_bSelectorLoaded = false;
  bool m_bCheckThemeColors = true;
  bool m_bCheckSkinned = false;
  int32_t m_lHeaderSkinStyle = -1;
  int32_t m_lScrollSkinStyle = -1;
  RECT m_tBarRect{};
  RowDecorationSettings m_tRowDecoration;
  CellFontCache m_cCellFonts;
  std::unique_ptr<RowDropTarget, ComRelease> m_cDropTarget;
  int32_t m_lDropTarget = -1;
  DragPolicy m_fDragPolicy;
  bool m_bDragging = false;

  ListModel model_;
  StoreAliases aliases_{model_};
  LocaleTextRules rules_;
  ImageListSlot imlHeader_{ImageListSlot::Target::Header};
  ImageListSlot imlLarge_{ImageListSlot::Target::Normal};
  ImageListSlot imlSmall_{ImageListSlot::Target::Small};
  ImageListSlot imlState_{ImageListSlot::Target::State};
  int32_t windowCount_ = 0;      // the count the list window was last given
  bool countPosted_ = false;     // a sync message is on its way
  bool rowsChanged_ = false;     // rows were added or removed since the last sync

  bool useUnicode_ = false;
  int32_t oleDragMode_ = 0;
  int16_t oleDropMode_ = 0;
  int32_t textAlignment_ = 0;
  int32_t scaleMode_ = 1;
  int32_t itemIndent_ = 0;
  bool subItemImages_ = false;

  int32_t headerColor_ = static_cast<int32_t>(0x8000000F);
  int32_t headerForeColor_ = static_cast<int32_t>(0x80000008);
  int32_t headerHighLite_ = static_cast<int32_t>(0x80000010);
  int32_t headerPressed_ = static_cast<int32_t>(0x80000008);
  bool headerCustom_ = false, headerDragDrop_ = true, headerFixedWidth_ = false;
  bool headerFlat_ = false, headerHide_ = false;

  bool wordWrap_ = false, autoArrange_ = false, checkBoxes_ = false, customDraw_ = false;
  bool enabled_ = true, useCellFont_ = false, useCellColor_ = false, fullRowSelect_ = false;
  bool gridLines_ = false, hideSelection_ = false, infoTips_ = false, itemBorderSelect_ = false;
  bool insensitiveSort_ = false, labelEdit_ = false, subItemsEdit_ = false, labelTips_ = false;
  bool multiSelect_ = false, oneClickActivate_ = false, scrollBarFlat_ = false;
  bool trackSelected_ = false, underlineHot_ = false, xpColors_ = true;
  int32_t backColor_ = 0xFFFFFF;
  int32_t foreColor_ = static_cast<int32_t>(0x80000008);
  int32_t borderStyle_ = 1;
  int32_t viewMode_ = 1;
  int32_t iconSpaceX_ = 0, iconSpaceY_ = 0;
  int32_t savedBackColor_ = -1, savedForeColor_ = -1;
  bool customDrawWasOn_ = false;
  forms::FontDesc font_;
  HFONT hFont_ = nullptr;

  bool alphaBarTheme_ = false, alphaBarActive_ = false, alphaThemeBackClr_ = false;
  int32_t alphaBarTransparency_ = 130;
  int32_t checkBoxSkinStyle_ = 5;
  int32_t themeColor_ = -1;
  int32_t themeLuminence_ = 0;
  bool useThemeColors_ = true;
};

}  // namespace delmo::controls
