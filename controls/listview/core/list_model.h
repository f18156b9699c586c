// The headless model of ucHyperListNG: the row count (the truth the owner-data list mirrors),
// the three stores, check and ghost states per data row, the sort row map and the columns.
//
// Positions and rows: a position is what a host passes (the display row). While ItemsSorted
// and the sorted flag are both set it is mapped through the sort map to the data row;
// otherwise both are the same number. The check and ghost states, the stores, TextRef/IconOf,
// IsItemChecked/ToggleItemCheck and MoveStructItems take data rows. Every read is
// bounds-checked: outside the rows texts read "" and icons -1.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "controls/listview/core/list_item.h"
#include "controls/listview/core/list_types.h"
#include "controls/listview/core/text_rules.h"

namespace delmo::controls {

// What a member reports: Ok; Refused (false, no event); Failed (the control raises
// eHErrCond with err, 9 for a row or column outside the store, 0 for a refusal).
struct Outcome {
  enum class Status { Ok, Refused, Failed };
  Status status = Status::Ok;
  int32_t err = 0;
  static Outcome Ok() { return {}; }
  static Outcome Refused() { return {Status::Refused, 0}; }
  static Outcome Fail(int32_t e) { return {Status::Failed, e}; }
  bool ok() const { return status == Status::Ok; }
};

// Sort order of Sort_Control: 1 ascending, 2 descending (0 counts as 1).
inline constexpr int32_t kFindRowLimit = 200000;
inline constexpr int32_t kNotFound = -1;

class ListModel {
 public:
  // ListMode 1: the host fills text and image of a data row (eHIndirect).
  using IndirectFn = std::function<void(int32_t row, int32_t subItem, uint32_t mask,
                                        std::wstring& text, int32_t& image)>;
  static constexpr uint32_t kAskText = 0x1;   // LVIF_TEXT
  static constexpr uint32_t kAskImage = 0x2;  // LVIF_IMAGE

  using ItemStore = std::vector<std::unique_ptr<clsListItem>>;

  ListModel() = default;
  ListModel(const ListModel&) = delete;
  ListModel& operator=(const ListModel&) = delete;

  // Called after every change of the row count; the control mirrors it into the window.
  void SetCountListener(std::function<void(int32_t)> fn) { countChanged_ = std::move(fn); }
  void SetIndirect(IndirectFn fn) { indirect_ = std::move(fn); }

  // ---- mode, count, positions
  ListMode Mode() const { return mode_; }
  void SetMode(ListMode mode) { mode_ = mode; }  // converts and clears no store
  int32_t Count() const { return count_; }
  bool ItemsSorted() const { return itemsSorted_; }
  void SetItemsSorted(bool on) { itemsSorted_ = on; }
  bool Sorted() const { return sorted_; }  // the display follows the sort map
  void ClearSorted() { sorted_ = false; }
  const std::vector<int32_t>& SortMap() const { return sortMap_; }
  // The data row shown at a position; -1 outside the rows.
  int32_t DataRow(int32_t position) const;

  // ---- reads by data row for the display (nullptr / nullopt: the store cannot answer).
  // Modes 0 and 2 only; ListMode 1 rows come from the host.
  const std::wstring* TextRef(int32_t row, int32_t column) const;
  std::optional<int32_t> IconOf(int32_t row, int32_t column) const;
  bool IsItemChecked(int32_t row) const;
  bool IsGhosted(int32_t row) const;
  const clsListItem* RowObject(int32_t row) const;
  clsListItem* RowObject(int32_t row);

  // ---- host reads by position: whole texts; ListMode 1 asks the indirect source
  std::wstring ItemText(int32_t position) const { return CellText(position, 0); }
  std::wstring SubItemText(int32_t position, int32_t column) const {
    return CellText(position, column);
  }
  std::wstring CellText(int32_t position, int32_t column) const;
  int32_t ItemIcon(int32_t position) const { return CellIcon(position, 0); }
  int32_t SubItemIcon(int32_t position, int32_t column) const { return CellIcon(position, column); }
  int32_t CellIcon(int32_t position, int32_t column) const;
  bool ItemGhosted(int32_t position) const { return IsGhosted(DataRow(position)); }
  bool Checked(int32_t position) const;  // exactly 1
  // The key the host gave the row at ItemAdd; it stays with the row in every mode.
  std::wstring ItemKey(int32_t position) const;

  // ---- host writes by position; Failed(9) outside the rows or the row's arrays
  Outcome SetItemText(int32_t position, const std::wstring& text);
  Outcome SetSubItemText(int32_t position, int32_t column, const std::wstring& text);
  Outcome SetItemIcon(int32_t position, int32_t icon);
  Outcome SetSubItemIcon(int32_t position, int32_t column, int32_t icon);
  Outcome SetItemGhosted(int32_t position, bool ghosted);
  void SetChecked(int32_t position, bool checked);  // a bad position is ignored
  // Data row; flips the state and returns the new one (false for a bad row).
  bool ToggleItemCheck(int32_t row);
  void CheckAll(bool checked);

  // ---- rows
  // Dimensions the store of the mode for rows 0..count (spare elements, no count change).
  // Failed(9) for a negative count, Failed(kErrOutOfMemory) with the store unchanged.
  Outcome InitList(int32_t count, int32_t subItemCount = -1);
  // count appends, 0 <= index < count inserts, anything else appends; returns the position.
  int32_t ItemAdd(int32_t index, const std::wstring& key, const std::wstring& text, int32_t icon,
                  int32_t smallIcon);
  // Refused when column >= ColumnCount; Failed(9) outside the rows or the row's sub texts.
  Outcome SubItemsAdd(int32_t position, int32_t column, const std::wstring& text);
  Outcome SubIconIndex(int32_t position, int32_t column, int32_t icon);
  // Mode 0 shifts the later rows down, mode 2 moves the last row into the gap; states follow.
  Outcome ItemRemove(int32_t position);
  // Count 0, stores emptied (the record store stays), states and sort map dropped.
  void ClearList();
  // Data rows; moves the row with its states and shows store order again.
  Outcome MoveStructItems(int32_t source, int32_t target);
  // Removes later rows whose text equals an earlier one ignoring case; returns the new count.
  int32_t RemoveDuplicates(const TextRules& rules);
  // Releases every row (teardown).
  void EraseItemStore();

  // ---- sorting (fills the row map; never reorders a store)
  // Column types: 0 text, 1 date, 2 number.
  int32_t DetectColumnType(int32_t column, int32_t topPosition, const TextRules& rules) const;
  // Failed(0) for fewer than three rows, ListMode 1 or an unknown column type.
  Outcome Sort(int32_t order, int32_t column, int32_t topPosition, bool insensitive,
               const TextRules& rules);

  // ---- Find: positions, -1 for nothing found or nothing searched
  int32_t Find(const std::wstring& text, int32_t column, bool matchCase, bool exact,
               bool descending, bool findNext, const TextRules& rules);
  int32_t FindPosition() const { return findPos_; }

  // ---- columns (the window mirrors them)
  int32_t ColumnCount() const { return static_cast<int32_t>(columns_.size()); }
  const std::vector<Column>& Columns() const { return columns_; }
  // Inserts at index (clamped to the end); returns the index used.
  int32_t InsertColumn(int32_t index, Column column);
  bool RemoveColumn(int32_t index);
  Column* ColumnAt(int32_t index);
  // The column's sort tag; -1 when missing or outside 0..3.
  int32_t ColumnTag(int32_t index) const;

  // ---- stores as a whole
  const RecordStore* Records() const { return records_ ? &*records_ : nullptr; }
  // ListMode 0 row objects, spare slots of InitList included; null entries are empty slots.
  const ItemStore& Items() const { return objects_; }
  // Takes a loaded record store: ListMode 2, count clamped to the rows its texts hold from
  // index 0, all rows unchecked, bounds and spare elements kept.
  void AdoptRecords(RecordStore records, int32_t count);
  // Takes a host's row objects (ListMode 0); count = their number.
  void AdoptItems(std::vector<std::unique_ptr<clsListItem>> items);

 private:
  void SetCount(int32_t count);
  void NormalizeRecords();
  void NormalizeObjects();
  RecSub NewRecSub() const;
  void InsertStates(int32_t at);
  void EraseStatesShift(int32_t at);
  void MoveLastStatesInto(int32_t at);
  std::wstring DataCellText(int32_t row, int32_t column) const;

  ListMode mode_ = ListMode::Objects;
  ItemStore objects_;  // mode 0; null = empty slot
  std::optional<RecordStore> records_;                 // mode 2
  int32_t count_ = 0;
  std::vector<int32_t> checked_;  // per data row, 0 or 1
  std::vector<uint8_t> ghosted_;  // per data row
  std::vector<std::wstring> keys_;  // per data row
  std::vector<int32_t> sortMap_;
  bool sorted_ = false;
  bool itemsSorted_ = false;
  std::vector<Column> columns_;
  int32_t findPos_ = 0;
  IndirectFn indirect_;
  std::function<void(int32_t)> countChanged_;
};

}  // namespace delmo::controls
