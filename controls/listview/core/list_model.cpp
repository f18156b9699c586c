/*
 * Keeps a list's rows as objects or records, or asks a host callback for them, with check states,
 * ghost states and keys in arrays alongside. Host calls pass a position, which DataRow turns into
 * the data row that indexes stores and states. Adding, removing or moving a row changes store and
 * states in the same way, then drops the sorted flag, because the sort map describes the old rows.
 * A new count goes through SetCount after the arrays are ready, so the listener sees a finished
 * model.
 */
#include "controls/listview/core/list_model.h"

#include <algorithm>
#include <exception>

namespace delmo::controls {
namespace {

// The position indexes the vector itself, so the array must already be normalized to lower bound
// 0.
template <class T>
void InsertAt(DimArray<T>& a, int32_t at, T value) {
  auto& v = a.Items();
  v.insert(v.begin() + at, std::move(value));
}

// Keeps elements 0..count-1 of an array at lower bound 0 (spare elements and odd bounds go).
template <class T>
void NormalizeArray(DimArray<T>& a, int32_t count) {
  if (a.Dimensioned() && a.Lower() == 0) {
    a.Resize(static_cast<size_t>(count));
    return;
  }
  // Copies by logical index, not by place: bounds 1..3 with count 3 give a default element 0, then
  // elements 1 and 2.
  std::vector<T> items(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i)
    if (const T* v = a.At(i)) items[static_cast<size_t>(i)] = *v;
  a.Adopt(0, std::move(items));
}

// Fills the gap with the last element: removing 1 from a, b, c, d leaves a, d, c. The size test
// avoids moving the last element onto itself. The index must be valid, since a larger one still
// drops the last element.
template <class T>
void MoveLastInto(std::vector<T>& v, size_t at) {
  if (at + 1 < v.size()) v[at] = std::move(v.back());
  if (!v.empty()) v.pop_back();
}

template <class T>
void MoveElement(std::vector<T>& v, size_t from, size_t to) {
  if (from >= v.size() || to >= v.size() || from == to) return;
  T kept = std::move(v[from]);
  // Shifts the elements between the two places by one: moving 3 to 1 turns a, b, c, d into a, d,
  // b, c, and 0 to 2 gives b, c, a, d. The first case works from the back because its target
  // overlaps the source to the right.
  if (to < from)
    std::move_backward(v.begin() + to, v.begin() + from, v.begin() + from + 1);
  else
    std::move(v.begin() + from + 1, v.begin() + to + 1, v.begin() + from);
  v[to] = std::move(kept);
}

}  // namespace

// ---------------------------------------------------------------- positions and reads

int32_t ListModel::DataRow(int32_t position) const {
  if (position < 0 || position >= count_) return -1;
  // Both flags are needed: with either off the display is in store order. With map 2, 0, 1
  // position 0 is row 2.
  if (!(itemsSorted_ && sorted_)) return position;
  if (static_cast<size_t>(position) >= sortMap_.size()) return -1;
  const int32_t row = sortMap_[static_cast<size_t>(position)];
  // An entry past the current rows becomes -1, so callers need just the one test for a negative
  // row.
  return row >= 0 && row < count_ ? row : -1;
}

// The vector may be shorter than count_ or hold null slots; both give null.
const clsListItem* ListModel::RowObject(int32_t row) const {
  if (row < 0 || row >= count_ || static_cast<size_t>(row) >= objects_.size()) return nullptr;
  return objects_[static_cast<size_t>(row)].get();
}

clsListItem* ListModel::RowObject(int32_t row) {
  return const_cast<clsListItem*>(static_cast<const ListModel*>(this)->RowObject(row));
}

// The pointer leads into the store, so use it before any call that changes rows.
const std::wstring* ListModel::TextRef(int32_t row, int32_t column) const {
  if (row < 0 || row >= count_ || column < 0) return nullptr;
  if (mode_ == ListMode::Objects) {
    const clsListItem* item = RowObject(row);
    if (!item) return nullptr;
    return column == 0 ? &item->Text : item->SubItemTextRef(column);
  }
  if (mode_ == ListMode::Records && records_) {
    if (column == 0) return records_->texts.At(row);
    const RecSub* sub = records_->subs.At(row);
    return sub ? sub->texts.At(column) : nullptr;
  }
  return nullptr;
}

std::optional<int32_t> ListModel::IconOf(int32_t row, int32_t column) const {
  if (row < 0 || row >= count_ || column < 0) return std::nullopt;
  if (mode_ == ListMode::Objects) {
    const clsListItem* item = RowObject(row);
    if (!item) return std::nullopt;
    if (column == 0) return item->Icon;
    // Past SubItemCount there is no icon, but a column within it that the icon array does not
    // reach gives 0.
    if (column > item->SubItemCount) return std::nullopt;
    return item->SubItemIcon(column);
  }
  if (mode_ == ListMode::Records && records_) {
    const int32_t* icon = nullptr;
    if (column == 0) {
      icon = records_->icons.At(row);
    } else if (const RecSub* sub = records_->subs.At(row)) {
      icon = sub->icons.At(column);
    }
    if (icon) return *icon;
  }
  return std::nullopt;
}

bool ListModel::IsItemChecked(int32_t row) const {
  return row >= 0 && static_cast<size_t>(row) < checked_.size() && checked_[row] >= 1;
}

bool ListModel::IsGhosted(int32_t row) const {
  return row >= 0 && static_cast<size_t>(row) < ghosted_.size() && ghosted_[row] != 0;
}

bool ListModel::Checked(int32_t position) const {
  const int32_t row = DataRow(position);
  return row >= 0 && static_cast<size_t>(row) < checked_.size() && checked_[row] == 1;
}

std::wstring ListModel::ItemKey(int32_t position) const {
  const int32_t row = DataRow(position);
  return row >= 0 && static_cast<size_t>(row) < keys_.size() ? keys_[static_cast<size_t>(row)] : std::wstring();
}

std::wstring ListModel::DataCellText(int32_t row, int32_t column) const {
  if (row < 0) return {};
  // The host is asked for the data row, which CellText has already mapped from the position; a
  // negative row does not get this far.
  if (mode_ == ListMode::Indirect) {
    if (!indirect_) return {};
    std::wstring text;
    int32_t image = 0;
    indirect_(row, column, kAskText, text, image);
    return text;
  }
  if (mode_ == ListMode::Objects && column > 0) {
    const clsListItem* item = RowObject(row);
    return item ? item->SubItemText(column) : std::wstring();
  }
  const std::wstring* text = TextRef(row, column);
  return text ? *text : std::wstring();
}

std::wstring ListModel::CellText(int32_t position, int32_t column) const {
  return DataCellText(DataRow(position), column);
}

int32_t ListModel::CellIcon(int32_t position, int32_t column) const {
  const int32_t row = DataRow(position);
  if (row < 0) return -1;
  if (mode_ == ListMode::Indirect) {
    if (!indirect_) return -1;
    std::wstring text;
    int32_t image = -1;
    indirect_(row, column, kAskImage, text, image);
    return image;
  }
  return IconOf(row, column).value_or(-1);
}

// ---------------------------------------------------------------- writes

Outcome ListModel::SetItemText(int32_t position, const std::wstring& text) {
  const int32_t row = DataRow(position);
  if (row < 0) return Outcome::Fail(kErrSubscript);
  if (mode_ == ListMode::Objects) {
    clsListItem* item = RowObject(row);
    if (!item) return Outcome::Fail(kErrSubscript);
    item->Text = text;
  } else if (mode_ == ListMode::Records) {
    std::wstring* slot = records_ ? records_->texts.At(row) : nullptr;
    if (!slot) return Outcome::Fail(kErrSubscript);
    *slot = text;
  }
  // ListMode 1 gets here with nothing stored. The sorted flag is left alone, so a row with a
  // changed text keeps its place in the display.
  return Outcome::Ok();
}

Outcome ListModel::SetSubItemText(int32_t position, int32_t column, const std::wstring& text) {
  const int32_t row = DataRow(position);
  if (row < 0 || column < 1) return Outcome::Fail(kErrSubscript);
  if (mode_ == ListMode::Objects) {
    clsListItem* item = RowObject(row);
    if (!item) return Outcome::Fail(kErrSubscript);
    // A row object raises its SubItemCount for a new column, while a record keeps its bounds and
    // fails past them.
    item->SubItemText(column, text);
  } else if (mode_ == ListMode::Records) {
    RecSub* sub = records_ ? records_->subs.At(row) : nullptr;
    std::wstring* slot = sub ? sub->texts.At(column) : nullptr;
    if (!slot) return Outcome::Fail(kErrSubscript);
    *slot = text;
  }
  return Outcome::Ok();
}

Outcome ListModel::SetItemIcon(int32_t position, int32_t icon) {
  const int32_t row = DataRow(position);
  if (row < 0) return Outcome::Fail(kErrSubscript);
  if (mode_ == ListMode::Objects) {
    clsListItem* item = RowObject(row);
    if (!item) return Outcome::Fail(kErrSubscript);
    item->Icon = icon;
  } else if (mode_ == ListMode::Records) {
    int32_t* slot = records_ ? records_->icons.At(row) : nullptr;
    if (!slot) return Outcome::Fail(kErrSubscript);
    *slot = icon;
  }
  return Outcome::Ok();
}

Outcome ListModel::SetSubItemIcon(int32_t position, int32_t column, int32_t icon) {
  const int32_t row = DataRow(position);
  if (row < 0 || column < 1) return Outcome::Fail(kErrSubscript);
  if (mode_ == ListMode::Objects) {
    clsListItem* item = RowObject(row);
    if (!item) return Outcome::Fail(kErrSubscript);
    item->SubItemIcon(column, icon);
  } else if (mode_ == ListMode::Records) {
    RecSub* sub = records_ ? records_->subs.At(row) : nullptr;
    if (!sub) return Outcome::Fail(kErrSubscript);
    // New rows leave the sub-icon array undimensioned; the first icon sizes it.
    if (!sub->icons.Dimensioned())
      sub->icons.Dim(1, static_cast<size_t>(std::max(ColumnCount() - 1, 0)));
    // With 4 columns the first icon makes 1..3; columns inserted later do not widen the array, and
    // an icon for them fails.
    int32_t* slot = sub->icons.At(column);
    if (!slot) return Outcome::Fail(kErrSubscript);
    *slot = icon;
  }
  return Outcome::Ok();
}

Outcome ListModel::SetItemGhosted(int32_t position, bool ghosted) {
  const int32_t row = DataRow(position);
  if (row < 0) return Outcome::Fail(kErrSubscript);
  // No bounds test is needed: DataRow stays below count_ and SetCount keeps the state arrays that
  // long.
  ghosted_[static_cast<size_t>(row)] = ghosted ? 1 : 0;
  return Outcome::Ok();
}

void ListModel::SetChecked(int32_t position, bool checked) {
  const int32_t row = DataRow(position);
  if (row >= 0) checked_[static_cast<size_t>(row)] = checked ? 1 : 0;
}

bool ListModel::ToggleItemCheck(int32_t row) {
  if (row < 0 || static_cast<size_t>(row) >= checked_.size()) return false;
  int32_t& state = checked_[static_cast<size_t>(row)];
  state = state >= 1 ? 0 : 1;
  return state == 1;
}

void ListModel::CheckAll(bool checked) { std::fill(checked_.begin(), checked_.end(), checked ? 1 : 0); }

// ---------------------------------------------------------------- rows

void ListModel::SetCount(int32_t count) {
  // Keeps the three state arrays exactly count_ long: a shrink cuts their tail and a growth adds
  // unchecked rows with empty keys. The listener runs last, when the model can be read again, and
  // is called even if the count is the same.
  count_ = count;
  checked_.resize(static_cast<size_t>(count), 0);
  ghosted_.resize(static_cast<size_t>(count), 0);
  keys_.resize(static_cast<size_t>(count));
  if (countChanged_) countChanged_(count_);
}

void ListModel::InsertStates(int32_t at) {
  checked_.insert(checked_.begin() + at, 0);
  ghosted_.insert(ghosted_.begin() + at, 0);
  keys_.insert(keys_.begin() + at, std::wstring());
}

void ListModel::EraseStatesShift(int32_t at) {
  checked_.erase(checked_.begin() + at);
  ghosted_.erase(ghosted_.begin() + at);
  keys_.erase(keys_.begin() + at);
}

// Mirrors the removal used for records; shifting the states instead would give rows each other's
// checks and keys.
void ListModel::MoveLastStatesInto(int32_t at) {
  MoveLastInto(checked_, static_cast<size_t>(at));
  MoveLastInto(ghosted_, static_cast<size_t>(at));
  MoveLastInto(keys_, static_cast<size_t>(at));
}

// 4 columns give texts 1..3; with one column or none they stay undimensioned, and SubItemsAdd then
// stores nothing.
RecSub ListModel::NewRecSub() const {
  RecSub sub;
  if (ColumnCount() > 1) sub.texts.Dim(1, static_cast<size_t>(ColumnCount() - 1));
  return sub;
}

// Afterwards vector index and data row are the same number in all three arrays, which the inserts,
// removals and moves on Items() rely on.
void ListModel::NormalizeRecords() {
  if (!records_) records_.emplace();
  NormalizeArray(records_->texts, count_);
  NormalizeArray(records_->icons, count_);
  NormalizeArray(records_->subs, count_);
}

void ListModel::NormalizeObjects() {
  // Spare slots from InitList are cut off and missing rows become null, so an insert at count_ is
  // within the vector.
  if (objects_.size() > static_cast<size_t>(count_)) objects_.resize(static_cast<size_t>(count_));
  while (objects_.size() < static_cast<size_t>(count_)) objects_.push_back(nullptr);
}

Outcome ListModel::InitList(int32_t count, int32_t subItemCount) {
  if (count < 0) return Outcome::Fail(kErrSubscript);
  // Widened before adding 1, so the largest count does not overflow; count 10 makes slots 0..10.
  const size_t slots = static_cast<size_t>(count) + 1;
  // Built aside and swapped in, so a count too large for memory leaves the store as it was.
  try {
    if (mode_ == ListMode::Objects) {
      ItemStore made;
      made.reserve(slots);
      for (size_t i = 0; i < slots; ++i) {
        auto item = std::make_unique<clsListItem>();
        if (subItemCount != -1) {
          item->SubItemCount = subItemCount;
          item->Init();
        }
        made.push_back(std::move(item));
      }
      objects_ = std::move(made);
    } else if (mode_ == ListMode::Records) {
      RecordStore made;
      made.texts.Dim(0, slots);
      made.icons.Dim(0, slots);
      made.subs.Dim(0, slots);
      if (subItemCount != -1)
        for (RecSub& sub : made.subs.Items())
          sub.texts.Dim(1, static_cast<size_t>(std::max(subItemCount, 0)));
      records_ = std::move(made);
    }
  } catch (const std::exception&) {  // bad_alloc, length_error
    return Outcome::Fail(kErrOutOfMemory);
  }
  return Outcome::Ok();
}

int32_t ListModel::ItemAdd(int32_t index, const std::wstring& key, const std::wstring& text,
                           int32_t icon, int32_t smallIcon) {
  // With 3 rows, index 1 inserts before data row 1 and 7 appends at 3. The index is not mapped
  // through the sort map.
  const int32_t at = (index >= 0 && index < count_) ? index : count_;
  if (mode_ == ListMode::Objects) {
    // The slot InitList made for the next row is reused when appending.
    std::unique_ptr<clsListItem> item;
    // Taken out before NormalizeObjects, which cuts the vector to count_ and would destroy it.
    if (at == count_ && objects_.size() > static_cast<size_t>(at) && objects_[at])
      item = std::move(objects_[at]);
    NormalizeObjects();
    if (!item) {
      item = std::make_unique<clsListItem>();
      if (ColumnCount() > 1) {
        item->SubItemCount = ColumnCount() - 1;
        item->Init();
      }
    }
    // Index records the place at insertion; later inserts, removals and moves do not renumber it.
    item->Add(at, key, text, icon, smallIcon);
    objects_.insert(objects_.begin() + at, std::move(item));
  } else if (mode_ == ListMode::Records) {
    NormalizeRecords();
    InsertAt(records_->texts, at, text);
    InsertAt(records_->icons, at, icon);
    InsertAt(records_->subs, at, NewRecSub());
  }
  InsertStates(at);
  keys_[static_cast<size_t>(at)] = key;
  // The map lacks the new row, so the display returns to store order, where the returned number is
  // both position and data row.
  sorted_ = false;
  SetCount(count_ + 1);
  return at;
}

Outcome ListModel::SubItemsAdd(int32_t position, int32_t column, const std::wstring& text) {
  // Tested before the position, so a missing column is refused even for a bad row.
  if (column >= ColumnCount()) return Outcome::Refused();
  const int32_t row = DataRow(position);
  if (mode_ == ListMode::Indirect) return Outcome::Ok();
  if (row < 0 || column < 1) return Outcome::Fail(kErrSubscript);
  if (mode_ == ListMode::Objects) {
    clsListItem* item = RowObject(row);
    if (!item) return Outcome::Fail(kErrSubscript);
    item->SubItem(column, text);
    return Outcome::Ok();
  }
  RecSub* sub = records_ ? records_->subs.At(row) : nullptr;
  if (!sub || !sub->texts.Dimensioned()) return Outcome::Ok();  // no sub-item texts: nothing
  std::wstring* slot = sub->texts.At(column);
  if (!slot) return Outcome::Fail(kErrSubscript);
  *slot = text;
  return Outcome::Ok();
}

Outcome ListModel::SubIconIndex(int32_t position, int32_t column, int32_t icon) {
  if (column >= ColumnCount()) return Outcome::Refused();
  if (mode_ == ListMode::Indirect) return Outcome::Ok();
  const int32_t row = DataRow(position);
  if (mode_ == ListMode::Objects) {
    clsListItem* item = RowObject(row);
    if (!item) return Outcome::Refused();
    item->SubIcon(column, icon);
    return Outcome::Ok();
  }
  return SetSubItemIcon(position, column, icon);
}

Outcome ListModel::ItemRemove(int32_t position) {
  const int32_t row = DataRow(position);
  if (row < 0) return Outcome::Fail(kErrSubscript);
  if (mode_ == ListMode::Indirect) return Outcome::Ok();
  if (mode_ == ListMode::Objects) {
    NormalizeObjects();
    objects_.erase(objects_.begin() + row);
    EraseStatesShift(row);
  } else {
    // Order is not kept here: removing row 1 of A, B, C, D leaves A, D, C, where ListMode 0 gives
    // A, C, D.
    NormalizeRecords();
    MoveLastInto(records_->texts.Items(), static_cast<size_t>(row));
    MoveLastInto(records_->icons.Items(), static_cast<size_t>(row));
    MoveLastInto(records_->subs.Items(), static_cast<size_t>(row));
    MoveLastStatesInto(row);
  }
  sorted_ = false;
  SetCount(count_ - 1);
  return Outcome::Ok();
}

void ListModel::ClearList() {
  objects_.clear();
  // Emptied, not reset, so Records() still returns a store.
  if (records_) *records_ = RecordStore{};
  checked_.clear();
  ghosted_.clear();
  keys_.clear();
  sortMap_.clear();
  sorted_ = false;
  SetCount(0);
}

void ListModel::EraseItemStore() {
  objects_.clear();
  records_.reset();
  // count_ is unchanged and the listener is not called. The states are refilled to count_ entries,
  // not cleared, since writes index them by any row below it.
  checked_.assign(static_cast<size_t>(count_), 0);
  ghosted_.assign(static_cast<size_t>(count_), 0);
  keys_.assign(static_cast<size_t>(count_), std::wstring());
}

Outcome ListModel::MoveStructItems(int32_t source, int32_t target) {
  if (source < 0 || source >= count_ || target < 0 || target >= count_)
    return Outcome::Fail(kErrSubscript);
  if (mode_ == ListMode::Indirect) return Outcome::Refused();
  const size_t from = static_cast<size_t>(source), to = static_cast<size_t>(target);
  if (mode_ == ListMode::Objects) {
    // Normalizing first gives the store count_ elements; otherwise MoveElement would silently skip
    // a short array and rows would lose step with their states.
    NormalizeObjects();
    MoveElement(objects_, from, to);
  } else {
    NormalizeRecords();
    MoveElement(records_->texts.Items(), from, to);
    MoveElement(records_->icons.Items(), from, to);
    MoveElement(records_->subs.Items(), from, to);
  }
  MoveElement(checked_, from, to);
  MoveElement(ghosted_, from, to);
  MoveElement(keys_, from, to);
  sorted_ = false;
  return Outcome::Ok();
}

void ListModel::AdoptRecords(RecordStore records, int32_t count) {
  // Must come first: it would empty the records if they were already in place, and it drops the
  // old states. The listener therefore hears 0 and then the new count.
  ClearList();
  mode_ = ListMode::Records;
  int32_t rows = 0;
  // Bounds 0..9 hold 10 rows, -2..4 hold 5, and a lower bound above 0 gives none.
  if (records.texts.Dimensioned() && records.texts.Lower() <= 0)
    rows = static_cast<int32_t>(std::min<int64_t>(records.texts.Upper() + 1, INT32_MAX));  // from index 0
  records_ = std::move(records);
  SetCount(std::max(0, std::min(count, rows)));
}

void ListModel::AdoptItems(std::vector<std::unique_ptr<clsListItem>> items) {
  ClearList();
  mode_ = ListMode::Objects;
  objects_ = std::move(items);
  // Null entries count as rows; their texts read empty.
  SetCount(static_cast<int32_t>(objects_.size()));
}

// ---------------------------------------------------------------- columns

int32_t ListModel::InsertColumn(int32_t index, Column column) {
  const int32_t at = (index < 0 || index > ColumnCount()) ? ColumnCount() : index;
  columns_.insert(columns_.begin() + at, std::move(column));
  return at;
}

bool ListModel::RemoveColumn(int32_t index) {
  if (index < 0 || index >= ColumnCount()) return false;
  // The stores keep their sub-items under the old column numbers.
  columns_.erase(columns_.begin() + index);
  return true;
}

// Inserting or removing a column may move the elements, so do not keep the pointer across such a
// call.
Column* ListModel::ColumnAt(int32_t index) {
  if (index < 0 || index >= ColumnCount()) return nullptr;
  return &columns_[static_cast<size_t>(index)];
}

int32_t ListModel::ColumnTag(int32_t index) const {
  if (index < 0 || index >= ColumnCount()) return -1;
  const int32_t tag = columns_[static_cast<size_t>(index)].tag;
  return tag >= 0 && tag <= 3 ? tag : -1;
}

}  // namespace delmo::controls
