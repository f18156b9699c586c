// The message hub of ucHyperListNG: every subscribed message of the control window, the list
// and the edit arrives here before the window's own procedure (see AttachSubclass).
#include <string>

#include "controls/listview/ansi_text.h"
#include "controls/listview/display_info.h"
#include "controls/listview/list_window.h"
#include "controls/listview/uc_hyper_list_ng.h"

namespace delmo::controls {
namespace {

// A header width change starting this close to the list's left edge is refused.
constexpr LONG kHeaderLeftGuard = 35;
// With check boxes, a double click this close to the left edge of column 0 edits nothing.
constexpr LONG kCheckBoxZone = 21;
// Bits 12 to 15 of a list view item state hold the one-based state image index, so 0x1000 is image
// 1 and 0x2000 is image 2, which the list shows as an unchecked and a checked box.
constexpr UINT kStateImageBits = 0xF000;

// Holds references to the hub's two out parameters, so a handler that gets a copy still writes the
// caller's values. Handle sets both together; a message left unhandled goes on to the window's own
// procedure.
struct Reply {
  bool& handled;
  LRESULT& result;
  void Handle(LRESULT r) {
    handled = true;
    result = r;
  }
};

// Built anew for each display request, so the flags are those of the moment. The source points at
// the control's eHIndirect and must not outlive the control.
DisplaySource SourceOf(ucHyperListNG& c) {
  return DisplaySource{
      c.Model(),
      {c.CheckBoxes(), c.Enabled(), c.SubItemImages(), c.ViewMode(), c.ItemIndent()},
      &c.eHIndirect};
}

// The editor's row is shown, both ends of the page included.
bool EditRowInView(ucHyperListNG& c) {
  // LVM_GETCOUNTPERPAGE counts only rows that fit whole, so the row at top + page may still show
  // in part. With top 10 and a page of 20, rows 10 to 30 count as in view and row 31 does not.
  const auto top = static_cast<int32_t>(SendMessageW(c.ListHwnd(), LVM_GETTOPINDEX, 0, 0));
  const auto page = static_cast<int32_t>(SendMessageW(c.ListHwnd(), LVM_GETCOUNTPERPAGE, 0, 0));
  return c.EditItem() >= top && c.EditItem() <= top + page;
}

void OnHeaderNotify(ucHyperListNG& c, const NMHDR& hdr, LPARAM lParam, Reply reply) {
  switch (hdr.code) {
    case HDN_BEGINTRACKA:
    case HDN_BEGINTRACKW:
      if (c.AlphaBarActive()) c.InvalidateItem(c.CurrentItem(), false);
      break;
    case HDN_ITEMCHANGINGA:
    case HDN_ITEMCHANGINGW: {
      if (c.EditActive()) list_window::EditEnd(c);
      // The control's own header updates always pass; only a user's width change is refused.
      const auto& nm = *reinterpret_cast<const NMHEADERW*>(lParam);
      // Changes that do not touch the width, such as text or format, pass here too. CreateList
      // raises its own-change flag while it inserts the columns.
      if (c.HeaderChangeIsOwn() || !nm.pitem || !(nm.pitem->mask & HDI_WIDTH)) break;
      if (c.HeaderFixedWidth()) {
        // A nonzero answer to HDN_ITEMCHANGING makes the header drop the change.
        reply.Handle(1);
        break;
      }
      // A cursor at 34 is refused, one at 35 is let through.
      if (c.GetCursorX() < kHeaderLeftGuard) reply.Handle(1);
      break;
    }
    case HDN_BEGINDRAG:
      if (c.HeaderDragDrop() && c.HeadersSkinned()) {
        // HDN_ENDDRAG undoes this step and the timer start. StartHeaderTimer also subscribes
        // WM_TIMER on the control window, without which WndProc would not see the ticks.
        list_window::HeaderPlainItems(c, true);
        c.DragColumn(reinterpret_cast<const NMHEADERW*>(lParam)->iItem);
        c.StartHeaderTimer();
      }
      break;
    case HDN_ENDDRAG:
      if (c.HeaderDragDrop() && c.HeadersSkinned()) {
        list_window::HeaderPlainItems(c, false);
        c.StopHeaderTimer();
        c.Resize();
      }
      break;
    case NM_CUSTOMDRAW:
      reply.Handle(c.Enabled() ? list_window::HeaderCustomDrawColors(
                                     c, *reinterpret_cast<NMCUSTOMDRAW*>(lParam))
                               : 0);
      break;
    default:
      break;
  }
}

void OnEndLabelEdit(ucHyperListNG& c, int32_t position, const std::wstring* text) {
  // A null text (the edit was cancelled) stores nothing; one character or more is stored.
  if (text && !text->empty()) {
    switch (c.ListMode()) {
      case 1:
        // In list mode 1 nothing is stored here: the event hands the new text to its handler, with
        // the data row rather than the display position.
        if (c.eHLabelChange) c.eHLabelChange(c.Model().DataRow(position), 0, *text);
        break;
      default:
        c.ItemText(position, *text);
        break;
    }
  }
  // Runs for a cancelled or empty edit as well; otherwise the control would go on refusing row
  // drags as if an edit were open.
  c.EditActive(false);
}

void OnColumnClick(ucHyperListNG& c, int32_t column) {
  if (c.eHColumnClick) c.eHColumnClick(column);
  c.ClearColumnIcons();
  int32_t order;
  if (c.ColumnIcon(column) == 1) {
    c.ColumnIcon(column, 0);
    order = 1;
  } else {
    c.ColumnIcon(column, 1);
    order = 2;
  }
  c.Sort_Control(order, column);
}

void OnItemChanged(ucHyperListNG& c, const NMLISTVIEW& nm) {
  // An old state of zero is no check change, so a row getting its first state image raises no
  // event. Going from 0x1000 to 0x2000 differs in 0x3000, which lies within the mask, and does
  // raise it.
  if (nm.uOldState != 0 && ((nm.uNewState ^ nm.uOldState) & kStateImageBits) && nm.iItem >= 0 &&
      c.eHItemCheck) {
    c.eHItemCheck(nm.iItem);
  }
  // True only on the step from clear to set. Old state 0x2 (selected) to new state 0x3 (selected
  // and focused) reports the focus bit alone, so a row already selected does not raise eHItemClick
  // again.
  auto newlySet = [&](UINT bit) { return (nm.uNewState & bit) && !(nm.uOldState & bit); };
  if (nm.iItem < 0) return;  // "all rows" is no row
  // Focus comes before selection: when one notification brings both, the click handler runs with
  // this row already current.
  if (newlySet(LVIS_FOCUSED)) c.SetCurrentRow(nm.iItem);
  if (newlySet(LVIS_SELECTED)) {
    if (c.ViewMode() == 1 && (c.CustomDraw() || c.AlphaBarActive())) c.ItemSelected(nm.iItem, true);
    if (c.eHItemClick) c.eHItemClick(nm.iItem);
  }
}

bool OnStateIcon(ucHyperListNG& c, POINT pt) {
  LVHITTESTINFO hit{};
  hit.pt = pt;
  SendMessageW(c.ListHwnd(), LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
  // The row test is needed because LVHT_ONITEMSTATEICON shares its value with LVHT_ABOVE; the flag
  // alone would also match a point above the list.
  return hit.iItem >= 0 && (hit.flags & LVHT_ONITEMSTATEICON);
}

void OnClick(ucHyperListNG& c, const NMITEMACTIVATE& nm) {
  const int32_t item = nm.iItem;
  if (item < 0) {  // empty space: no check changes and the current row stays
    if (c.ViewMode() == 1 && c.EditActive()) list_window::EditEnd(c);
    return;
  }
  // The notification carries a display row, while checks are toggled by data row, so the row is
  // translated once for both places that toggle.
  const int32_t dataRow = c.Model().DataRow(item);
  switch (c.ViewMode()) {
    case 1: {
      if (c.EditActive()) list_window::EditEnd(c);
      bool onCheckBox = false;
      if (c.CheckBoxes()) {
        c.CheckBoxX(c.GetItemLabelLeft(item));
        if (c.CheckBoxX() > 0) c.InvalidateItem(c.CurrentItem(), false);
        onCheckBox = OnStateIcon(c, nm.ptAction);
        // Toggled only when the click hit the state image itself; a click on the label or a
        // subitem leaves the check alone.
        if (onCheckBox) c.ToggleItemCheck(dataRow);
      }
      if (c.AlphaBarActive() && !onCheckBox) {
        if (c.CheckBoxes() && item != c.CurrentItem()) {
          c.ItemFocused(item, true);
          c.ItemFocused(c.CurrentItem(), false);
        }
        list_window::DrawAlphaSelectorBar(c, item);
      }
      break;
    }
    case 0:
    case 3:
      // In these views there is no hit test: a click that lands on an item toggles its check.
      c.ToggleItemCheck(dataRow);
      break;
    default:
      break;
  }
  c.SetCurrentRow(item);
  c.InvalidateItem(item, true);
}

void OnDoubleClick(ucHyperListNG& c, const NMITEMACTIVATE& nm) {
  if (nm.iItem >= 0) c.SetCurrentRow(nm.iItem);
  if (c.EditActive()) {
    c.EditActive(false);
    return;
  }
  if (!c.LabelEdit() || nm.iItem < 0) return;
  // Column 0 goes to the list's built-in label edit, higher columns to the control's own subitem
  // editor. A negative column matches neither branch and starts no edit.
  const int32_t column = c.HitTestSubItem();
  c.EditSubItem(column);
  if (column == 0) {
    if (!(c.CheckBoxes() && nm.ptAction.x < kCheckBoxZone))
      SendMessageW(c.ListHwnd(), LVM_EDITLABELW, static_cast<WPARAM>(c.CurrentItem()), 0);
    c.EditActive(true);
  } else if (column > 0 && c.SubItemsEdit()) {
    // EditRowInView compares this row with the visible page on later display requests, so it is
    // stored before the editor opens.
    c.EditItem(c.CurrentItem());
    // The edit counts as active only if an editor really opened; EditBegin answers false when it
    // did not.
    if (list_window::EditBegin(c, c.EditItem(), column)) c.EditActive(true);
  }
}

void OnListNotify(ucHyperListNG& c, const NMHDR& hdr, LPARAM lParam, Reply reply) {
  switch (hdr.code) {
    // The list sends the wide or the ANSI form according to the notification format agreed with
    // its parent, so both are served from the same source.
    case LVN_GETDISPINFOW:
    case LVN_GETDISPINFOA: {
      const DisplaySource source = SourceOf(c);
      if (hdr.code == LVN_GETDISPINFOW) {
        HandleGetDispInfoW(*reinterpret_cast<NMLVDISPINFOW*>(lParam), source);
      } else {
        HandleGetDispInfoA(*reinterpret_cast<NMLVDISPINFOA*>(lParam), source);
      }
      // The editor follows its cell while shown; without one there is nothing to move.
      if (list_window::EditVisible(c)) {
        if (EditRowInView(c)) {
          list_window::EditReposition(c);
        } else {
          list_window::EditEnd(c);
        }
      }
      break;
    }
    case LVN_BEGINLABELEDITA:
    case LVN_BEGINLABELEDITW:
      c.EditActive(true);
      // Zero lets the label edit go ahead; a nonzero answer would cancel it.
      reply.Handle(0);
      break;
    case LVN_ENDLABELEDITW: {
      const auto& nm = *reinterpret_cast<const NMLVDISPINFOW*>(lParam);
      const std::wstring text = nm.item.pszText ? std::wstring(nm.item.pszText) : std::wstring();
      // The pointer keeps a cancelled edit (null pszText) apart from one that ended with an empty
      // text.
      OnEndLabelEdit(c, nm.item.iItem, nm.item.pszText ? &text : nullptr);
      break;
    }
    case LVN_ENDLABELEDITA: {
      const auto& nm = *reinterpret_cast<const NMLVDISPINFOA*>(lParam);
      const std::wstring text = nm.item.pszText ? FromAnsi(nm.item.pszText) : std::wstring();
      OnEndLabelEdit(c, nm.item.iItem, nm.item.pszText ? &text : nullptr);
      break;
    }
    case LVN_KEYDOWN: {
      const auto& nm = *reinterpret_cast<const NMLVKEYDOWN*>(lParam);
      if (nm.wVKey == VK_SPACE) {
        // The row focused now: a sort or a refill since the focus came may have moved its data.
        const auto focused = static_cast<int32_t>(
            SendMessageW(c.ListHwnd(), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
        if (c.CheckBoxes() && focused >= 0) c.ToggleItemCheck(c.Model().DataRow(focused));
        c.ListRefresh(false);
      } else if (nm.wVKey == VK_CONTROL) {
        if (c.MultiSelect() && GetKeyState(VK_LBUTTON) < 0) c.ListRefresh(false);
        reply.Handle(1);
      }
      break;
    }
    case LVN_BEGINDRAG:
    case LVN_BEGINRDRAG:
      if (!c.EditActive()) {
        // Must precede BeginRowDrag: it sets the data row that CurrentDataItem then hands over.
        // The reply is also filled in first, because the drag call returns only after the drop.
        c.SetCurrentRow(reinterpret_cast<const NMLISTVIEW*>(lParam)->iItem);
        reply.Handle(1);
        list_window::BeginRowDrag(c, c.CurrentDataItem());
      }
      break;
    case LVN_COLUMNCLICK:
      // For LVN_COLUMNCLICK the column is in iSubItem; iItem is -1.
      if (c.ItemsSorted()) OnColumnClick(c, reinterpret_cast<const NMLISTVIEW*>(lParam)->iSubItem);
      break;
    case LVN_ITEMCHANGED:
      OnItemChanged(c, *reinterpret_cast<const NMLISTVIEW*>(lParam));
      break;
    case NM_CUSTOMDRAW:
      reply.Handle(list_window::CustomDrawDispatch(c, *reinterpret_cast<NMLVCUSTOMDRAW*>(lParam)));
      break;
    case NM_CLICK:
    case NM_RCLICK:
      OnClick(c, *reinterpret_cast<const NMITEMACTIVATE*>(lParam));
      break;
    case NM_DBLCLK:
      OnDoubleClick(c, *reinterpret_cast<const NMITEMACTIVATE*>(lParam));
      break;
    default:
      break;
  }
}

void OnListKey(ucHyperListNG& c, WPARAM key, LPARAM lParam, Reply reply) {
  switch (key) {
    case VK_TAB: {
      // Focus leaves the whole control, not just the list: it goes to the next sibling of the
      // control, or to the parent when the control is the last one.
      HWND next = GetWindow(c.m_hControl(), GW_HWNDNEXT);
      if (!next) next = GetParent(c.m_hControl());
      if (next) {
        SetFocus(next);
        c.ForcePaint();
      }
      reply.Handle(0);
      break;
    }
    case VK_CONTROL:
      // The list's own procedure is called here and its answer returned; marking the message
      // handled keeps it from running a second time.
      reply.Handle(c.Subclasser().CallOldWndProc(c.ListHwnd(), WM_KEYDOWN, VK_CONTROL, lParam));
      break;
    case VK_ESCAPE:
      if (HWND parent = GetParent(c.m_hControl())) SetFocus(parent);
      reply.Handle(0);
      break;
    default:
      break;
  }
}

void OnControlFocus(ucHyperListNG& c, Reply reply) {
  SetFocus(c.ListHwnd());
  // An empty list has no top row to show or select.
  if (c.count() > 0) {
    const int32_t top = c.ItemTopIndex();
    c.ItemEnsureVisible(top);
    c.ItemSelected(top, true);
  }
  list_window::EditEnd(c);
  reply.Handle(1);
}

void OnMouseActivate(ucHyperListNG& c, WPARAM wParam, LPARAM lParam, Reply reply) {
  // Never marked handled: the list's own procedure runs after and its answer stands.
  const HWND focus = GetFocus();
  const HWND keeper = c.EditActive() ? c.EditHwnd() : c.ListHwnd();
  if (focus == keeper) {
    reply.result = c.Subclasser().CallOldWndProc(c.ListHwnd(), WM_MOUSEACTIVATE, wParam, lParam);
    if (c.EditActive()) c.Focus(true);
  } else if (!c.EditActive()) {
    c.Focus(true);
  }
}

}  // namespace

// Keeps the display row and its data row in step. The data row is looked up at the time of the
// call, so code that needs the row's present data after a reorder must translate again, as the
// space key does.
void ucHyperListNG::SetCurrentRow(int32_t displayRow) {
  m_lCurrentItem = displayRow;
  m_lCurrentDataItem = model_.DataRow(displayRow);
}

void ucHyperListNG::WndProc(bool bBefore, bool& bHandled, LRESULT& lReturn, HWND lHwnd, UINT uMsg,
                            WPARAM wParam, LPARAM lParam, LONG_PTR&) {
  if (!bBefore) return;
  Reply reply{bHandled, lReturn};
  if (uMsg == WM_NOTIFY) {
    const auto& hdr = *reinterpret_cast<const NMHDR*>(lParam);
    // Sorted by sender, not by receiving window: the header is a child of the list and notifies
    // it, while the list notifies the control window. The null test keeps a notification without a
    // sender from matching a handle that is not yet set.
    if (hdr.hwndFrom && hdr.hwndFrom == m_hHeader) {
      OnHeaderNotify(*this, hdr, lParam, reply);
    } else if (hdr.hwndFrom && hdr.hwndFrom == m_hList) {
      OnListNotify(*this, hdr, lParam, reply);
    }
    return;
  }
  if (lHwnd == hwnd) {
    if (uMsg == WM_SETFOCUS && m_hList) {
      OnControlFocus(*this, reply);
    } else if (uMsg == WM_TIMER && m_bHeaderTimer && wParam == list_window::kHeaderTimerId) {
      HeaderHotTrackTimer();
    }
  } else if (lHwnd == m_hList) {
    if (uMsg == WM_KEYDOWN) {
      OnListKey(*this, wParam, lParam, reply);
    } else if (uMsg == WM_MOUSEACTIVATE) {
      OnMouseActivate(*this, wParam, lParam, reply);
    } else if (uMsg == WM_NCLBUTTONDOWN && !m_bEditActive && AlphaBarActive()) {
      InvalidateItem(m_lCurrentItem, false);
    }
  } else if (lHwnd == m_hEdit && uMsg == WM_KEYDOWN &&
             (wParam == VK_ESCAPE || wParam == VK_RETURN)) {
    // Return and Escape both end the edit by the same call, and the key is not marked handled, so
    // the edit window still gets it.
    list_window::EditEnd(*this);
  }
}

}  // namespace delmo::controls
