// Sorting (a row map over the store, stable both ways), column-type detection and
// duplicate removal.
#include <algorithm>
#include <cmath>
#include <numeric>
#include <unordered_set>

#include "controls/listview/core/list_model.h"

namespace delmo::controls {
namespace {

// Tag 3 (detected) has no entry here; Sort resolves it to one of these before its range check.
enum SortType { kText = 0, kDate = 1, kNumber = 2 };

// A NaN key would break the strict ordering stable_sort needs. A cell that doesn't parse ranks as
// 0: ascending, "-5", "abc", "3" keep that order.
double KeyOrZero(std::optional<double> v) { return v && !std::isnan(*v) ? *v : 0.0; }

}  // namespace

// One cell decides for the whole column; rows that don't fit the result are sorted with key 0.
int32_t ListModel::DetectColumnType(int32_t column, int32_t topPosition,
                                    const TextRules& rules) const {
  const std::wstring text = CellText(topPosition, column);
  if (text.empty()) return kText;
  // A plain number is a number even where the locale's date parser would take it.
  if (rules.Number(text)) return kNumber;
  if (rules.Date(text)) return kDate;
  return kText;
}

Outcome ListModel::Sort(int32_t order, int32_t column, int32_t topPosition, bool insensitive,
                        const TextRules& rules) {
  int32_t type = ColumnTag(column);
  if (type == 3) type = DetectColumnType(column, topPosition, rules);
  // Every refusal comes before the first write to a member, so a failed call leaves the previous
  // row map in force.
  if (type < kText || type > kNumber || mode_ == ListMode::Indirect || count_ < 3)
    return Outcome::Fail(0);
  if (order == 0) order = 1;

  std::vector<int32_t> map(static_cast<size_t>(count_));
  std::iota(map.begin(), map.end(), 0);
  // Ties keep store order in both directions: descending reverses the comparison.
  if (type == kText) {
    std::vector<std::wstring> keys(static_cast<size_t>(count_));
    // Keys are read once and indexed by data row, as the map's entries are, so comparing never
    // reads the store.
    for (int32_t r = 0; r < count_; ++r) keys[r] = DataCellText(r, column);
    // Shifts 1 and 2 to the folded cases 3 and 4.
    if (insensitive) order += 2;
    auto ordinal = [&](int32_t a, int32_t b) { return keys[a] < keys[b]; };
    auto folded = [&](int32_t a, int32_t b) {
      return rules.CompareInsensitive(keys[a], keys[b]) < 0;
    };
    switch (order) {
      case 1: std::stable_sort(map.begin(), map.end(), ordinal); break;
      // Swapping the arguments keeps the order strict; negating the result would make equal keys
      // precede each other.
      case 2: std::stable_sort(map.begin(), map.end(), [&](int32_t a, int32_t b) { return ordinal(b, a); }); break;
      case 3: std::stable_sort(map.begin(), map.end(), folded); break;
      case 4: std::stable_sort(map.begin(), map.end(), [&](int32_t a, int32_t b) { return folded(b, a); }); break;
      default: break;  // any other order sorts nothing
    }
  } else {
    std::vector<double> keys(static_cast<size_t>(count_));
    for (int32_t r = 0; r < count_; ++r) {
      const std::wstring text = DataCellText(r, column);
      keys[r] = KeyOrZero(type == kDate ? rules.Date(text) : rules.Number(text));
    }
    if (order == 1)
      std::stable_sort(map.begin(), map.end(), [&](int32_t a, int32_t b) { return keys[a] < keys[b]; });
    else if (order == 2)
      std::stable_sort(map.begin(), map.end(), [&](int32_t a, int32_t b) { return keys[b] < keys[a]; });
  }
  // Entry i is the data row that ranks i-th: keys 5, 2, 9 ascending give {1, 0, 2}. An order no
  // branch took installs the identity map, which is store order.
  sortMap_ = std::move(map);
  sorted_ = true;
  return Outcome::Ok();
}

// Rows are equal when their folded column 0 texts match; the first in store order stays. Returns
// the number of rows left.
int32_t ListModel::RemoveDuplicates(const TextRules& rules) {
  // The map holds data row numbers, which go stale once rows move. Indirect mode loses its sorting
  // here too.
  sorted_ = false;
  if (mode_ == ListMode::Indirect) return count_;
  std::vector<bool> duplicate(static_cast<size_t>(count_));
  std::unordered_set<std::wstring> seen;
  for (int32_t r = 0; r < count_; ++r)
    duplicate[r] = !seen.insert(rules.Fold(DataCellText(r, 0))).second;

  int32_t kept = count_;
  if (mode_ == ListMode::Objects) {
    NormalizeObjects();
    // Kept rows slide forward in their old order; out never passes r, so no unread row is
    // overwritten.
    size_t out = 0;
    for (size_t r = 0; r < duplicate.size(); ++r) {
      if (duplicate[r]) continue;
      objects_[out] = std::move(objects_[r]);
      checked_[out] = checked_[r];
      ghosted_[out] = ghosted_[r];
      keys_[out] = keys_[r];
      ++out;
    }
    objects_.resize(out);
    kept = static_cast<int32_t>(out);
  } else {
    // Later duplicates first: the last row that moves into a gap is always a kept one.
    NormalizeRecords();
    // This order is not kept: A, a, B, b, C first becomes A, a, B, C and then A, C, B.
    for (int32_t r = count_ - 1; r >= 0; --r) {
      if (!duplicate[r]) continue;
      auto moveLast = [r](auto& v) {
        // When r is itself the last element there is nothing to move, only to drop.
        if (static_cast<size_t>(r) + 1 < v.size()) v[r] = std::move(v.back());
        v.pop_back();
      };
      moveLast(records_->texts.Items());
      moveLast(records_->icons.Items());
      moveLast(records_->subs.Items());
      moveLast(checked_);
      moveLast(ghosted_);
      moveLast(keys_);
      --kept;
    }
  }
  // count_ keeps the old size until here because the loops above still use it as their bound.
  if (kept != count_) SetCount(kept);
  return kept;
}

}  // namespace delmo::controls
