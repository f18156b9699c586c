// ucHyperListNG: the item API, Find and sorting. Rows live in the model; the window is asked
// only about selection, focus and visibility.
#include "controls/listview/list_window.h"
#include "controls/listview/uc_hyper_list_ng.h"

namespace delmo::controls {

// The edit ends and the aliases go while the model still has its rows; the window hears of the new
// count last, once the model is empty.
void ucHyperListNG::ClearList() {
  m_lEditItem = -1;  // an open edit ends without storing into the rows that go
  list_window::EditEnd(*this);
  DeAllocatePointer(L"", true);
  model_.ClearList();
  ClearColumnIcons();
  FlushItemCount();  // the old rows must not be asked for again
}

// With bAll the name is ignored, so callers here pass an empty one. Without it, a name that can't
// be cut raises an error.
bool ucHyperListNG::DeAllocatePointer(const std::wstring& sName, bool bAll) {
  if (bAll)
    aliases_.CutAll();
  else if (!aliases_.Cut(sName))
    RaiseError(L"DeAllocatePointer", 0);
  return false;
}

// The store comes in by value and is moved on into the model, so a caller that wants no copy
// passes it with std::move.
bool ucHyperListNG::AdoptRecords(RecordStore records) {
  DeAllocatePointer(L"", true);
  model_.AdoptRecords(std::move(records), INT32_MAX);
  ShowNewStore();
  return true;
}

bool ucHyperListNG::AdoptItems(ListModel::ItemStore items) {
  DeAllocatePointer(L"", true);
  model_.AdoptItems(std::move(items));
  ShowNewStore();
  return true;
}

// A store taken whole starts unsorted: no sort icons, and the window gets the count at once.
void ucHyperListNG::ShowNewStore() {
  ClearColumnIcons();
  FlushItemCount();
}

bool ucHyperListNG::ItemAdd(int32_t lIndex, const std::wstring& sKey, const std::wstring& sText,
                            int32_t lIcon, int32_t lSmallIcon) {
  // This method itself sends the window nothing. The selection, focus and visibility members call
  // FlushItemCount first, so a new row is known to the window by then.
  model_.ItemAdd(lIndex, sKey, sText, lIcon, lSmallIcon);
  return true;
}

bool ucHyperListNG::SubItemsAdd(int32_t lIndex, int32_t lSubItem, const std::wstring& sText) {
  const Outcome o = model_.SubItemsAdd(lIndex, lSubItem, sText);
  // An outcome has three cases: ok repaints the row, Failed raises with its number, and anything
  // else returns false without an error. SubIconIndex works the same way.
  if (o.status == Outcome::Status::Failed) RaiseError(L"SubItemsAdd", o.err);
  if (!o.ok()) return false;
  InvalidateShownRow(lIndex);
  return true;
}

bool ucHyperListNG::SubIconIndex(int32_t lIndex, int32_t lSubItem, int32_t lIcon) {
  const Outcome o = model_.SubIconIndex(lIndex, lSubItem, lIcon);
  if (o.status == Outcome::Status::Failed) RaiseError(L"SubIconIndex", o.err);
  if (!o.ok()) return false;
  InvalidateShownRow(lIndex);
  return true;
}

// Reports a failed Let under the member's name, or repaints the row when it is shown.
void ucHyperListNG::AfterLet(const wchar_t* name, int32_t position, Outcome o) {
  if (o.ok())
    InvalidateShownRow(position);
  else
    RaiseError(name, o.err);
}

// The model changes before AfterLet runs, here and in the four setters below, so a repaint reads
// the new value. Unlike in SubItemsAdd, any outcome that is not ok raises an error.
void ucHyperListNG::ItemText(int32_t lItem, const std::wstring& sText) {
  AfterLet(L"ItemText", lItem, model_.SetItemText(lItem, sText));
}

void ucHyperListNG::SubItemText(int32_t lItem, int32_t lSubItem, const std::wstring& sText) {
  AfterLet(L"SubItemText", lItem, model_.SetSubItemText(lItem, lSubItem, sText));
}

void ucHyperListNG::ItemIcon(int32_t lItem, int32_t lIcon) {
  AfterLet(L"ItemIcon", lItem, model_.SetItemIcon(lItem, lIcon));
}

void ucHyperListNG::SubItemIcon(int32_t lItem, int32_t lSubItem, int32_t lIcon) {
  AfterLet(L"SubItemIcon", lItem, model_.SetSubItemIcon(lItem, lSubItem, lIcon));
}

void ucHyperListNG::ItemGhosted(int32_t lItem, bool bGhosted) {
  AfterLet(L"ItemGhosted", lItem, model_.SetItemGhosted(lItem, bGhosted));
}

bool ucHyperListNG::ItemSelected(int32_t lItem) {
  if (!m_hList) return false;
  // Brings the window's row count up to date; otherwise a row just added to the model could be out
  // of range for the window.
  FlushItemCount();
  return SendMessageW(m_hList, LVM_GETITEMSTATE, static_cast<WPARAM>(lItem), LVIS_SELECTED) != 0;
}

// The search starts after lAfter, so -1 begins at the first row. With rows 2 and 5 selected,
// passing each result back in gives 2, 5 and then -1.
int32_t ucHyperListNG::NextSelectedItem(int32_t lAfter) {
  if (!m_hList) return -1;
  FlushItemCount();
  return static_cast<int32_t>(
      SendMessageW(m_hList, LVM_GETNEXTITEM, static_cast<WPARAM>(lAfter), MAKELPARAM(LVNI_SELECTED, 0)));
}

void ucHyperListNG::ItemSelected(int32_t lItem, bool bSelected) {
  if (!m_hList) return;
  FlushItemCount();
  LVITEMW item{};
  // An index of -1 means all rows to the list view. Selecting them all leaves the focus alone, as
  // only one row can hold it; deselecting leaves it alone too.
  if (bSelected && lItem >= 0) {
    item.state = item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;  // selecting also focuses
  } else {
    item.stateMask = LVIS_SELECTED;
    item.state = bSelected ? LVIS_SELECTED : 0;
  }
  SendMessageW(m_hList, LVM_SETITEMSTATE, static_cast<WPARAM>(lItem), reinterpret_cast<LPARAM>(&item));
}

bool ucHyperListNG::ItemFocused(int32_t lItem) {
  if (!m_hList) return false;
  FlushItemCount();
  return SendMessageW(m_hList, LVM_GETITEMSTATE, static_cast<WPARAM>(lItem), LVIS_FOCUSED) != 0;
}

void ucHyperListNG::ItemFocused(int32_t lItem, bool bFocused) {
  if (!m_hList) return;
  FlushItemCount();
  LVITEMW item{};
  // The mask limits the change to the focus bit, so the row's selection stays as it was.
  item.stateMask = LVIS_FOCUSED;
  item.state = bFocused ? LVIS_FOCUSED : 0;
  SendMessageW(m_hList, LVM_SETITEMSTATE, static_cast<WPARAM>(lItem), reinterpret_cast<LPARAM>(&item));
}

bool ucHyperListNG::ItemEnsureVisible(int32_t lItem) {
  if (!m_hList) return false;
  FlushItemCount();
  // FALSE means a partly visible row does not count, so the list scrolls until the whole row
  // shows.
  return SendMessageW(m_hList, LVM_ENSUREVISIBLE, static_cast<WPARAM>(lItem), FALSE) != 0;
}

void ucHyperListNG::ItemRedraw(int32_t iIndex) {
  if (!m_hList) return;
  FlushItemCount();
  SendMessageW(m_hList, LVM_REDRAWITEMS, static_cast<WPARAM>(iIndex), iIndex);
}

bool ucHyperListNG::ItemRemove(int32_t lItem) {
  const Outcome o = model_.ItemRemove(lItem);
  if (!o.ok()) {
    RaiseError(L"ItemRemove", o.err);
    return false;
  }
  return true;
}

void ucHyperListNG::SubItemImages(bool v) {
  subItemImages_ = v;
  ListRefresh(false);
}

int32_t ucHyperListNG::Find(const std::wstring& sText, int32_t lColumn, bool bMatchCase,
                            bool bExact, bool bDescending, bool bFindNext, bool bDisplay) {
  const int32_t p = model_.Find(sText, lColumn, bMatchCase, bExact, bDescending, bFindNext, rules_);
  // Without a window or bDisplay the position is still returned. Earlier selections are not
  // cleared here, so in a multi-select list the found rows add up.
  if (p >= 0 && bDisplay && m_hList) {
    ItemEnsureVisible(p);
    ItemFocused(p, true);
    ItemSelected(p, true);
  }
  return p;
}

bool ucHyperListNG::Sort_Control(int32_t lOrder, int32_t lColumn) {
  const Outcome o = model_.Sort(lOrder, lColumn, ItemTopIndex(), insensitiveSort_, rules_);
  if (!o.ok()) {
    RaiseError(L"Sort_Control", o.err);
    return false;
  }
  ListRefresh(true);
  return true;
}

int32_t ucHyperListNG::DetectColumnType(int32_t lColumn) const {
  // Without a window the top row is taken as 0.
  const int32_t top = m_hList ? static_cast<int32_t>(SendMessageW(m_hList, LVM_GETTOPINDEX, 0, 0)) : 0;
  return model_.DetectColumnType(lColumn, top, rules_);
}

void ucHyperListNG::MoveStructItems(int32_t lSource, int32_t lTarget) {
  model_.MoveStructItems(lSource, lTarget);
}

}  // namespace delmo::controls
