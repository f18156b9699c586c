/*
 * Draws a list's column header with the visual style into a child window laid over the real
 * header. Attach creates that cover, subclasses the header and places the cover; mouse messages
 * then update a paint state and a hot column, and WM_PAINT redraws the columns through the themed
 * drawing class. Column rectangles and texts are asked from the controls at each paint, not
 * cached. Within that class the part must be drawn before its text or icon, because drawing it
 * sets the rectangle they work from.
 */
#include "controls/listview/skin/xp_header.h"

#include <vsstyle.h>

namespace delmo::controls {
namespace {

// Attach registers and Cleanup removes the messages from this one list, so a new case in WndProc
// needs an entry here as well.
constexpr UINT kHeaderMessages[] = {WM_PAINT, WM_MOUSEMOVE, WM_MOUSELEAVE, WM_LBUTTONDOWN,
                                    WM_LBUTTONUP, WM_ERASEBKGND, WM_SIZE, WM_STYLECHANGED};
constexpr int32_t kPartHeight = 19;

// One theme handle for a scope.
struct Theme {
  Theme(HWND h, const std::wstring& cls) : handle(ThemeOpener()(h, cls.c_str())) {}
  ~Theme() {
    if (handle) CloseThemeData(handle);
  }
  HTHEME handle;
};

}  // namespace

// Returns a reference to a function-local static, so an assignment through it changes how later
// Theme objects open their handle.
OpenThemeFn& ThemeOpener() {
  static OpenThemeFn open = [](HWND h, const wchar_t* cls) { return OpenThemeData(h, cls); };
  return open;
}

// The first non-empty answer is cached, including "None" when no theme opens, so a later theme
// change does not show. Without a window or class the result is empty and the next call tries
// again.
std::wstring clsXPStyle::ThemeName() {
  if (!themeName_.empty() || !ParentHwnd || Class.empty()) return themeName_;
  Theme t(ParentHwnd, Class);
  if (!t.handle) return themeName_ = L"None";
  wchar_t file[260]{}, colour[260]{};
  GetCurrentThemeName(file, 260, colour, 260, nullptr, 0);
  return themeName_ = colour;
}

void clsXPStyle::DrawPart() {
  Theme t(ParentHwnd, Class);
  part_ = {Left, Top, Left + Width, Top + Height};
  if (t.handle) DrawThemeParentBackground(ParentHwnd, hdc, &part_);
}

// Stores the target rectangle in part_, which the text, icon and edge calls read afterwards. A
// missing theme returns true with nothing drawn; false means a theme call failed.
bool clsXPStyle::UxDrawPart(bool bPaintParent) {
  Theme t(ParentHwnd, Class);
  if (!t.handle) return true;
  part_ = {Left, Top, Left + Width, Top + Height};
  if (bPaintParent && FAILED(DrawThemeParentBackground(ParentHwnd, hdc, &part_))) return false;
  return DrawThemeBackground(t.handle, hdc, PartID, State, &part_, &part_) == S_OK;
}

// The string drawn comes from the Text member, so set that before the call. lOffset shifts both
// edges of the content rectangle and keeps its width: -12 pulls right-aligned text 12 pixels in
// from the edge.
bool clsXPStyle::UxDrawText(const std::wstring&, int32_t lOffset, DWORD eFlags, bool bFit) {
  Theme t(ParentHwnd, Class);
  if (!t.handle || Text.empty()) return true;
  RECT rc{};
  if (FAILED(GetThemeBackgroundContentRect(t.handle, hdc, PartID, State, &part_, &rc))) return false;
  rc.left += lOffset;
  rc.right += lOffset;
  if (bFit) {
    RECT extent{};
    GetThemeTextExtent(t.handle, hdc, PartID, State, Text.c_str(), -1, eFlags, &rc, &extent);
  }
  return DrawThemeText(t.handle, hdc, PartID, State, Text.c_str(), -1, eFlags, 0, &rc) == S_OK;
}

bool clsXPStyle::UxDrawIcon(int32_t) {
  Theme t(ParentHwnd, Class);
  if (!t.handle || IconIndex < 0 || !ImlHwnd) return true;
  RECT rc{};
  if (FAILED(GetThemeBackgroundContentRect(t.handle, hdc, PartID, State, &part_, &rc))) return false;
  IMAGEINFO info{};
  ImageList_GetImageInfo(ImlHwnd, IconIndex, &info);
  // The image keeps its own size, 2 pixels in from the content corner: a 16 x 16 image in content
  // starting at (3, 3) fills (5, 5) to (21, 21).
  rc.left += 2;
  rc.top += 2;
  rc.right = rc.left + (info.rcImage.right - info.rcImage.left);
  rc.bottom = rc.top + (info.rcImage.bottom - info.rcImage.top);
  return DrawThemeIcon(t.handle, hdc, PartID, State, &rc, ImlHwnd, IconIndex) == S_OK;
}

bool clsXPStyle::UxDrawEdge(UINT eEdge, UINT eFlags) {
  Theme t(ParentHwnd, Class);
  if (!t.handle) return true;
  RECT content{};
  if (FAILED(GetThemeBackgroundContentRect(t.handle, hdc, PartID, State, &part_, &content))) return false;
  // part_ shrinks to the content area here, so text or icons drawn after an edge are placed inside
  // it, and a second edge call starts from the smaller rectangle.
  part_ = content;
  RECT out{};
  return DrawThemeEdge(t.handle, hdc, PartID, State, &part_, eEdge, eFlags, &out) == S_OK;
}

clsXPHeader::clsXPHeader() { InitCommonControls(); }

int32_t clsXPHeader::ColumnCount() const {
  return hHeader_ ? static_cast<int32_t>(SendMessageW(hHeader_, HDM_GETITEMCOUNT, 0, 0)) : 0;
}

// The header's format flag tells whether the column shows an image, and the list supplies the
// index. -1 means the column has none.
int32_t clsXPHeader::ColumnIcon(int32_t lColumn) const {
  if (!hHeader_) return 0;
  HDITEMW hdi{};
  hdi.mask = HDI_FORMAT;
  SendMessageW(hHeader_, HDM_GETITEMW, static_cast<WPARAM>(lColumn), reinterpret_cast<LPARAM>(&hdi));
  if (!(hdi.fmt & HDF_IMAGE)) return -1;
  LVCOLUMNW col{};
  col.mask = LVCF_IMAGE;
  SendMessageW(hList_, LVM_GETCOLUMNW, static_cast<WPARAM>(lColumn), reinterpret_cast<LPARAM>(&col));
  return col.iImage;
}

int32_t clsXPHeader::ColumnWidth(int32_t lColumn) const {
  if (!hList_ || !hHeader_) return 0;
  return static_cast<int32_t>(SendMessageW(hList_, LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(lColumn), 0));
}

int32_t clsXPHeader::ColumnAlign(int32_t i) const {
  LVCOLUMNW col{};
  col.mask = LVCF_FMT;
  SendMessageW(hList_, LVM_GETCOLUMNW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&col));
  // The low two bits hold the justification: 0 left, 1 right, 2 centre. The mask keeps the result
  // within 0 to 3, which PaintHeader relies on to index its four-entry table.
  return col.fmt & 3;
}

std::wstring clsXPHeader::ColumnText(int32_t i) const {
  if (!hList_ || !hHeader_) return {};
  wchar_t buffer[131]{};
  LVCOLUMNW col{};
  col.mask = LVCF_TEXT;
  col.pszText = buffer;
  // The count includes the terminating null, so a longer caption is cut to 130 characters.
  col.cchTextMax = 131;
  SendMessageW(hList_, LVM_GETCOLUMNW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&col));
  return buffer;
}

bool clsXPHeader::InitImlHeader() {
  if (!hList_) return false;
  if (hImlHeader_) ImageList_Destroy(hImlHeader_);
  hImlHeader_ = ImageList_Create(16, 16, ILC_COLOR32 | ILC_MASK, 0, 0);
  return hImlHeader_ != nullptr;
}

bool clsXPHeader::Attach(HWND hList, HWND hParent) {
  if (!hParent || !hList) return false;
  hList_ = hList;
  hParent_ = hParent;
  InitImlHeader();
  hHeader_ = reinterpret_cast<HWND>(SendMessageW(hList, LVM_GETHEADER, 0, 0));
  if (!hHeader_) return false;
  // A Static without SS_NOTIFY is transparent to hit testing, so the mouse still reaches the
  // header underneath. It starts hidden with no size; PositionCoverWindow gives it both.
  hCover_ = CreateWindowExW(WS_EX_TRANSPARENT, L"Static", L"", WS_CHILD, 0, 0, 0, 0, hParent, nullptr,
                            GetModuleHandleW(nullptr), nullptr);
  // Without a theme the cover would leave a blank strip: the header keeps painting itself.
  Theme probe(hCover_, L"Header");
  if (!hCover_ || !probe.handle) {
    Cleanup();
    return false;
  }
  style_ = clsXPStyle{};
  subclass_ = std::make_unique<GXMSubclass>();
  if (subclass_->Subclass(hHeader_, this, 0, true)) {
    for (UINT m : kHeaderMessages) subclass_->AddMessage(hHeader_, m, GXMSubclass::kBefore);
    subclassed_ = true;
  }
  // Comes last because it also sets active_, and WndProc ignores messages until then.
  PositionCoverWindow();
  return true;
}

void clsXPHeader::ShowCoverWindow(bool show) {
  if (!hCover_) return;
  ShowWindow(hCover_, show ? SW_SHOWNORMAL : SW_HIDE);
  active_ = show;
}

void clsXPHeader::PositionCoverWindow() {
  if (!hHeader_ || !hCover_) return;
  RECT r{};
  GetWindowRect(hHeader_, &r);
  // The cover is a child of hParent_, so the header's screen corners are converted to that
  // window's client coordinates.
  MapWindowPoints(nullptr, hParent_, reinterpret_cast<POINT*>(&r), 2);
  const bool vbar = (GetWindowLongPtrW(hList_, GWL_STYLE) & WS_VSCROLL) != 0;
  // Leaves room for the vertical bar: with a 300-pixel header and a 17-pixel bar the cover is 283
  // wide.
  const int sb = vbar ? GetSystemMetrics(SM_CXVSCROLL) : 0;
  SetWindowPos(hCover_, HWND_TOP, r.left, r.top, r.right - r.left - sb, r.bottom - r.top,
               SWP_SHOWWINDOW | SWP_NOACTIVATE);
  ShowCoverWindow(true);
}

// Reads the current cursor position, not a message's coordinates, and returns -1 when it is over
// no column.
int32_t clsXPHeader::HitTestCursor() const {
  POINT pt{};
  GetCursorPos(&pt);
  ScreenToClient(hHeader_, &pt);
  for (int32_t i = 0; i < ColumnCount(); ++i) {
    RECT r{};
    SendMessageW(hHeader_, HDM_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r));
    if (PtInRect(&r, pt)) return i;
  }
  return -1;
}

void clsXPHeader::PaintHeader(HDC dc, int32_t state, int32_t hot) {
  const int32_t n = ColumnCount();
  RECT client{};
  GetClientRect(hList_, &client);
  Theme theme(hCover_, L"Header");
  for (int32_t i = 0; i < n; ++i) {
    RECT r{};
    SendMessageW(hHeader_, HDM_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r));
    // The last column is stretched to the list's right edge so no gap stays unpainted: in a
    // 300-pixel client area, a last column spanning 100 to 180 is drawn from 100 to 300.
    if (r.right > client.right || i == n - 1) r.right = client.right;
    style_.hdc = dc;
    style_.ParentHwnd = hCover_;
    style_.Top = 0;
    style_.Left = r.left;
    style_.Height = kPartHeight;
    style_.Width = r.right - r.left;
    style_.PartID = HP_HEADERITEM;
    style_.State = i == hot ? state : HIS_NORMAL;
    style_.UxDrawPart(false);
    const std::wstring text = ColumnText(i);
    if (text.empty()) continue;
    // Indexed by ColumnAlign: left, right, centre, and the left entry again for the remaining
    // value 3.
    static constexpr struct { int32_t offset; DWORD flags; } kAlign[] = {
        {4, DT_VCENTER}, {-12, DT_RIGHT | DT_VCENTER}, {0, DT_CENTER | DT_VCENTER}, {4, DT_VCENTER}};
    const auto& a = kAlign[ColumnAlign(i)];
    style_.Text = text;
    style_.UxDrawText(text, a.offset, a.flags, false);
  }
}

void clsXPHeader::Cleanup() {
  // Makes a repeated call harmless, such as Reset followed by the destructor.
  if (!hHeader_ && !hCover_) return;
  if (subclassed_ && subclass_) {
    // Needs hHeader_, so the unhooking runs before the handles are cleared below.
    for (UINT m : kHeaderMessages) subclass_->DeleteMessage(hHeader_, m, GXMSubclass::kBefore);
    subclass_->UnSubclass(hHeader_);
  }
  subclassed_ = false;
  if (hImlHeader_) ImageList_Destroy(hImlHeader_);
  if (hCover_) DestroyWindow(hCover_);
  hCover_ = nullptr;
  hImlHeader_ = nullptr;
  hParent_ = hHeader_ = nullptr;
  active_ = false;
  subclass_.reset();
}

void clsXPHeader::WndProc(bool bBefore, bool& bHandled, LRESULT& lReturn, HWND lHwnd, UINT uMsg,
                          WPARAM wParam, LPARAM lParam, LONG_PTR&) {
  if (!bBefore || !active_ || lHwnd != hHeader_) return;
  switch (uMsg) {
    case WM_LBUTTONDOWN:
      paintState_ = 1;
      buttonDown_ = true;
      // Sent directly, WM_PAINT runs the case below at once, with no need for an invalid region.
      // The pressed column is the hotItem_ found by the last mouse move.
      SendMessageW(hHeader_, WM_PAINT, 0, 0);
      break;
    case WM_LBUTTONUP:
      paintState_ = 0;
      buttonDown_ = false;
      SendMessageW(hHeader_, WM_PAINT, 0, 0);
      break;
    case WM_MOUSELEAVE:
      paintState_ = 0;
      SendMessageW(hHeader_, WM_PAINT, 0, 0);
      break;
    case WM_MOUSEMOVE:
      // A negative value means the left button is held. Moves are then ignored, so the pressed
      // column stays the same during a drag.
      if (GetAsyncKeyState(VK_LBUTTON) >= 0) {
        hotItem_ = HitTestCursor();
        paintState_ = 2;
        if (!buttonDown_) SendMessageW(hHeader_, WM_PAINT, 0, 0);
        // A leave request is used up by one WM_MOUSELEAVE, so each move renews it; otherwise the
        // hot look would remain after the cursor has gone.
        TRACKMOUSEEVENT tme{sizeof(tme), TME_LEAVE, hHeader_, 0};
        TrackMouseEvent(&tme);
      }
      break;
    case WM_SIZE:
    case WM_STYLECHANGED:
      PositionCoverWindow();
      break;
    case WM_PAINT: {
      bHandled = true;
      // A paint that arrives while one is in progress goes to the header's own procedure, which
      // stops recursion.
      if (inPaint_) {
        lReturn = subclass_->CallOldWndProc(lHwnd, uMsg, wParam, lParam);
        break;
      }
      inPaint_ = true;
      PAINTSTRUCT ps;
      // Drawing goes to the cover's DC, but the header still needs BeginPaint and EndPaint to
      // validate its update region, or Windows would keep sending WM_PAINT.
      BeginPaint(hHeader_, &ps);
      HDC dc = GetDC(hCover_);
      // paintState_ is not a theme state and must be mapped: 1 becomes HIS_PRESSED, which is 3,
      // and 2 becomes HIS_HOT. After a mouse leave it is 0, so even the remembered hot column is
      // drawn normal.
      PaintHeader(dc, paintState_ == 1 ? HIS_PRESSED : paintState_ == 2 ? HIS_HOT : HIS_NORMAL, hotItem_);
      ReleaseDC(hCover_, dc);
      EndPaint(hHeader_, &ps);
      inPaint_ = false;
      lReturn = 0;
      break;
    }
    case WM_ERASEBKGND:
      bHandled = true;
      // Nonzero reports the background as erased, so the header does not wipe its area before a
      // paint.
      lReturn = 1;
      break;
    default:
      break;
  }
}

}  // namespace delmo::controls
