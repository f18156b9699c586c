// In-place editing of subitems: the control's own edit window over a cell. Column 0 uses the
// list's own label editing (see the hub).
#include <string>

#include "controls/listview/list_window.h"
#include "controls/listview/uc_hyper_list_ng.h"

namespace delmo::controls {

int32_t ucHyperListNG::RowsPerPage() const {
  // Without a list window the answer is 0 rows.
  return m_hList ? static_cast<int32_t>(SendMessageW(m_hList, LVM_GETCOUNTPERPAGE, 0, 0)) : 0;
}

int32_t ucHyperListNG::RowTopIndex() const {
  return m_hList ? static_cast<int32_t>(SendMessageW(m_hList, LVM_GETTOPINDEX, 0, 0)) : 0;
}

bool ucHyperListNG::EditShow(bool bShow) {
  if (!m_hEdit) return false;
  ShowWindow(m_hEdit, bShow ? SW_SHOW : SW_HIDE);
  if (bShow) {
    ::SetFocus(m_hEdit);
  } else {
    ListRefresh(m_bBackgroundSet);
  }
  return true;
}

std::wstring ucHyperListNG::EditGetText() const {
  if (!m_hEdit) return {};
  const int n = GetWindowTextLengthW(m_hEdit);
  if (n <= 0) return {};
  // One extra character leaves room for the NUL. The reported length can be larger than the real
  // text, so the string is cut to what was actually copied.
  std::wstring text(static_cast<size_t>(n) + 1, L'\0');
  const int got = GetWindowTextW(m_hEdit, text.data(), n + 1);
  text.resize(static_cast<size_t>(got > 0 ? got : 0));
  return text;
}

bool ucHyperListNG::EditSetText(const std::wstring& sText) {
  if (!m_hEdit) return false;
  SetWindowTextW(m_hEdit, sText.c_str());
  // The result says whether the text was non-empty, so clearing the edit returns false.
  return !sText.empty();
}

bool ucHyperListNG::EditSetPosition(RECT rc) {
  if (!m_hEdit) return false;
  // The box grows one pixel left and right and keeps the cell's height. A cell of (10, 20, 110,
  // 40) gives x 9, y 20, width 102, height 20.
  InflateRect(&rc, 1, 1);
  SetWindowPos(m_hEdit, nullptr, rc.left, rc.top + 1, rc.right - rc.left, rc.bottom - rc.top - 2,
               SWP_NOZORDER | SWP_NOOWNERZORDER);
  return true;
}

bool ucHyperListNG::EditSelectText() {
  if (!m_hEdit) return false;
  SendMessageW(m_hEdit, EM_SETSEL, 0, GetWindowTextLengthW(m_hEdit));
  return true;
}

namespace list_window {

bool EditVisible(const ucHyperListNG& c) { return c.EditHwnd() && IsWindowVisible(c.EditHwnd()); }

void EditReposition(ucHyperListNG& c) {
  RECT rc{};
  // If the cell has no rectangle, the edit window stays where it was.
  if (c.GetCellRect(c.EditItem(), rc, c.EditSubItem())) c.EditSetPosition(rc);
}

bool EditBegin(ucHyperListNG& c, int32_t row, int32_t column) {
  RECT rc{};
  // All refusals come before any state is set, so a false result leaves the edit state unchanged.
  if (!c.EditHwnd() || column < 1 || !c.GetCellRect(row, rc, column)) return false;
  c.EditItem(row);
  c.EditSubItem(column);
  const std::wstring text = c.SubItemText(row, column);
  c.EditSetPosition(rc);
  c.EditShow(true);
  c.EditSetText(text);
  c.EditSelectText();
  // Set last: an EditEnd triggered by the focus or text changes above returns early and cannot
  // store a half-prepared text.
  c.EditActive(true);
  return true;
}

void EditEnd(ucHyperListNG& c) {
  if (!EditVisible(c) || !c.EditActive()) return;
  // Text and position are copied first because the steps below reset them.
  const std::wstring text = c.EditGetText();
  const int32_t position = c.EditItem(), column = c.EditSubItem();
  // A row cleared or removed while editing takes no text.
  if (position >= 0 && position < c.count()) {
    // In mode 1 the new text is not stored here; the handler receives the data row, column and
    // text.
    if (c.ListMode() == 1) {
      if (c.eHLabelChange) c.eHLabelChange(c.Model().DataRow(position), column, text);
    } else {
      c.SubItemText(position, column, text);  // maps the display row to its data row
    }
  }
  // Hidden before the focus returns to the list, so a nested EditEnd during that change stops at
  // the visibility test and does not store the text twice.
  c.EditShow(false);
  c.EditSubItem(0);
  c.EditItem(0);
  c.EditSetText(L"");
  if (c.ListHwnd()) SetFocus(c.ListHwnd());
  c.EditActive(false);
}

}  // namespace list_window
}  // namespace delmo::controls
