// ucHyperListNG: set-up, the coalesced row count, refresh and sizing, the style routines,
// basic properties and teardown.
#include "controls/listview/uc_hyper_list_ng.h"

#include <ole2.h>
#include <olectl.h>

#include "controls/listview/core/blend_color.h"
#include "controls/listview/display_info.h"
#include "controls/listview/skin/image_drag.h"
#include "controls/listview/skin/skin_header.h"
#include "controls/listview/skin/skin_scrollbars.h"
#include "controls/listview/skin/xp_header.h"
#include "forms/format.h"

namespace delmo::controls {
namespace {

// Posted to the control window by the first row-count change of a batch.
constexpr UINT kSyncItemCount = WM_APP + 0x1F0;

// SWP_FRAMECHANGED makes Windows recompute the frame after a style change, and the other flags
// make SetWindowPos ignore the zero position and size passed with it.
constexpr UINT kStyleFrameFlags =
    SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_FRAMECHANGED | SWP_NOOWNERZORDER;

}  // namespace

ucHyperListNG::ucHyperListNG() {
  INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_LISTVIEW_CLASSES};
  if (!InitCommonControlsEx(&icc)) InitCommonControls();
  model_.SetCountListener([this](int32_t) { OnCountChanged(); });
  // The handler is looked up on each call, so a host may assign or replace eHIndirect at any time
  // after construction; without one, text and image stay as the model passed them.
  model_.SetIndirect([this](int32_t row, int32_t sub, uint32_t mask, std::wstring& text,
                            int32_t& image) {
    if (eHIndirect) eHIndirect(row, sub, mask, text, image);
  });
}

ucHyperListNG::~ucHyperListNG() {
  // The timer goes before the hooks, so no tick arrives at an unhooked window.
  StopHeaderTimer();
  DetachSubclass();
  RevokeRowDrop();
  ReleaseSkins();  // their hooks and covers go while the windows still exist
  EraseItemStore();
  DestroyList();
  // The font goes after DestroyList, once the list and edit windows that draw with it are gone.
  ReleaseObjects();
  m_cSubclass.Terminate();
}

void ucHyperListNG::ReleaseObjects() {
  DestroyFont();
  DeAllocatePointer(L"", true);
}

void ucHyperListNG::RaiseError(const std::wstring& sRtn, int32_t lErr) {
  if (eHErrCond) eHErrCond(sRtn, lErr);
}

// ---------------------------------------------------------------- windows and count

bool ucHyperListNG::DestroyList() {
  imlHeader_.Destroy();
  imlSmall_.Destroy();
  imlLarge_.Destroy();
  imlState_.Destroy();
  if (m_hEdit) {
    DestroyWindow(m_hEdit);
    m_hEdit = nullptr;
  }
  // Without a list, or when Windows refuses to destroy it, the result is false and the handles and
  // counts below keep their values.
  if (!m_hList || !DestroyWindow(m_hList)) return false;
  m_hList = nullptr;
  // The header is a child of the list and dies with it, so only its handle is cleared.
  m_hHeader = nullptr;
  windowCount_ = 0;
  rowsChanged_ = model_.Count() != 0;  // a new list starts with no rows
  return true;
}

// The model calls this after a count change. Adding 1000 rows in one go posts a single message,
// because countPosted_ stays true until WindowProc receives it. Without a list only rowsChanged_
// is noted.
void ucHyperListNG::OnCountChanged() {
  rowsChanged_ = true;
  if (!m_hList || countPosted_ || !hwnd) return;
  // If the post fails the flag stays false, so the next count change tries again.
  countPosted_ = PostMessageW(hwnd, kSyncItemCount, 0, 0) != FALSE;
}

// Runs from the posted message and directly from code that is about to ask the window about a row.
// Whichever comes first does the work; the later call finds rowsChanged_ false and returns.
void ucHyperListNG::FlushItemCount() {
  if (!m_hList || !rowsChanged_) return;
  rowsChanged_ = false;
  const int32_t n = model_.Count();
  // One row added and one removed leave the count equal, so no count is sent, but the rows have
  // still moved and the repaint below is needed.
  if (n != windowCount_) {
    // The flags keep the scroll position and leave the invalidation to the single InvalidateRect
    // below.
    SendMessageW(m_hList, LVM_SETITEMCOUNT, static_cast<WPARAM>(n),
                 LVSICF_NOINVALIDATEALL | LVSICF_NOSCROLL);
    windowCount_ = n;
  }
  // Inserted and removed rows move the ones below them.
  InvalidateRect(m_hList, nullptr, FALSE);
}

void ucHyperListNG::Created() {
  SetWindowLongPtrW(hwnd, GWL_STYLE, GetWindowLongPtrW(hwnd, GWL_STYLE) | WS_TABSTOP);
}

LRESULT ucHyperListNG::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case kSyncItemCount:
      // Cleared before the flush, so that a count change made from then on can post a new message.
      countPosted_ = false;
      FlushItemCount();
      return 0;
    case WM_SIZE:
      UserControl_Resize();
      break;
    case WM_SHOWWINDOW:
      SkinsFollowShow(wp != FALSE);
      break;
    default:
      break;
  }
  return UserControl::WindowProc(msg, wp, lp);
}

void ucHyperListNG::UserControl_Resize() { Resize(); }

void ucHyperListNG::Resize() {
  if (!hwnd || !m_hList) return;
  RECT rc{};
  GetClientRect(hwnd, &rc);
  // The list gets its new size first, because the scroll bar and header skins are then brought
  // into line with it.
  SetWindowPos(m_hList, nullptr, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top,
               SWP_NOZORDER | SWP_NOOWNERZORDER);
  if (skins_.scrollbars) skins_.scrollbars->Resize();
  if (skins_.header) skins_.header->Refresh();
}

bool ucHyperListNG::InitList(int32_t lCount, int32_t lSubItemCt) {
  const Outcome o = model_.InitList(lCount, lSubItemCt);
  if (!o.ok()) RaiseError(L"InitList", o.err);
  return o.ok();
}

void ucHyperListNG::ListMode(int32_t mode) {
  // The range check must precede the cast, since any other number would name no mode; such a value
  // leaves the mode as it was. The controls:: prefix is needed because the method name hides the
  // enum.
  if (mode >= 0 && mode <= 2) model_.SetMode(static_cast<controls::ListMode>(mode));
}

// ---------------------------------------------------------------- refresh

void ucHyperListNG::Refresh() {
  if (m_hList) InvalidateRect(m_hList, nullptr, FALSE);
}

void ucHyperListNG::ListRefresh(bool bErase) {
  if (m_hList) InvalidateRect(m_hList, nullptr, bErase ? TRUE : FALSE);
}

void ucHyperListNG::InvalidateItem(int32_t lItem, bool bCheckOnly) {
  if (!m_hList) return;
  // The window may not have heard of a freshly added row yet, and LVM_GETITEMRECT would then fail
  // for it.
  FlushItemCount();
  RECT rc{};
  // LVM_GETITEMRECT reads the wanted part of the item from rc.left and then overwrites the whole
  // rectangle.
  rc.left = LVIR_LABEL;
  if (!SendMessageW(m_hList, LVM_GETITEMRECT, static_cast<WPARAM>(lItem), reinterpret_cast<LPARAM>(&rc)))
    return;
  // The check box strip is measured back from the label: a label starting at x 60 gives 26 to 44.
  // Top and bottom stay those of the row.
  if (bCheckOnly) {
    const LONG label = rc.left;
    rc.left = label - 34;
    rc.right = label - 16;
  } else {
    RECT client{};
    GetClientRect(m_hList, &client);
    rc.left = 0;
    rc.right = client.right - 18;
  }
  InvalidateRect(m_hList, &rc, FALSE);
}

// Repaints a row after a Let only when the window shows it.
void ucHyperListNG::InvalidateShownRow(int32_t position) {
  // Rows at or past windowCount_ are unknown to the window; the pending flush repaints them.
  if (!m_hList || position < 0 || position >= windowCount_) return;
  const auto top = static_cast<int32_t>(SendMessageW(m_hList, LVM_GETTOPINDEX, 0, 0));
  const auto page = static_cast<int32_t>(SendMessageW(m_hList, LVM_GETCOUNTPERPAGE, 0, 0));
  // The page count covers only fully visible rows, so the upper bound is inclusive to catch a
  // partly shown last one: top 10 and page 20 accept rows 10 to 30.
  if (position >= top && position <= top + page) InvalidateItem(position, false);
}

void ucHyperListNG::ForcePaint() {
  if (m_hList) UpdateWindow(m_hList);
}

// ---------------------------------------------------------------- style routines

void ucHyperListNG::ModifyWindowStyle(HWND h, int index, LONG_PTR lSet, LONG_PTR lClear) {
  if (!h) return;
  const LONG_PTR style = GetWindowLongPtrW(h, index);
  // Clearing comes before setting, so a bit in both masks ends up set: style 5 with lClear 1 and
  // lSet 2 gives 6.
  const LONG_PTR changed = (style & ~lClear) | lSet;
  if (changed == style) return;  // the frame recalculation is a costly round trip for nothing
  SetWindowLongPtrW(h, index, changed);
  SetWindowPos(h, nullptr, 0, 0, 0, 0, kStyleFrameFlags);
}

void ucHyperListNG::SetStyle(LONG_PTR lSet, LONG_PTR lClear) {
  ModifyWindowStyle(m_hList, GWL_STYLE, lSet, lClear);
}

void ucHyperListNG::SetExtendedStyle(DWORD lSet, DWORD lClear) {
  if (!m_hList) return;
  const auto ex = static_cast<DWORD>(SendMessageW(m_hList, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0));
  const DWORD changed = (ex & ~lClear) | lSet;
  // The zero mask makes the list replace all its extended styles, which is why the full merged
  // value is sent and not just the changed bits.
  if (changed != ex) SendMessageW(m_hList, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, static_cast<LPARAM>(changed));
}

// ---------------------------------------------------------------- basic properties

void ucHyperListNG::UseUnicode(bool value) {
  useUnicode_ = value;
  EditSetFont();
  ListRefresh(true);
}

bool ucHyperListNG::Focus() const { return m_hList && GetFocus() == m_hList; }

void ucHyperListNG::Focus(bool value) {
  if (m_hList) PostMessageW(m_hList, value ? WM_SETFOCUS : WM_KILLFOCUS, 0, 0);
}

void ucHyperListNG::TextAlignment(int32_t value) {
  if (!m_hList) return;
  LONG_PTR ex = GetWindowLongPtrW(m_hList, GWL_EXSTYLE);
  if (value == 0) ex &= ~static_cast<LONG_PTR>(WS_EX_RTLREADING);
  if (value == 1) ex |= WS_EX_RTLREADING;
  SetWindowLongPtrW(m_hList, GWL_EXSTYLE, ex);
  textAlignment_ = value;
}

void ucHyperListNG::ScaleMode(int32_t v) {
  // A value outside 1 to 7 is ignored and the previous scale stays.
  if (v >= 1 && v <= 7) scaleMode_ = v;
}

float ucHyperListNG::ScaleWidth() const {
  RECT rc{};
  // Without a window the rectangle stays zero, so a width of 0 pixels is converted.
  if (hwnd) GetClientRect(hwnd, &rc);
  return forms::PixelsToScale(rc.right - rc.left, scaleMode_, true);
}

float ucHyperListNG::ScaleHeight() const {
  RECT rc{};
  if (hwnd) GetClientRect(hwnd, &rc);
  return forms::PixelsToScale(rc.bottom - rc.top, scaleMode_, false);
}

bool ucHyperListNG::IsUnicode(const std::wstring& sText) {
  // The test is for code units above 255: é (233) does not count, the euro sign (8364) does. Empty
  // text gives false.
  for (wchar_t c : sText)
    if (static_cast<unsigned>(c) > 255) return true;
  return false;
}

int32_t ucHyperListNG::TranslateColor(int32_t oColor, HPALETTE hPal) {
  COLORREF rgb = 0;
  // Resolves system colour values such as 0x8000000F, the default header colour, to the current
  // RGB; -1 reports a failed translation.
  if (FAILED(OleTranslateColor(static_cast<OLE_COLOR>(oColor), hPal, &rgb))) return -1;
  return static_cast<int32_t>(rgb);
}

void ucHyperListNG::StringToPointer(const std::wstring& s, wchar_t* lpBuffer, int capacity) {
  CopyTextBounded(s, lpBuffer, capacity);
}

std::wstring ucHyperListNG::PointerToString(const wchar_t* lpsz) {
  return lpsz ? std::wstring(lpsz) : std::wstring();
}

int32_t ucHyperListNG::BlendColor(int32_t lColor, int32_t lAlpha) {
  // The namespace must be spelled out, or the call would find this method itself and recurse.
  return controls::BlendColor(lColor, lAlpha);
}

bool ucHyperListNG::BackgroundPicture(const std::wstring& sPath, int32_t eStyle, bool bCenter) {
  if (!m_hList) {
    RaiseError(L"BackgroundPicture", ERROR_INVALID_WINDOW_HANDLE);
    return false;
  }
  LVBKIMAGEW image{};
  // A style of -1 removes the picture, and sPath is not read.
  if (eStyle == -1) {
    image.ulFlags = LVBKIF_SOURCE_NONE;
    image.xOffsetPercent = 3;
    image.yOffsetPercent = 3;
    SendMessageW(m_hList, LVM_SETBKIMAGEW, 0, reinterpret_cast<LPARAM>(&image));
    m_bBackgroundSet = false;
    return true;
  }
  // The list cannot load a file itself (it refuses a URL source), so we hand it a bitmap.
  auto bitmap = static_cast<HBITMAP>(
      LoadImageW(nullptr, sPath.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
  if (!bitmap) {
    // Read at once, before another call can overwrite it. Should it be 0, file not found is
    // reported instead, so the event carries a real error code.
    const DWORD err = GetLastError();
    RaiseError(L"BackgroundPicture", err ? static_cast<int32_t>(err) : ERROR_FILE_NOT_FOUND);
    return false;
  }
  image.ulFlags = static_cast<ULONG>(eStyle) | LVBKIF_SOURCE_HBITMAP;
  image.hbm = bitmap;
  // Centring applies only to style 0, the untiled picture; for other styles bCenter has no effect.
  if (bCenter && eStyle == 0) {
    image.xOffsetPercent = 50;
    image.yOffsetPercent = 50;
  }
  m_bBackgroundSet = true;
  // Once accepted, the bitmap belongs to the list and must not be deleted here; a refused one is
  // still ours and is freed. The text background is set to none so the picture shows behind the
  // labels.
  if (SendMessageW(m_hList, LVM_SETBKIMAGEW, 0, reinterpret_cast<LPARAM>(&image)))
    SendMessageW(m_hList, LVM_SETTEXTBKCOLOR, 0, static_cast<LPARAM>(CLR_NONE));
  else
    DeleteObject(bitmap);
  return true;
}

}  // namespace delmo::controls
