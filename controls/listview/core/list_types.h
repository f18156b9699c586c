// Plain data of the list control: arrays with an explicit lower bound (the HL20 file keeps
// bounds and spare elements), the record store of ListMode 2 and the column records.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace delmo::controls {

// Which store holds the rows.
enum class ListMode : int32_t { Objects = 0, Indirect = 1, Records = 2 };

// Error number a member reports for a row or column outside the store.
inline constexpr int32_t kErrSubscript = 9;
// Error number of a store that cannot be made for lack of memory (the system's
// ERROR_NOT_ENOUGH_MEMORY).
inline constexpr int32_t kErrOutOfMemory = 8;

// A dynamic array as the old runtime had it: undimensioned, or a lower bound plus elements.
template <class T>
class DimArray {
 public:
  bool Dimensioned() const { return dimensioned_; }
  int32_t Lower() const { return lower_; }
  // Upper bound; Lower() - 1 for an array without elements, -1 when undimensioned.
  int64_t Upper() const {
    return dimensioned_ ? lower_ + static_cast<int64_t>(items_.size()) - 1 : -1;
  }
  size_t Size() const { return items_.size(); }

  // Fresh array lower..lower+count-1 of default elements.
  void Dim(int32_t lower, size_t count) {
    dimensioned_ = true;
    lower_ = lower;
    items_.assign(count, T{});
  }
  // Keeps the lower bound and the elements that fit (ReDim Preserve).
  void Resize(size_t count) {
    if (!dimensioned_) {
      dimensioned_ = true;
      lower_ = 0;
    }
    items_.resize(count);
  }
  void Erase() {
    dimensioned_ = false;
    lower_ = 0;
    items_.clear();
  }
  void Adopt(int32_t lower, std::vector<T> items) {
    dimensioned_ = true;
    lower_ = lower;
    items_ = std::move(items);
  }

  // nullptr outside the bounds: the caller reports error 9 or reads a default.
  T* At(int64_t i) { return Contains(i) ? &items_[static_cast<size_t>(i - lower_)] : nullptr; }
  const T* At(int64_t i) const {
    return Contains(i) ? &items_[static_cast<size_t>(i - lower_)] : nullptr;
  }
  bool Contains(int64_t i) const {
    return dimensioned_ && i >= lower_ && i - lower_ < static_cast<int64_t>(items_.size());
  }

  std::vector<T>& Items() { return items_; }
  const std::vector<T>& Items() const { return items_; }

  bool operator==(const DimArray&) const = default;

 private:
  bool dimensioned_ = false;
  int32_t lower_ = 0;
  std::vector<T> items_;
};

// Sub items of one row; both arrays are indexed by column number from 1.
template <class S>
struct RecSubT {
  DimArray<int32_t> icons;
  DimArray<S> texts;
  bool operator==(const RecSubT&) const = default;
};

// The ListMode 2 store: parallel arrays, one element per data row.
template <class S>
struct RecordStoreT {
  DimArray<S> texts;
  DimArray<int32_t> icons;
  DimArray<RecSubT<S>> subs;
  bool operator==(const RecordStoreT&) const = default;
};

using RecSub = RecSubT<std::wstring>;
using RecordStore = RecordStoreT<std::wstring>;  // the control's store
using Hl20Record = RecordStoreT<std::string>;     // the same in ANSI bytes, as the HL20 file holds it

// Converts every text of a record store, keeping bounds and spare elements.
template <class To, class From, class Fn>
DimArray<To> ConvertTexts(const DimArray<From>& from, Fn&& convert) {
  DimArray<To> to;
  if (!from.Dimensioned()) return to;
  std::vector<To> items;
  items.reserve(from.Size());
  for (const From& s : from.Items()) items.push_back(convert(s));
  to.Adopt(from.Lower(), std::move(items));
  return to;
}

template <class To, class From, class Fn>
RecordStoreT<To> ConvertRecords(const RecordStoreT<From>& from, Fn&& convert) {
  RecordStoreT<To> to;
  to.texts = ConvertTexts<To>(from.texts, convert);
  to.icons = from.icons;
  if (from.subs.Dimensioned()) {
    std::vector<RecSubT<To>> subs;
    subs.reserve(from.subs.Size());
    for (const RecSubT<From>& s : from.subs.Items())
      subs.push_back(RecSubT<To>{s.icons, ConvertTexts<To>(s.texts, convert)});
    to.subs.Adopt(from.subs.Lower(), std::move(subs));
  }
  return to;
}

// A report-view column as the model keeps it; the tag moves with its column.
struct Column {
  std::wstring text;
  int32_t width = 0;
  int32_t align = 0;  // 0 left, 1 right, 2 centre
  int32_t icon = -1;
  int32_t tag = 0;    // sort type: 0 text, 1 date, 2 number, 3 detected
};

}  // namespace delmo::controls
