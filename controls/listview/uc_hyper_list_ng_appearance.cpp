// ucHyperListNG: appearance and behaviour properties, checks, window queries and hit tests.
#include <cmath>

#include "controls/listview/core/blend_color.h"
#include "controls/listview/uc_hyper_list_ng.h"
#include "forms/format.h"

namespace delmo::controls {
namespace {

constexpr int32_t kSysButtonFace = static_cast<int32_t>(0x8000000F);
constexpr int32_t kSysButtonShadow = static_cast<int32_t>(0x80000010);
}  // namespace

// Style bit of a Boolean property: set when (v == setWhenTrue), cleared otherwise.
void ucHyperListNG::ApplyStyleFlag(bool& member, bool v, LONG_PTR bits, bool setWhenTrue,
                                   Repaint repaint) {
  const bool on = v == setWhenTrue;
  SetStyle(on ? bits : 0, on ? 0 : bits);
  member = v;
  if (repaint != Repaint::None) ListRefresh(repaint == Repaint::Erase);
}

void ucHyperListNG::ApplyExStyleFlag(bool& member, bool v, DWORD bits, Repaint repaint) {
  SetExtendedStyle(v ? bits : 0, v ? 0 : bits);
  member = v;
  if (repaint != Repaint::None) ListRefresh(repaint == Repaint::Erase);
}

void ucHyperListNG::AutoArrange(bool v) { ApplyStyleFlag(autoArrange_, v, LVS_AUTOARRANGE, true, Repaint::None); }
void ucHyperListNG::LabelEdit(bool v) { ApplyStyleFlag(labelEdit_, v, LVS_EDITLABELS, true, Repaint::None); }
void ucHyperListNG::MultiSelect(bool v) { ApplyStyleFlag(multiSelect_, v, LVS_SINGLESEL, false, Repaint::NoErase); }
void ucHyperListNG::CheckBoxes(bool v) { ApplyExStyleFlag(checkBoxes_, v, LVS_EX_CHECKBOXES, Repaint::Erase); }
void ucHyperListNG::FullRowSelect(bool v) { ApplyExStyleFlag(fullRowSelect_, v, LVS_EX_FULLROWSELECT, Repaint::Erase); }
void ucHyperListNG::GridLines(bool v) { ApplyExStyleFlag(gridLines_, v, LVS_EX_GRIDLINES, Repaint::NoErase); }
void ucHyperListNG::InfoTips(bool v) { ApplyExStyleFlag(infoTips_, v, LVS_EX_INFOTIP, Repaint::None); }
void ucHyperListNG::LabelTips(bool v) { ApplyExStyleFlag(labelTips_, v, LVS_EX_LABELTIP, Repaint::None); }
void ucHyperListNG::OneClickActivate(bool v) { ApplyExStyleFlag(oneClickActivate_, v, LVS_EX_ONECLICKACTIVATE, Repaint::None); }
void ucHyperListNG::ScrollBarFlat(bool v) { ApplyExStyleFlag(scrollBarFlat_, v, LVS_EX_FLATSB, Repaint::Erase); }
void ucHyperListNG::TrackSelected(bool v) { ApplyExStyleFlag(trackSelected_, v, LVS_EX_TRACKSELECT, Repaint::None); }
void ucHyperListNG::UnderlineHot(bool v) { ApplyExStyleFlag(underlineHot_, v, LVS_EX_UNDERLINEHOT, Repaint::None); }

void ucHyperListNG::HideSelection(bool v) {
  if (!m_hList) return;  // kept only while the list exists
  ApplyStyleFlag(hideSelection_, v, LVS_SHOWSELALWAYS, false, Repaint::None);
}

void ucHyperListNG::ItemBorderSelect(bool v) {
  if (viewMode_ == 0) SetExtendedStyle(v ? LVS_EX_BORDERSELECT : 0, v ? 0 : LVS_EX_BORDERSELECT);
  itemBorderSelect_ = v;
  ListRefresh(false);
}

void ucHyperListNG::CustomDraw(bool v) {
  customDraw_ = v;
  ListRefresh(true);
}

void ucHyperListNG::UseCellFont(bool v) {
  useCellFont_ = v;
  ListRefresh(false);
}

void ucHyperListNG::UseCellColor(bool v) {
  useCellColor_ = v;
  ListRefresh(false);
}

void ucHyperListNG::BackColor(int32_t v) {
  if (m_hList) {
    int32_t rgb = TranslateColor(v);
    if (xpColors_) rgb = controls::BlendColor(rgb, kXPShift);
    SendMessageW(m_hList, LVM_SETBKCOLOR, 0, static_cast<LPARAM>(static_cast<COLORREF>(rgb)));
    SendMessageW(m_hList, LVM_SETTEXTBKCOLOR, 0, static_cast<LPARAM>(static_cast<COLORREF>(rgb)));
  }
  backColor_ = v;
  ListRefresh(false);
}

void ucHyperListNG::ForeColor(int32_t v) {
  if (m_hList) {
    v = TranslateColor(v);
    SendMessageW(m_hList, LVM_SETTEXTCOLOR, 0, static_cast<LPARAM>(static_cast<COLORREF>(v)));
  }
  foreColor_ = v;
  ListRefresh(false);
}

void ucHyperListNG::ApplyBorderStyle(HWND h, int32_t value) {
  ModifyWindowStyle(h, GWL_STYLE, 0, WS_BORDER | WS_THICKFRAME);
  // Extended styles set and cleared per border style 0, 1, 2; other values change nothing.
  static constexpr struct { LONG_PTR set, clear; } kEdges[] = {
      {0, WS_EX_STATICEDGE | WS_EX_CLIENTEDGE | WS_EX_WINDOWEDGE},
      {WS_EX_STATICEDGE, WS_EX_CLIENTEDGE | WS_EX_WINDOWEDGE},
      {WS_EX_CLIENTEDGE, WS_EX_STATICEDGE | WS_EX_WINDOWEDGE}};
  if (value >= 0 && value <= 2) ModifyWindowStyle(h, GWL_EXSTYLE, kEdges[value].set, kEdges[value].clear);
}

void ucHyperListNG::BorderStyle(int32_t v) {
  ApplyBorderStyle(hwnd, v);
  borderStyle_ = v;
  UserControl_Resize();
  ListRefresh(true);
}

void ucHyperListNG::Enabled(bool v) {
  if (customDraw_) customDrawWasOn_ = true;
  if (m_hList) EnableWindow(m_hList, v ? TRUE : FALSE);
  // Only a change swaps the colours: the bag's "Enabled" True must keep the colours read
  // before it.
  if (m_hList && v != enabled_) {
    if (!v) {
      savedBackColor_ = backColor_;
      savedForeColor_ = foreColor_;
      BackColor(kSysButtonFace);
      ForeColor(kSysButtonShadow);
      CustomDraw(false);
    } else {
      if (savedBackColor_ == -1) {
        BackColor(0xFFFFFF);
        ForeColor(0);
      } else {
        BackColor(savedBackColor_);
        ForeColor(savedForeColor_);
      }
      CustomDraw(customDrawWasOn_);
    }
  }
  enabled_ = v;
  ListRefresh(false);
}

void ucHyperListNG::DestroyFont() {
  if (hFont_) DeleteObject(hFont_);
  hFont_ = nullptr;
}

void ucHyperListNG::Font(const forms::FontDesc& f) {
  font_ = f;
  LOGFONTW lf = forms::ToLogFont(f);
  lf.lfHeight = -MulDiv(static_cast<int>(std::lrint(f.Size)), forms::ScreenDpiY(), 72);
  HFONT made = CreateFontIndirectW(&lf);
  HFONT old = hFont_;
  hFont_ = made;
  if (m_hList) SendMessageW(m_hList, WM_SETFONT, reinterpret_cast<WPARAM>(made), TRUE);
  EditSetFont();
  // Deleted only once the list and the edit hold the new font.
  if (old) DeleteObject(old);
  ListRefresh(true);
}

void ucHyperListNG::ViewMode(int32_t v) {
  if (v == 1) model_.ClearSorted();
  if (itemBorderSelect_ && v != 0) ItemBorderSelect(false);
  viewMode_ = v;
  SetStyle(v & 3, 3);
}

bool ucHyperListNG::CheckAll() {
  model_.CheckAll(true);
  ListRefresh(false);
  return false;
}

bool ucHyperListNG::UnCheckAll() {
  model_.CheckAll(false);
  ListRefresh(false);
  return false;
}

HWND ucHyperListNG::GetEditControl() const {
  return m_hList ? reinterpret_cast<HWND>(SendMessageW(m_hList, LVM_GETEDITCONTROL, 0, 0)) : nullptr;
}

namespace {

void AddEditStyle(HWND edit, LONG_PTR bits) {
  if (edit) SetWindowLongPtrW(edit, GWL_STYLE, GetWindowLongPtrW(edit, GWL_STYLE) | bits);
}

}  // namespace

bool ucHyperListNG::EditLimitLength(int32_t lLength) {
  if (HWND edit = GetEditControl()) SendMessageW(edit, EM_SETLIMITTEXT, static_cast<WPARAM>(lLength), 0);
  return false;
}

bool ucHyperListNG::EditLowerCase() {
  AddEditStyle(GetEditControl(), ES_LOWERCASE);
  return false;
}

bool ucHyperListNG::EditUpperCase() {
  AddEditStyle(GetEditControl(), ES_UPPERCASE);
  return false;
}

bool ucHyperListNG::ItemsSort(int32_t lColumn, bool bDescending) {
  Sort_Control(bDescending ? 2 : 1, lColumn);
  ListRefresh(false);
  return false;
}

bool ucHyperListNG::RemoveDuplicates() {
  model_.RemoveDuplicates(rules_);
  ListRefresh(false);
  return true;
}

int32_t ucHyperListNG::ItemTopIndex() {
  if (!m_hList) return 0;
  FlushItemCount();
  return static_cast<int32_t>(SendMessageW(m_hList, LVM_GETTOPINDEX, 0, 0));
}

int32_t ucHyperListNG::SelectedCount() {
  if (!m_hList) return 0;
  FlushItemCount();
  return static_cast<int32_t>(SendMessageW(m_hList, LVM_GETSELECTEDCOUNT, 0, 0));
}

int32_t ucHyperListNG::VisibleItemCount() {
  if (!m_hList) return 0;
  FlushItemCount();
  return static_cast<int32_t>(SendMessageW(m_hList, LVM_GETCOUNTPERPAGE, 0, 0));
}

bool ucHyperListNG::GetCellRect(int32_t lItem, RECT& rc, int32_t lSubItem) {
  // Wine's list answers sub-item rectangles of rows it does not have, so check here.
  if (!m_hList || lItem < 0 || lItem >= count()) return false;
  FlushItemCount();
  if (lSubItem == 0)
    return SendMessageW(m_hList, LVM_GETITEMRECT, static_cast<WPARAM>(lItem), reinterpret_cast<LPARAM>(&rc)) != 0;
  rc.top = lSubItem;
  rc.left = LVIR_LABEL;
  return SendMessageW(m_hList, LVM_GETSUBITEMRECT, static_cast<WPARAM>(lItem), reinterpret_cast<LPARAM>(&rc)) != 0;
}

int32_t ucHyperListNG::GetItemLabelLeft(int32_t lItem) {
  RECT rc{};
  rc.left = LVIR_LABEL;
  if (!GetCellRect(lItem, rc, 0)) return 0;
  return rc.left - (SmallIconWidth() + 18);
}

int32_t ucHyperListNG::HitTestItem() {
  if (!m_hList) return -1;
  FlushItemCount();
  LVHITTESTINFO hit{};
  GetCursorPos(&hit.pt);
  ScreenToClient(m_hList, &hit.pt);
  const auto index = static_cast<int32_t>(SendMessageW(m_hList, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
  return (index < 1 && (hit.flags & LVHT_NOWHERE)) ? -1 : index;
}

int32_t ucHyperListNG::HitTestSubItem() {
  if (!m_hList) return 0;
  FlushItemCount();
  LVHITTESTINFO hit{};
  GetCursorPos(&hit.pt);
  ScreenToClient(m_hList, &hit.pt);
  hit.flags = LVHT_ONITEM;
  SendMessageW(m_hList, LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(&hit));
  return hit.iSubItem;
}

bool ucHyperListNG::IconDisabled(int32_t lItem, int32_t lIcon) {
  HDC dc = m_hList ? GetDC(m_hList) : nullptr;
  const bool drawn = dc && IconDisabled(lItem, lIcon, dc);
  if (dc) ReleaseDC(m_hList, dc);
  return drawn;
}

bool ucHyperListNG::IconDisabled(int32_t lItem, int32_t lIcon, HDC dc) {
  HIMAGELIST iml = viewMode_ == 0 ? imlLarge_.Handle() : imlSmall_.Handle();
  RECT rc{};
  rc.left = LVIR_LABEL;
  if (!iml || !GetCellRect(lItem, rc, 0)) return false;
  int cx = 0, cy = 0;
  ImageList_GetIconSize(iml, &cx, &cy);
  const int x = rc.left - (checkBoxes_ ? 16 : 32);
  const int y = rc.top + static_cast<int>(std::lrint((rc.bottom - rc.top - cy) / 2.0));
  ImageList_DrawEx(iml, lIcon, dc, x, y, 15, 15, CLR_NONE,
                   static_cast<COLORREF>(TranslateColor(kSysButtonFace)), ILD_BLEND25 | ILD_BLEND50);
  return true;
}

}  // namespace delmo::controls
