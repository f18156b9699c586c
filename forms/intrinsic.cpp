// The system's own controls, wrapped: Label, CheckBox, TextBox, ListBox.
#include "forms/access_key.h"
#include "forms/controls.h"
#include "forms/form.h"
#include "forms/window_text.h"

namespace delmo::forms {

namespace {
// Calling an empty std::function throws, so events without a handler are skipped here.
void Fire(const std::function<void()>& event) {
  if (event) event();
}
}  // namespace

// ---- SolidBrush ----

SolidBrush::~SolidBrush() {
  if (brush_) DeleteObject(brush_);
}

// A new colour deletes the brush at once and get makes the next one on demand. A handle taken from
// get must therefore not be kept across a colour change.
void SolidBrush::set(COLORREF c) {
  if (c == color_) return;
  color_ = c;
  if (brush_) DeleteObject(brush_);
  brush_ = nullptr;
}

HBRUSH SolidBrush::get() {
  if (!brush_) brush_ = CreateSolidBrush(color_);
  return brush_;
}

// ---- Label ----

bool Label::Create(HWND parent, int left, int top, int width, int height, std::wstring_view caption, DWORD align) {
  // The class is registered once; if that fails, no label can be created in this run.
  static const bool registered = [] {
    WNDCLASSEXW wc{sizeof(wc)};
    wc.lpfnWndProc = Proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = L"DELMO.Label";
    return RegisterClassExW(&wc) != 0;
  }();
  if (!registered) return false;
  // Translates the static-control alignment into DrawTextW flags; types other than centre and
  // right count as left.
  format_ = (align & SS_TYPEMASK) == SS_CENTER ? DT_CENTER : (align & SS_TYPEMASK) == SS_RIGHT ? DT_RIGHT : DT_LEFT;
  caption_ = caption;
  return CreateChild(parent, L"DELMO.Label", caption, WS_VISIBLE, 0, left, top, width, height);
}

// The same text causes neither a repaint nor Change. Change is raised last, so its handler finds
// the new caption in place, and it is raised even before a window exists.
void Label::SetCaption(std::wstring_view caption) {
  if (caption_ == caption) return;
  caption_ = caption;
  if (hwnd) {
    DefWindowProcW(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(caption_.c_str()));  // readable, not drawn
    InvalidateRect(hwnd, nullptr, FALSE);
  }
  Fire(Change);
}

void Label::SetForeColor(COLORREF c) {
  fore_ = c;
  // No erase is needed, since Paint fills the whole client area.
  if (hwnd) InvalidateRect(hwnd, nullptr, FALSE);
}

void Label::SetBackColor(COLORREF c) {
  back_.set(c);
  if (hwnd) InvalidateRect(hwnd, nullptr, FALSE);
}

// Serves both WM_PAINT and WM_PRINTCLIENT. The DC belongs to the caller, so the font selected
// before is put back; without a font of its own the label draws with the one in the DC.
void Label::Paint(HDC dc) {
  RECT rc;
  GetClientRect(hwnd, &rc);
  FillRect(dc, &rc, back_.get());
  HGDIOBJ old_font = font_ ? SelectObject(dc, font_) : nullptr;
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, IsWindowEnabled(hwnd) ? fore_ : GetSysColor(COLOR_GRAYTEXT));
  DrawTextW(dc, caption_.c_str(), static_cast<int>(caption_.size()), &rc, format_ | DT_WORDBREAK);
  if (old_font) SelectObject(dc, old_font);
}

LRESULT CALLBACK Label::Proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  auto* self = dynamic_cast<Label*>(Control::FromHwnd(h));
  if (!self) return DefWindowProcW(h, msg, wp, lp);
  try {
    // A Click handler may unload and reopen the form that holds this label; the count keeps the
    // form, and the label with it, from being renewed meanwhile.
    Form::InUse busy(h);
    switch (msg) {
      case WM_ERASEBKGND:
        // Claims the background as erased; Paint fills it, which avoids a flash between the two.
        return 1;
      case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(h, &ps);
        self->Paint(dc);
        EndPaint(h, &ps);
        return 0;
      }
      case WM_PRINTCLIENT:
        self->Paint(reinterpret_cast<HDC>(wp));
        return 0;
      case WM_SETFONT:
        // DefWindowProcW stores no font for a window class like this one, so the label keeps the
        // handle and answers WM_GETFONT itself. The low word of lParam asks for a redraw.
        self->font_ = reinterpret_cast<HFONT>(wp);
        if (LOWORD(lp)) InvalidateRect(h, nullptr, FALSE);
        return 0;
      case WM_GETFONT:
        return reinterpret_cast<LRESULT>(self->font_);
      case WM_ENABLE:
        // Paint picks the text colour by the enabled state, so a change needs a redraw.
        InvalidateRect(h, nullptr, FALSE);
        break;
      case WM_LBUTTONUP:
        Fire(self->Click);
        return 0;
    }
  } catch (...) {
    // Never let an exception leave a window procedure.
  }
  return DefWindowProcW(h, msg, wp, lp);
}

// ---- CheckBox ----

bool CheckBox::Create(HWND parent, int left, int top, int width, int height, std::wstring_view caption,
                      int value) {
  // BS_3STATE: the button never changes itself; Value decides what it shows.
  if (!CreateChild(parent, L"BUTTON", caption, WS_VISIBLE | WS_TABSTOP | BS_3STATE, 0, left, top, width, height))
    return false;
  // A start value outside 0 to 2 becomes 0. It is set directly and not through SetValue, so
  // creation raises no Click.
  value_ = (value >= 0 && value <= 2) ? value : 0;
  SendMessageW(hwnd, BM_SETCHECK, static_cast<WPARAM>(value_), 0);
  return true;
}

// Code and user clicks both end here, so either raises Click when the value changes. An unchanged
// or out-of-range value does nothing, which also ends the recursion when a handler sets the same
// value again.
void CheckBox::SetValue(int value) {
  if (value < 0 || value > 2 || value == value_) return;
  value_ = value;
  if (hwnd) SendMessageW(hwnd, BM_SETCHECK, static_cast<WPARAM>(value_), 0);
  Fire(Click);
}

void CheckBox::SetCaption(std::wstring_view caption) {
  // The view need not end in a null character, so a terminated copy is passed.
  if (hwnd) SetWindowTextW(hwnd, std::wstring(caption).c_str());
}

// A user click ticks an unticked or grayed box and unticks a ticked one.
void CheckBox::UserToggle() { SetValue(value_ == 1 ? 0 : 1); }

void CheckBox::SetForeColor(COLORREF c) {
  fore_ = c;
  // The repaint makes the button ask its parent for colours again, and OnReflected answers with
  // the new ones.
  if (hwnd) InvalidateRect(hwnd, nullptr, TRUE);
}

void CheckBox::SetBackColor(COLORREF c) {
  back_.set(c);
  if (hwnd) InvalidateRect(hwnd, nullptr, TRUE);
}

// The button sends these messages to its parent, which routes them back here. The brush returned
// stays owned by back_, and nullopt leaves the message to the parent.
std::optional<LRESULT> CheckBox::OnReflected(UINT msg, WPARAM wp, LPARAM) {
  if (msg == WM_CTLCOLORSTATIC || msg == WM_CTLCOLORBTN) {
    HDC dc = reinterpret_cast<HDC>(wp);
    SetTextColor(dc, fore_);
    SetBkColor(dc, back_.color());
    return reinterpret_cast<LRESULT>(back_.get());
  }
  if (msg == WM_COMMAND && (HIWORD(wp) == BN_CLICKED || HIWORD(wp) == BN_DOUBLECLICKED)) {
    UserToggle();
    return 0;
  }
  return std::nullopt;
}

std::wstring CheckBox::AccessKeys() const {
  // Read from the window text at each call, so a new caption changes the access key without
  // further work.
  wchar_t key = AccessKeyOf(WindowText(hwnd));
  return key ? std::wstring(1, key) : std::wstring();
}

// The key itself does not matter, as a check box has at most one. It acts like a click: focus
// first, then the toggle.
void CheckBox::AccessKeyPress(wchar_t) {
  SetFocus();
  UserToggle();
}

// ---- TextBox ----

bool TextBox::Create(HWND parent, int left, int top, int width, int height, bool multi_line, bool read_only) {
  // ES_AUTOHSCROLL also applies to a multi-line box, whose long lines then scroll sideways and do
  // not wrap.
  DWORD style = WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL;
  if (multi_line) style |= ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_VSCROLL;
  if (read_only) style |= ES_READONLY;
  return CreateChild(parent, L"EDIT", L"", style, WS_EX_CLIENTEDGE, left, top, width, height);
}

std::wstring TextBox::Text() const { return WindowText(hwnd); }

void TextBox::SetText(std::wstring_view text) {
  // Change is not raised here. A single-line edit control reports EN_CHANGE for this call and
  // OnReflected raises it; a multi-line one sends no such notification for text set this way.
  if (hwnd) SetWindowTextW(hwnd, std::wstring(text).c_str());
}

std::wstring TextBox::SelText() const {
  DWORD start = 0, end = 0;
  SendMessageW(hwnd, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  std::wstring text = Text();
  // The positions and the text come from separate calls, so they are checked against each other. A
  // selection from 2 to 5 gives the three characters from index 2; a bare caret gives an empty
  // string.
  if (start > end || end > text.size()) return {};
  return text.substr(start, end - start);
}

void TextBox::SetSelText(std::wstring_view text) {
  // TRUE lets the user undo the replacement. With nothing selected the text goes in at the caret.
  if (hwnd) SendMessageW(hwnd, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(std::wstring(text).c_str()));
}

void TextBox::SetSel(int start, int length) {
  // The control wants an end position, not a length: SetSel(2, 3) sends 2 and 5. SetSel(0, -1)
  // sends 0 and -1, which selects everything.
  if (hwnd) SendMessageW(hwnd, EM_SETSEL, static_cast<WPARAM>(start), static_cast<LPARAM>(start + length));
}

std::optional<LRESULT> TextBox::OnReflected(UINT msg, WPARAM wp, LPARAM) {
  if (msg == WM_COMMAND && HIWORD(wp) == EN_CHANGE) {
    Fire(Change);
    return 0;
  }
  return std::nullopt;
}

// ---- ListBox ----

bool ListBox::Create(HWND parent, int left, int top, int width, int height) {
  // Without LBS_NOTIFY the box would not report selection changes and a user's choice would raise
  // no Click. LBS_NOINTEGRALHEIGHT keeps the given height instead of trimming it to whole rows.
  return CreateChild(parent, L"LISTBOX", L"",
                     WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, WS_EX_CLIENTEDGE,
                     left, top, width, height);
}

void ListBox::AddItem(std::wstring_view text) {
  // The box has no sort style, so the item goes to the end.
  SendMessageW(hwnd, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(std::wstring(text).c_str()));
}

void ListBox::RemoveItem(int index) {
  if (index >= 0 && index < ListCount()) SendMessageW(hwnd, LB_DELETESTRING, static_cast<WPARAM>(index), 0);
}

void ListBox::Clear() { SendMessageW(hwnd, LB_RESETCONTENT, 0, 0); }

int ListBox::ListCount() const {
  LRESULT n = hwnd ? SendMessageW(hwnd, LB_GETCOUNT, 0, 0) : 0;
  // An error answer is negative and counts as an empty list, which makes the range checks built on
  // this count refuse every item index.
  return n < 0 ? 0 : static_cast<int>(n);
}

int ListBox::ListIndex() const {
  LRESULT i = hwnd ? SendMessageW(hwnd, LB_GETCURSEL, 0, 0) : LB_ERR;
  return i < 0 ? -1 : static_cast<int>(i);
}

// Setting the index from code raises Click when it changes, as a user's choice does.
void ListBox::SetListIndex(int index) {
  // -1 is allowed and clears the selection. LB_SETCURSEL sends no LBN_SELCHANGE, so Click is
  // raised below and comes only once.
  if (index < -1 || index >= ListCount() || index == ListIndex()) return;
  SendMessageW(hwnd, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
  Fire(Click);
}

std::wstring ListBox::List(int index) const {
  if (index < 0 || index >= ListCount()) return {};
  LRESULT n = SendMessageW(hwnd, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
  if (n <= 0) return {};
  // The length leaves out the terminator that LB_GETTEXT writes: "abc" reports 3, needs 4
  // characters, and is cut back to 3 afterwards.
  std::wstring text(static_cast<std::size_t>(n) + 1, L'\0');
  n = SendMessageW(hwnd, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
  text.resize(n < 0 ? 0 : static_cast<std::size_t>(n));
  return text;
}

std::optional<LRESULT> ListBox::OnReflected(UINT msg, WPARAM wp, LPARAM) {
  // Only a choice made by the user arrives this way; SetListIndex raises Click itself.
  if (msg == WM_COMMAND && HIWORD(wp) == LBN_SELCHANGE) {
    Fire(Click);
    return 0;
  }
  return std::nullopt;
}

}  // namespace delmo::forms
