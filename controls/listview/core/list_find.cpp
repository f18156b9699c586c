// Find: one linear walk over list positions, no wrap.
#include <algorithm>

#include "controls/listview/core/list_model.h"

namespace delmo::controls {
namespace {

// Exact mode ignores matchCase and lets an empty text match an empty cell. Otherwise the empty
// cell is ruled out first, so an empty text finds just the cells that have text.
bool Matches(const std::wstring& cell, const std::wstring& text, bool matchCase, bool exact,
             const TextRules& rules) {
  if (exact) return cell == text;  // binary in every case
  if (cell.empty()) return false;
  if (text.empty()) return true;
  return matchCase ? cell.find(text) != std::wstring::npos : rules.ContainsInsensitive(cell, text);
}

}  // namespace

int32_t ListModel::Find(const std::wstring& text, int32_t column, bool matchCase, bool exact,
                        bool descending, bool findNext, const TextRules& rules) {
  // The limit applies to the last position, so 200001 rows are searched and 200002 are not.
  if (count_ == 0 || count_ - 1 > kFindRowLimit) return kNotFound;
  if (column < 0 || (column > 0 && column >= ColumnCount())) return kNotFound;

  int32_t first = 0, last = count_ - 1, step = 1;
  if (findNext && descending) {
    // After a hit at 4 this starts at 3, or at the new last row if the list has shrunk below that.
    first = std::min(findPos_ - 1, count_ - 1);
    last = 0;
    step = -1;
    findPos_ = 0;
  } else if (findNext) {
    // Moves past the last hit, which would otherwise be found again.
    first = ++findPos_;
  } else {
    findPos_ = 0;
    if (descending) {
      first = count_ - 1;
      last = 0;
      step = -1;
    }
  }
  for (int32_t p = first; step > 0 ? p <= last : p >= last; p += step) {
    if (Matches(CellText(p, column), text, matchCase, exact, rules)) {
      findPos_ = p;
      return p;
    }
  }
  return kNotFound;
}

}  // namespace delmo::controls
