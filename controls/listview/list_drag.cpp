/*
 * Runs a row drag from start to drop through OLE. BeginRowDrag registers the drop target, hands it
 * the data object, text and source row of this drag, and then blocks in DoDragDrop. Meanwhile the
 * drop source decides when to end, and the target marks rows, scrolls and finally moves the row.
 * The target knows its own drag by comparing data object pointers with ownData, which is set just
 * before the loop and cleared just after it. Display rows and data rows are different numbers
 * here, and the model's DataRow maps one to the other.
 */
#include "controls/listview/list_drag.h"

#include <shlobj.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "controls/listview/list_window.h"
#include "controls/listview/skin/image_drag.h"
#include "controls/listview/skin/skin_scrollbars.h"
#include "controls/listview/uc_hyper_list_ng.h"

namespace delmo::controls {
namespace {

// Screen pixels, measured on either side of a window edge.
constexpr LONG kScrollMargin = 24;
constexpr int kDragImageOffset = -8;

// The block belongs to the caller. GetData passes it on to whoever asked for the data.
HGLOBAL GlobalCopy(const void* bytes, size_t size) {
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, size);
  if (!h) return nullptr;
  if (void* p = GlobalLock(h)) {
    memcpy(p, bytes, size);
    GlobalUnlock(h);
  }
  return h;
}

class TextDataObject : public ComObject<IDataObject, IID_IDataObject> {
 public:
  explicit TextDataObject(const std::wstring& text) : wide_(text) {
    // The length -1 makes the count include the terminating NUL, so ansi_ is ready to copy as a C
    // string. If the conversion fails, the buffer is a single zero byte, an empty string.
    const int n = WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    ansi_.resize(n > 0 ? static_cast<size_t>(n) : 1);
    if (n > 0) WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, ansi_.data(), n, nullptr, nullptr);
  }
  HRESULT STDMETHODCALLTYPE GetData(FORMATETC* f, STGMEDIUM* m) override {
    const HRESULT ok = QueryGetData(f);
    if (ok != S_OK || !m) return ok == S_OK ? E_POINTER : ok;
    m->tymed = TYMED_HGLOBAL;
    // A null release pointer tells the receiver to free the memory itself with ReleaseStgMedium.
    m->pUnkForRelease = nullptr;
    // Both copies carry their NUL. For "ab" the Unicode block is (2 + 1) * 2 = 6 bytes, and the
    // ANSI size already counts it.
    m->hGlobal = f->cfFormat == CF_UNICODETEXT
                     ? GlobalCopy(wide_.c_str(), (wide_.size() + 1) * sizeof(wchar_t))
                     : GlobalCopy(ansi_.data(), ansi_.size());
    return m->hGlobal ? S_OK : E_OUTOFMEMORY;
  }
  HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* f) override {
    if (!f) return E_POINTER;
    if (f->cfFormat != CF_UNICODETEXT && f->cfFormat != CF_TEXT) return DV_E_FORMATETC;
    // tymed is a set of bits, so a caller that accepts several media passes as long as global
    // memory is among them.
    if (!(f->tymed & TYMED_HGLOBAL)) return DV_E_TYMED;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out) override {
    if (out) out->ptd = nullptr;
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD direction, IEnumFORMATETC** out) override {
    if (direction != DATADIR_GET) return E_NOTIMPL;
    // Receivers usually take the first format they can use, so Unicode is listed ahead of ANSI.
    FORMATETC formats[] = {{CF_UNICODETEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL},
                           {CF_TEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL}};
    return SHCreateStdEnumFmtEtc(2, formats, out);
  }
  HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override {
    return OLE_E_ADVISENOTSUPPORTED;
  }
  HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
  HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }

 private:
  std::wstring wide_;
  std::vector<char> ansi_;
};

class RowDropSource : public ComObject<IDropSource, IID_IDropSource> {
 public:
  explicit RowDropSource(ucHyperListNG& c) : c_(c) {}
  HRESULT STDMETHODCALLTYPE QueryContinueDrag(BOOL escape, DWORD keys) override {
    // A policy, when set, replaces the rules below completely, including the Escape key.
    if (c_.RowDragPolicy()) return c_.RowDragPolicy()(escape, keys);
    if (escape) return DRAGDROP_S_CANCEL;
    // The drop happens once neither button is down, so drags with the left or the right button
    // both work.
    if (!(keys & (MK_LBUTTON | MK_RBUTTON))) return DRAGDROP_S_DROP;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GiveFeedback(DWORD) override {
    // OLE calls this repeatedly during the drag, which makes it the place to keep the drag image
    // moving.
    if (clsImageDrag* image = c_.DragImage()) image->DragDrop();
    return DRAGDROP_S_USEDEFAULTCURSORS;
  }

 private:
  ucHyperListNG& c_;
};

bool HasStyle(HWND h, LONG_PTR bit) { return (GetWindowLongPtrW(h, GWL_STYLE) & bit) != 0; }

// The row a drop lands on: the hit row, or on empty space the visible row with the nearest
// centre; -1 without rows.
int32_t DropRowAt(ucHyperListNG& c, POINT screen) {
  POINT pt = screen;
  ScreenToClient(c.ListHwnd(), &pt);
  LVHITTESTINFO hit{};
  hit.pt = pt;
  const auto row = static_cast<int32_t>(SendMessageW(c.ListHwnd(), LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
  if (row >= 0 && row < c.count()) return row;
  const int32_t top = c.RowTopIndex();
  // One row past the full page is included to cover a partly visible last row, then limited to the
  // last row. With top 10, 5 per page and 13 rows, min(12, 15) gives 12. Without rows it is -1 and
  // the loop does not run.
  const int32_t last = std::min<int32_t>(static_cast<int32_t>(c.count()) - 1, top + c.RowsPerPage());
  int32_t best = -1;
  long long bestDistance = LLONG_MAX;
  for (int32_t i = top; i <= last; ++i) {
    RECT r{};
    // The message reads the wanted part of the item from left before it overwrites the rectangle.
    r.left = LVIR_BOUNDS;
    if (!SendMessageW(c.ListHwnd(), LVM_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r))) continue;
    const long long dx = (r.left + r.right) / 2 - pt.x, dy = (r.top + r.bottom) / 2 - pt.y;
    // Squared distances order the rows just as real ones would, without a root. On a tie the
    // earlier row stays.
    if (dx * dx + dy * dy < bestDistance) {
      bestDistance = dx * dx + dy * dy;
      best = i;
    }
  }
  return best;
}

void ClearDropMark(ucHyperListNG& c) {
  const int32_t marked = c.DropMarkRow();
  // The marked row may have been removed since it was marked, so its number is checked before it
  // is used.
  if (marked >= 0 && marked < c.count()) c.ItemGhosted(marked, false);
  c.DropMarkRow(-1);
}

void AutoScroll(ucHyperListNG& c, POINT cursor) {
  RECT r{};
  GetWindowRect(c.ListHwnd(), &r);
  clsImageDrag* image = c.DragImage();
  // The image is hidden while the list scrolls, because the scroll would otherwise move its pixels
  // along with the rows.
  auto scroll = [&](UINT msg, WPARAM code) {
    if (image) image->HideDragImage(true);
    SendMessageW(c.ListHwnd(), msg, code, 0);
    if (image) image->HideDragImage(false);
  };
  // Sideways scrolling is tried only when there is no vertical scroll bar. With the top edge at
  // 100, a cursor at 110 is 10 pixels away, under 24, so the list goes up one line.
  if (HasStyle(c.ListHwnd(), WS_VSCROLL)) {
    if (std::abs(cursor.y - r.top) < kScrollMargin) {
      scroll(WM_VSCROLL, SB_LINEUP);
    } else if (std::abs(cursor.y - r.bottom) < kScrollMargin) {
      scroll(WM_VSCROLL, SB_LINEDOWN);
    }
  } else if (HasStyle(c.ListHwnd(), WS_HSCROLL)) {
    if (std::abs(cursor.x - r.left) < kScrollMargin) {
      scroll(WM_HSCROLL, SB_LINELEFT);
    } else if (std::abs(cursor.x - r.right) < kScrollMargin) {
      scroll(WM_HSCROLL, SB_LINERIGHT);
    }
  }
}

}  // namespace

std::wstring DragTextOf(const ucHyperListNG& c, int32_t displayRow) {
  std::wstring text = std::to_wstring(c.ItemIcon(displayRow)) + L"\r\n" + c.ItemText(displayRow) + L"\r\n";
  // Starts at 1 because ItemText has already supplied column 0. Drop builds the same text again
  // and compares it, so it must depend on the row's content alone.
  for (int32_t column = 1; column < c.ColumnCount(); ++column)
    text += c.SubItemText(displayRow, column) + L"\r\n";
  text.pop_back();  // the last line feed
  return text;
}

IDataObject* MakeTextDataObject(const std::wstring& text) { return new TextDataObject(text); }

// Both parts are needed: accepting_ covers the time between enter and leave, while ownData is
// empty once the drag loop has returned.
bool RowDropTarget::OursAccepted() const { return accepting_ && ownData; }

HRESULT RowDropTarget::DragEnter(IDataObject* data, DWORD, POINTL pt, DWORD* effect) {
  // Only rows dragged from this control move; foreign text, even with CR LF, does not.
  accepting_ = data && data == ownData;
  // DragOver fills in the effect and sets the first mark; it ignores the key state, so 0 will do.
  return DragOver(0, pt, effect);
}

HRESULT RowDropTarget::DragOver(DWORD, POINTL pt, DWORD* effect) {
  if (!effect) return E_POINTER;
  if (!OursAccepted() || !c_.ListHwnd()) {
    *effect = DROPEFFECT_NONE;
    return S_OK;
  }
  *effect = (*effect & DROPEFFECT_MOVE) ? DROPEFFECT_MOVE : DROPEFFECT_NONE;
  const POINT cursor{pt.x, pt.y};
  AutoScroll(c_, cursor);
  const int32_t row = c_.HitTestItem();
  // The mark changes only when another row is hit. Over empty space the last marked row keeps it.
  if (row >= 0 && row < c_.count() && row != c_.DropMarkRow()) {
    ClearDropMark(c_);
    c_.ItemGhosted(row, true);
    c_.DropMarkRow(row);
  }
  return S_OK;
}

HRESULT RowDropTarget::DragLeave() {
  ClearDropMark(c_);
  accepting_ = false;
  return S_OK;
}

HRESULT RowDropTarget::Drop(IDataObject* data, DWORD, POINTL pt, DWORD* effect) {
  // Worked out before the cleanup below, which runs for refused drops too.
  const bool ours = data && data == ownData && effect && (*effect & DROPEFFECT_MOVE);
  ClearDropMark(c_);
  accepting_ = false;
  if (clsImageDrag* image = c_.DragImage()) image->CompleteDrag();
  if (!ours || !c_.ListHwnd()) {
    if (effect) *effect = DROPEFFECT_NONE;
    return S_OK;
  }
  const int32_t target = DropRowAt(c_, POINT{pt.x, pt.y});
  // Rows may have come or gone while the drag loop pumped messages: the dragged row must
  // still be where it was, showing what was dragged.
  const int32_t count = static_cast<int32_t>(c_.count());
  const bool sourceIntact = sourceRow >= 0 && sourceRow < count && c_.Model().DataRow(c_.CurrentItem()) == sourceRow &&
                            DragTextOf(c_, c_.CurrentItem()) == dragText;
  if (target < 0 || target >= count || !sourceIntact) {
    *effect = DROPEFFECT_NONE;
    return S_OK;
  }
  // The drop position is a display row, while the move and the event take data rows.
  const int32_t targetData = c_.Model().DataRow(target);
  // In mode 1 the control does not move the row itself; it reports both data rows through
  // eHDragComplete.
  if (c_.ListMode() == 1) {
    if (c_.eHDragComplete) c_.eHDragComplete(sourceRow, targetData);
  } else {
    c_.MoveStructItems(sourceRow, targetData);
  }
  if (clsSkinScrollbars* bars = c_.SkinScrollbars()) bars->Repaint();
  c_.ItemFocused(targetData, true);
  c_.ItemSelected(targetData, true);
  c_.SetCurrentRow(targetData);
  c_.ListRefresh(false);
  *effect = DROPEFFECT_MOVE;
  return S_OK;
}

bool ucHyperListNG::RegisterRowDrop() {
  // One registration serves all later drags. After a failure the pointer is emptied, so the next
  // drag tries again.
  if (m_cDropTarget) return true;
  m_cDropTarget.reset(new RowDropTarget(*this));
  if (FAILED(RegisterDragDrop(hwnd, m_cDropTarget.get()))) {
    m_cDropTarget.reset();
    return false;
  }
  return true;
}

clsImageDrag& ucHyperListNG::MakeDragImage() {
  if (!skins_.imageDrag) skins_.imageDrag = std::make_unique<clsImageDrag>();
  return *skins_.imageDrag;
}

void ucHyperListNG::RevokeRowDrop() {
  if (!m_cDropTarget) return;
  // OLE holds its own reference to the target; revoking makes it let go before ours is dropped.
  if (hwnd) RevokeDragDrop(hwnd);
  m_cDropTarget.reset();
}

namespace list_window {

void BeginRowDrag(ucHyperListNG& c, int32_t dataRow) {
  // The Dragging test matters because DoDragDrop pumps messages, and a second drag could otherwise
  // start inside the first.
  if (c.Dragging() || !c.ListHwnd() || dataRow < 0 || dataRow >= c.count()) return;
  // The target goes on the control window at the first drag: only our own rows are taken.
  if (!c.RegisterRowDrop()) {
    c.RaiseError(L"OLEStartDrag", static_cast<int32_t>(CO_E_NOTINITIALIZED));
    return;
  }
  const int32_t displayRow = c.CurrentItem();
  // Taken before the eHDragging handler runs, so the text describes the row as it was when the
  // drag began.
  const std::wstring text = DragTextOf(c, displayRow);
  if (c.ListMode() == 1 && c.eHDragging) c.eHDragging(dataRow);
  clsImageDrag& image = c.MakeDragImage();
  image.Parent(c.m_hControl());
  image.hImagelist(c.ViewMode() != 0 ? c.m_hImlSmall() : c.m_hImlLarge());
  image.StartDrag(0, kDragImageOffset, kDragImageOffset);
  c.ItemSelected(displayRow, false);

  // Held until the function returns, after ownData has been cleared, so the target's plain pointer
  // does not outlive the object during the drag.
  std::unique_ptr<IDataObject, ComRelease> data(MakeTextDataObject(text));
  std::unique_ptr<IDropSource, ComRelease> source(new RowDropSource(c));
  RowDropTarget& target = *c.DropTarget();
  target.ownData = data.get();
  target.dragText = text;
  target.sourceRow = dataRow;
  c.Dragging(true);
  DWORD effect = DROPEFFECT_NONE;
  // Copy is offered so that other programs can take the text; our own target answers with move or
  // nothing.
  DoDragDrop(data.get(), source.get(), DROPEFFECT_COPY | DROPEFFECT_MOVE, &effect);
  c.Dragging(false);
  // Fetched again instead of reusing the reference, since the target may have been revoked while
  // messages were pumped.
  if (RowDropTarget* after = c.DropTarget()) {
    after->ownData = nullptr;
    after->sourceRow = -1;
  }
  if (clsImageDrag* dragImage = c.DragImage()) dragImage->CompleteDrag();
  // Covers drags that ended without a leave or a drop; after either of those the mark is already
  // -1 and this changes nothing visible.
  ClearDropMark(c);
}

}  // namespace list_window
}  // namespace delmo::controls
