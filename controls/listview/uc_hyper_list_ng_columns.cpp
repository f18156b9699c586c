// ucHyperListNG: columns (kept by the model, mirrored into the list), header options, the hot
// divider of a header drag, and the image lists.
#include <algorithm>
#include <cwctype>
#include <vector>

#include "controls/listview/uc_hyper_list_ng.h"
#include "controls/listview/skin/skin_header.h"

namespace delmo::controls {
namespace {

constexpr int kHeaderImageFormat = HDF_STRING | HDF_BITMAP_ON_RIGHT;
constexpr int32_t kHotTickLimit = 2001;

// Marks the control's own header changes for the hub's HDN_ITEMCHANGING refusal.
class OwnHeaderChange {
 public:
  explicit OwnHeaderChange(bool& flag) : flag_(flag), old_(flag) { flag_ = true; }
  ~OwnHeaderChange() { flag_ = old_; }

 private:
  bool& flag_;
  bool old_;
};

std::wstring Trim(std::wstring s) {
  const auto notSpace = [](wchar_t c) { return c != L' '; };
  s.erase(s.begin(), std::find_if(s.begin(), s.end(), notSpace));
  s.erase(std::find_if(s.rbegin(), s.rend(), notSpace).base(), s.end());
  return s;
}

}  // namespace

void ucHyperListNG::SetHeaderItem(int32_t lColumn, const Column& c) {
  if (!m_hHeader) return;
  std::wstring text = c.text;
  HDITEMW item{};
  item.mask = HDI_WIDTH | HDI_TEXT | HDI_FORMAT | HDI_IMAGE;
  item.cxy = c.width;
  item.pszText = text.data();
  item.cchTextMax = static_cast<int>(text.size());
  item.iImage = c.icon;
  // Column 0 stays left-aligned whatever was asked.
  item.fmt = (lColumn == 0 ? 0 : c.align) | kHeaderImageFormat | (c.icon >= 0 ? HDF_IMAGE : 0);
  SendMessageW(m_hHeader, HDM_SETITEMW, static_cast<WPARAM>(lColumn), reinterpret_cast<LPARAM>(&item));
}

bool ucHyperListNG::ColumnAdd(int32_t lIndex, const std::wstring& sText, int32_t lWidth,
                              int32_t eAlign, int32_t lIcon, int32_t ColumnTag) {
  Column column{sText, lWidth, eAlign, lIcon, ColumnTag};
  if (!m_hList) {
    model_.InsertColumn(lIndex, std::move(column));
    return true;
  }
  OwnHeaderChange guard(m_bOwnHeaderChange);
  const bool first = model_.ColumnCount() == 0;
  std::wstring text = sText;
  LVCOLUMNW lvc{};
  lvc.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT;
  lvc.fmt = lIndex == 0 ? 0 : eAlign;
  lvc.cx = lWidth;
  lvc.pszText = text.data();
  lvc.cchTextMax = static_cast<int>(text.size());
  const auto at = static_cast<int32_t>(
      SendMessageW(m_hList, LVM_INSERTCOLUMNW, static_cast<WPARAM>(lIndex), reinterpret_cast<LPARAM>(&lvc)));
  if (at < 0) {
    RaiseError(L"ColumnAdd", 0);
    return false;
  }
  model_.InsertColumn(at, std::move(column));
  if (first) {
    m_hHeader = reinterpret_cast<HWND>(SendMessageW(m_hList, LVM_GETHEADER, 0, 0));
    if (m_hHeader && imlHeader_.Handle())
      SendMessageW(m_hHeader, HDM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(imlHeader_.Handle()));
  }
  SetHeaderItem(at, *model_.ColumnAt(at));
  return true;
}

int32_t ucHyperListNG::ColumnAlign(int32_t lColumn) const {
  if (m_hList) {
    LVCOLUMNW lvc{};
    lvc.mask = LVCF_FMT;
    if (SendMessageW(m_hList, LVM_GETCOLUMNW, static_cast<WPARAM>(lColumn), reinterpret_cast<LPARAM>(&lvc)))
      return lvc.fmt & 3;
    return 0;
  }
  const auto& cols = model_.Columns();
  if (lColumn <= 0 || lColumn >= static_cast<int32_t>(cols.size())) return 0;
  return cols[static_cast<size_t>(lColumn)].align & 3;
}

void ucHyperListNG::ColumnAlign(int32_t lColumn, int32_t eAlign) {
  if (Column* c = model_.ColumnAt(lColumn)) c->align = eAlign;
  if (!m_hList || !m_hHeader) return;
  OwnHeaderChange guard(m_bOwnHeaderChange);
  LVCOLUMNW lvc{};
  lvc.mask = LVCF_FMT;
  lvc.fmt = lColumn == 0 ? 0 : eAlign;
  SendMessageW(m_hList, LVM_SETCOLUMNW, static_cast<WPARAM>(lColumn), reinterpret_cast<LPARAM>(&lvc));
  ListRefresh(true);
}

bool ucHyperListNG::ColumnAutosize(int32_t lColumn, int32_t AutosizeType) {
  if (!m_hList) return false;
  OwnHeaderChange guard(m_bOwnHeaderChange);
  const bool ok = SendMessageW(m_hList, LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(lColumn),
                               MAKELPARAM(AutosizeType, 0)) != 0;
  if (!ok) RaiseError(L"ColumnAutosize", 0);
  if (Column* c = model_.ColumnAt(lColumn); c && ok) c->width = ColumnWidth(lColumn);
  return ok;
}

void ucHyperListNG::KeepWindowWidths() {
  for (int32_t i = 0; i < ColumnCount(); ++i)
    if (Column* c = model_.ColumnAt(i)) c->width = ColumnWidth(i);
}

bool ucHyperListNG::ColumnClear() {
  for (int32_t i = ColumnCount() - 1; i >= 0; --i) ColumnRemove(i);
  return false;
}

int32_t ucHyperListNG::ColumnHeight() const {
  if (!m_hHeader) return 0;
  RECT rc{};
  GetClientRect(m_hHeader, &rc);
  return rc.bottom - rc.top;
}

int32_t ucHyperListNG::ColumnIcon(int32_t lColumn) const {
  if (m_hList) {
    LVCOLUMNW lvc{};
    lvc.mask = LVCF_IMAGE;
    if (SendMessageW(m_hList, LVM_GETCOLUMNW, static_cast<WPARAM>(lColumn), reinterpret_cast<LPARAM>(&lvc)))
      return lvc.iImage;
    return 0;
  }
  const auto& cols = model_.Columns();
  if (lColumn < 0 || lColumn >= static_cast<int32_t>(cols.size())) return 0;
  return cols[static_cast<size_t>(lColumn)].icon;
}

void ucHyperListNG::ColumnIcon(int32_t lColumn, int32_t lIcon) {
  // -1 drops the image flag but keeps the index, which the column-click toggle reads.
  if (Column* c = model_.ColumnAt(lColumn); c && lIcon >= 0) c->icon = lIcon;
  if (!m_hHeader) return;
  OwnHeaderChange guard(m_bOwnHeaderChange);
  HDITEMW item{};
  item.mask = HDI_FORMAT;
  if (!SendMessageW(m_hHeader, HDM_GETITEMW, static_cast<WPARAM>(lColumn), reinterpret_cast<LPARAM>(&item)))
    return;
  item.fmt = (item.fmt & 3) | kHeaderImageFormat;
  if (lIcon >= 0) {
    if (imlHeader_.Handle()) item.fmt |= HDF_IMAGE;
    item.mask |= HDI_IMAGE;
    item.iImage = lIcon;
  }
  SendMessageW(m_hHeader, HDM_SETITEMW, static_cast<WPARAM>(lColumn), reinterpret_cast<LPARAM>(&item));
}

void ucHyperListNG::ClearColumnIcons() {
  for (int32_t i = 0; i < ColumnCount(); ++i) ColumnIcon(i, -1);
}

bool ucHyperListNG::ColumnLastFit() {
  if (m_hList && ColumnCount() > 0) {
    OwnHeaderChange guard(m_bOwnHeaderChange);
    SendMessageW(m_hList, LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(ColumnCount() - 1),
                 MAKELPARAM(LVSCW_AUTOSIZE_USEHEADER, 0));
    KeepWindowWidths();
  }
  return false;
}

bool ucHyperListNG::ColumnRemove(int32_t lColumn) {
  if (lColumn < 0 || lColumn >= ColumnCount()) {
    RaiseError(L"ColumnRemove", kErrSubscript);
    return false;
  }
  if (m_hList && !SendMessageW(m_hList, LVM_DELETECOLUMN, static_cast<WPARAM>(lColumn), 0)) {
    RaiseError(L"ColumnRemove", 0);
    return false;
  }
  model_.RemoveColumn(lColumn);
  if (ColumnCount() == 0) m_hHeader = nullptr;
  return true;
}

int32_t ucHyperListNG::ColumnOrder(int32_t lColumn) const {
  if (!m_hList) return 0;
  LVCOLUMNW lvc{};
  lvc.mask = LVCF_ORDER;
  if (!SendMessageW(m_hList, LVM_GETCOLUMNW, static_cast<WPARAM>(lColumn), reinterpret_cast<LPARAM>(&lvc)))
    return 0;
  return lvc.iOrder;
}

void ucHyperListNG::ColumnReorder(bool) {
  // Both forms rebuild the columns in order, left-aligned, without icons, tag 0.
  const int32_t n = ColumnCount();
  std::vector<std::wstring> texts;
  std::vector<int32_t> widths;
  for (int32_t i = 0; i < n; ++i) {
    texts.push_back(Trim(GetColumnText(i)));
    widths.push_back(ColumnWidth(i));
  }
  ClearColumnIcons();
  for (int32_t i = n - 1; i >= 0; --i) ColumnRemove(i);
  for (int32_t i = 0; i < n; ++i) ColumnAdd(i, texts[i], widths[i], 0, -1, 0);
}

bool ucHyperListNG::ColumnSizeToItems(bool bColumnFit) {
  if (!m_hList) return false;
  OwnHeaderChange guard(m_bOwnHeaderChange);
  for (int32_t i = 0; i < ColumnCount(); ++i)
    SendMessageW(m_hList, LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(i),
                 MAKELPARAM(bColumnFit ? LVSCW_AUTOSIZE_USEHEADER : LVSCW_AUTOSIZE, 0));
  KeepWindowWidths();
  return false;
}

std::wstring ucHyperListNG::GetColumnText(int32_t lColumn) const {
  const auto& cols = model_.Columns();
  if (lColumn < 0 || lColumn >= static_cast<int32_t>(cols.size())) return {};
  return cols[static_cast<size_t>(lColumn)].text;
}

void ucHyperListNG::ColumnText(int32_t lColumn, const std::wstring& sText) {
  Column* c = model_.ColumnAt(lColumn);
  if (!c) return;
  c->text = sText;
  if (!m_hList) return;
  std::wstring text = sText;
  LVCOLUMNW lvc{};
  lvc.mask = LVCF_TEXT;
  lvc.pszText = text.data();
  OwnHeaderChange guard(m_bOwnHeaderChange);
  SendMessageW(m_hList, LVM_SETCOLUMNW, static_cast<WPARAM>(lColumn), reinterpret_cast<LPARAM>(&lvc));
}

int32_t ucHyperListNG::ColumnWidth(int32_t lColumn) const {
  if (m_hList) return static_cast<int32_t>(SendMessageW(m_hList, LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(lColumn), 0));
  const auto& cols = model_.Columns();
  if (lColumn < 0 || lColumn >= static_cast<int32_t>(cols.size())) return 0;
  return cols[static_cast<size_t>(lColumn)].width;
}

void ucHyperListNG::ColumnWidth(int32_t lColumn, int32_t lWidth) {
  Column* c = model_.ColumnAt(lColumn);
  if (!c) return;
  c->width = lWidth;
  if (!m_hList) return;
  OwnHeaderChange guard(m_bOwnHeaderChange);
  SendMessageW(m_hList, LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(lColumn), MAKELPARAM(lWidth, 0));
}

// ---------------------------------------------------------------- header options

void ucHyperListNG::HeaderColor(int32_t v) {
  headerColor_ = v;
  ListRefresh(true);
}

void ucHyperListNG::HeaderDragDrop(bool v) {
  SetExtendedStyle(v ? LVS_EX_HEADERDRAGDROP : 0, v ? 0 : LVS_EX_HEADERDRAGDROP);
  headerDragDrop_ = v;
  ListRefresh(false);
}

void ucHyperListNG::HeaderFixedWidth(bool v) {
  headerFixedWidth_ = v;
  ListRefresh(false);
}

void ucHyperListNG::HeaderFlat(bool v) {
  ClearColumnIcons();
  if (m_hList) {
    HWND header = reinterpret_cast<HWND>(SendMessageW(m_hList, LVM_GETHEADER, 0, 0));
    if (!header) return;
    LONG_PTR style = GetWindowLongPtrW(header, GWL_STYLE);
    style = v ? (style & ~static_cast<LONG_PTR>(HDS_BUTTONS)) : (style | HDS_BUTTONS);
    SetWindowLongPtrW(header, GWL_STYLE, style);
  }
  headerFlat_ = v;
  ListRefresh(true);
}

void ucHyperListNG::HeaderForeColor(int32_t v) {
  headerForeColor_ = v;
  if (m_bHeadersSkinned && skins_.header) {
    skins_.header->ForeColor = v;
    skins_.header->Refresh();
  }
  ListRefresh(false);
}

void ucHyperListNG::HeaderHide(bool v) {
  SetStyle(v ? LVS_NOCOLUMNHEADER : 0, v ? 0 : LVS_NOCOLUMNHEADER);
  headerHide_ = v;
  ListRefresh(true);
}

void ucHyperListNG::HeaderHighLite(int32_t v) {
  headerHighLite_ = v;
  if (m_bHeadersSkinned && skins_.header) skins_.header->HighliteColor = v;  // shown on the next hover
  ListRefresh(false);
}

void ucHyperListNG::HeaderPressed(int32_t v) {
  headerPressed_ = v;
  if (skins_.header) skins_.header->PressedColor = v;  // shown on the next press
  ListRefresh(false);
}

int32_t ucHyperListNG::SetHotDivider() {
  if (!m_hHeader) return -1;
  POINT pt{};
  GetCursorPos(&pt);
  ScreenToClient(m_hHeader, &pt);
  RECT rc{};
  GetClientRect(m_hHeader, &rc);
  if (pt.y < -7 || pt.y >= rc.bottom + 8) return -1;
  return static_cast<int32_t>(SendMessageW(m_hHeader, HDM_SETHOTDIVIDER, TRUE, MAKELPARAM(pt.x, pt.y)));
}

int32_t ucHyperListNG::GetCursorX() const {
  if (!m_hList) return 0;
  POINT pt{};
  GetCursorPos(&pt);
  ScreenToClient(m_hList, &pt);
  return pt.x;
}

void ucHyperListNG::HeaderHotTrackTimer() {
  const int32_t d = SetHotDivider();
  const int32_t n = ColumnCount();
  if (d == -1) return;
  if (m_lHotTicks >= kHotTickLimit) {
    StopHeaderTimer();
    return;
  }
  ++m_lHotTicks;
  if (!m_hDivider || !m_hList) return;  // the DIVIDER picture comes with the header skin
  HDITEMW item{};
  item.mask = HDI_ORDER;
  SendMessageW(m_hHeader, HDM_GETITEMW, static_cast<WPARAM>(d == n ? n - 1 : d), reinterpret_cast<LPARAM>(&item));
  RECT rc{};
  SendMessageW(m_hHeader, HDM_GETITEMRECT, static_cast<WPARAM>(item.iOrder), reinterpret_cast<LPARAM>(&rc));
  const int x = d == 0 ? 0 : (d == n ? rc.right : rc.left);
  HDC dc = GetDC(m_hList);
  HDC src = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(src, m_hDivider);
  StretchBlt(dc, x, 0, 3, 17, src, 0, 0, 3, 16, SRCCOPY);
  SelectObject(src, old);
  DeleteDC(src);
  ReleaseDC(m_hList, dc);
}

// ---------------------------------------------------------------- image lists

bool ucHyperListNG::InitIml(ImageListSlot& slot, const wchar_t* name, int32_t w, int32_t h) {
  if (!m_hList) return false;
  if (slot.Init(m_hList, w, h, m_hHeader)) return true;
  RaiseError(name, static_cast<int32_t>(GetLastError()));
  return false;
}

}  // namespace delmo::controls
