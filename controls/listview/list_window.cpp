// Window side of ucHyperListNG: the list and edit windows, their subclassing, the header
// timer and the edit's font.
#include "controls/listview/list_window.h"

#include <string>

#include "controls/listview/uc_hyper_list_ng.h"

namespace delmo::controls {
namespace {

// WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_BORDER | WS_TABSTOP | LVS_REPORT |
// LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_SORTASCENDING | LVS_SHAREIMAGELISTS | LVS_OWNERDATA
constexpr DWORD kListStyle = 0x5281105D;
// WS_CHILD | WS_CLIPSIBLINGS | WS_BORDER, hidden until an edit starts.
constexpr DWORD kEditStyle = 0x44800000;

// Messages of each window, all seen before the window's own procedure. WM_SIZE of the
// control window is the control's own procedure's.
constexpr UINT kControlMessages[] = {WM_NOTIFY, WM_SETFOCUS};
constexpr UINT kListMessages[] = {WM_KEYDOWN, WM_NOTIFY, WM_MOUSEACTIVATE, WM_NCLBUTTONDOWN};
constexpr UINT kEditMessages[] = {WM_KEYDOWN};

}  // namespace

bool ucHyperListNG::CreateList() {
  StopHeaderTimer();
  DetachSubclass();
  DestroyList();
  if (!hwnd) return false;
  RECT rc{};
  GetClientRect(hwnd, &rc);
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  m_hList = CreateWindowExW(0, WC_LISTVIEWW, L"", kListStyle, 0, 0, rc.right - rc.left,
                            rc.bottom - rc.top, hwnd, nullptr, instance, nullptr);
  if (!m_hList) return false;
  m_hEdit = CreateWindowExW(0, L"edit", L"", kEditStyle, 0, 0, 0, 0, m_hList, nullptr, instance,
                            nullptr);
  SendMessageW(m_hList, CCM_SETUNICODEFORMAT, TRUE, 0);
  // Without it Wine's list asks for no state at all: check boxes and ghosting never show.
  SendMessageW(m_hList, LVM_SETCALLBACKMASK, LVIS_STATEIMAGEMASK | LVIS_CUT, 0);
  m_hHeader = reinterpret_cast<HWND>(SendMessageW(m_hList, LVM_GETHEADER, 0, 0));
  BorderStyle(BorderStyle());
  // A list made again keeps the view and the check boxes the control holds.
  if (ViewMode() != 1) SetStyle(ViewMode() & 3, 3);
  if (CheckBoxes()) SetExtendedStyle(LVS_EX_CHECKBOXES, 0);
  if (FontHandle()) SendMessageW(m_hList, WM_SETFONT, reinterpret_cast<WPARAM>(FontHandle()), FALSE);
  {
    // Columns added before the window existed live in the model only.
    m_bOwnHeaderChange = true;
    const auto& columns = model_.Columns();
    for (size_t i = 0; i < columns.size(); ++i) {
      std::wstring text = columns[i].text;
      LVCOLUMNW lvc{};
      lvc.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT;
      lvc.fmt = i == 0 ? 0 : columns[i].align;
      lvc.cx = columns[i].width;
      lvc.pszText = text.data();
      SendMessageW(m_hList, LVM_INSERTCOLUMNW, i, reinterpret_cast<LPARAM>(&lvc));
    }
    m_bOwnHeaderChange = false;
  }
  AttachSubclass();
  if (m_hEdit) {
    EditSetFont();
    SubItemsEdit(false);
  }
  FlushItemCount();
  return true;
}

void ucHyperListNG::AttachSubclass() {
  if (!m_hList) return;
  auto hook = [this](HWND h, const auto& messages) {
    if (!m_cSubclass.Subclass(h, this, 0, true)) return;
    for (UINT m : messages) m_cSubclass.AddMessage(h, m, GXMSubclass::kBefore);
  };
  if (hwnd) hook(hwnd, kControlMessages);
  hook(m_hList, kListMessages);
  if (m_hEdit) hook(m_hEdit, kEditMessages);
}

void ucHyperListNG::DetachSubclass() {
  if (!m_hList) return;
  auto unhook = [this](HWND h, const auto& messages) {
    for (UINT m : messages) m_cSubclass.DeleteMessage(h, m, GXMSubclass::kBefore);
    m_cSubclass.UnSubclass(h);
  };
  if (hwnd) unhook(hwnd, kControlMessages);
  unhook(m_hList, kListMessages);
  if (m_hEdit) unhook(m_hEdit, kEditMessages);
}

void ucHyperListNG::StartHeaderTimer() {
  if (m_bHeaderTimer || !hwnd) return;
  m_cSubclass.AddMessage(hwnd, WM_TIMER, GXMSubclass::kBefore);
  SetTimer(hwnd, list_window::kHeaderTimerId, list_window::kHeaderTimerMs, nullptr);
  m_bHeaderTimer = true;
}

void ucHyperListNG::StopHeaderTimer() {
  if (!m_bHeaderTimer) return;
  KillTimer(hwnd, list_window::kHeaderTimerId);
  m_cSubclass.DeleteMessage(hwnd, WM_TIMER, GXMSubclass::kBefore);
  m_bHeaderTimer = false;
  m_lHotTicks = 0;
}

void ucHyperListNG::EditSetFont() {
  if (!m_hList || !m_hEdit) return;
  const LRESULT font = SendMessageW(m_hList, WM_GETFONT, 0, 0);
  SendMessageW(m_hEdit, WM_SETFONT, static_cast<WPARAM>(font), TRUE);
}

}  // namespace delmo::controls
