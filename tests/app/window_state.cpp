/*
 * Turns a live window into text that tests can compare or search. DescribeWindow writes one line
 * for the form and one for each descendant, while ShownTexts gathers only the readable texts and
 * MissingTexts matches expected patterns against them. Both walks share Descendants and CaptionOf,
 * which asks the control object behind a handle for its caption before falling back to the window
 * text. Lines keep their HWND so that LineIndex can find a control's place, but equality looks at
 * the text alone, so states taken from a window before and after it is recreated can still be
 * equal.
 */
#include "tests/app/window_state.h"

#include <commctrl.h>

#include <cwctype>
#include <stdexcept>
#include <string_view>

#include "controls/button/tkbutton.h"
#include "controls/frame/gfx_frame_x.h"
#include "controls/label/uni_label.h"
#include "controls/listview/uc_hyper_list_ng.h"

namespace delmo::app::testing {

namespace {

std::wstring ClassOf(HWND h) {
  wchar_t name[64]{};
  GetClassNameW(h, name, 64);
  return name;
}

// The extra character makes room for the terminator GetWindowTextW writes. Resizing to the count
// it returns drops that terminator and any surplus, and leaves an empty string when there is no
// text.
std::wstring TextOf(HWND h) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(h)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(h, text.data(), static_cast<int>(text.size()))));
  return text;
}

// The caption a control of the layer shows, or its window text.
std::wstring CaptionOf(HWND h) {
  // A dynamic_cast of null yields null, so a handle with no control object falls through every
  // test to TextOf.
  forms::Control* c = forms::Control::FromHwnd(h);
  if (auto* b = dynamic_cast<controls::tkbutton*>(c)) return b->Caption();
  if (auto* l = dynamic_cast<controls::UniLabel*>(c)) return l->Caption();
  if (auto* f = dynamic_cast<controls::GFXFrameX*>(c)) return f->Caption();
  if (auto* l = dynamic_cast<forms::Label*>(c)) return l->Caption();
  return TextOf(h);
}

// Column 0 is the item's own text and the others are subitems, hence the second loop starting at
// 1. One selected row of two columns reads like " rows=1 {a|b icon=0 selected}".
std::wstring ListContents(controls::ucHyperListNG& list) {
  std::wstring s = L" columns=";
  for (int32_t c = 0; c < list.ColumnCount(); ++c)
    s += L"[" + list.GetColumnText(c) + L" " + std::to_wstring(list.ColumnWidth(c)) + L" " +
         std::to_wstring(list.ColumnAlign(c)) + L"]";
  s += L" rows=" + std::to_wstring(list.count());
  for (int32_t i = 0; i < list.count(); ++i) {
    s += L" {" + list.ItemText(i);
    for (int32_t c = 1; c < list.ColumnCount(); ++c) s += L"|" + list.SubItemText(i, c);
    s += L" icon=" + std::to_wstring(list.ItemIcon(i)) + (list.ItemSelected(i) ? L" selected" : L"") +
         (list.Checked(i) ? L" checked" : L"") + L"}";
  }
  return s;
}

std::wstring ValueOf(HWND h) {
  forms::Control* c = forms::Control::FromHwnd(h);
  if (auto* b = dynamic_cast<controls::tkbutton*>(c)) return b->Value() ? L" value=1" : L"";
  if (auto* k = dynamic_cast<forms::CheckBox*>(c)) return L" value=" + std::to_wstring(k->Value());
  if (dynamic_cast<forms::TextBox*>(c)) {
    DWORD start = 0, end = 0;
    // The two DWORDs receive the full positions; the message's return value has only 16 bits for
    // each.
    SendMessageW(h, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return L" sel=" + std::to_wstring(start) + L"-" + std::to_wstring(end);
  }
  if (auto* l = dynamic_cast<forms::ListBox*>(c)) {
    std::wstring s = L" index=" + std::to_wstring(l->ListIndex()) + L" items=";
    for (int i = 0; i < l->ListCount(); ++i) s += L"[" + l->List(i) + L"]";
    return s;
  }
  if (auto* list = dynamic_cast<controls::ucHyperListNG*>(c)) return ListContents(*list);
  return {};
}

// Returning TRUE keeps the enumeration going; FALSE would end it at this child.
BOOL CALLBACK Collect(HWND child, LPARAM out) {
  reinterpret_cast<std::vector<HWND>*>(out)->push_back(child);
  return TRUE;
}

std::vector<HWND> Descendants(HWND form) {
  std::vector<HWND> children;
  EnumChildWindows(form, Collect, reinterpret_cast<LPARAM>(&children));
  return children;
}

}  // namespace

WindowState DescribeWindow(HWND form) {
  WindowState state;
  RECT outer{};
  GetWindowRect(form, &outer);
  state.push_back({form, L"form \"" + TextOf(form) + L"\" " + std::to_wstring(outer.right - outer.left) + L"x" +
                             std::to_wstring(outer.bottom - outer.top)});
  for (HWND h : Descendants(form)) {
    RECT r{};
    GetWindowRect(h, &r);
    // Treating the rectangle as two points converts it from screen to the form's client
    // coordinates, so moving the form does not change its controls' lines.
    MapWindowPoints(HWND_DESKTOP, form, reinterpret_cast<POINT*>(&r), 2);
    // The control's own style bit is read, not IsWindowVisible, which would also report hidden for
    // a visible control inside a hidden parent.
    const LONG style = GetWindowLongW(h, GWL_STYLE);
    state.push_back({h, ClassOf(h) + L" \"" + CaptionOf(h) + L"\"" + ((style & WS_VISIBLE) ? L" visible" : L" hidden") +
                            ((style & WS_DISABLED) ? L" disabled" : L" enabled") + L" at " +
                            std::to_wstring(r.left) + L"," + std::to_wstring(r.top) + L" " +
                            std::to_wstring(r.right - r.left) + L"x" + std::to_wstring(r.bottom - r.top) +
                            ValueOf(h)});
  }
  return state;
}

std::size_t LineIndex(const WindowState& state, const forms::Control& control) {
  for (std::size_t i = 0; i < state.size(); ++i)
    if (state[i].window == control.hwnd) return i;
  throw std::out_of_range("no line for that control");
}

std::vector<std::wstring> ShownTexts(HWND form) {
  std::vector<std::wstring> texts{CaptionOf(form)};
  for (HWND h : Descendants(form)) {
    const std::wstring text = CaptionOf(h);
    if (!text.empty()) texts.push_back(text);
    if (auto* list = dynamic_cast<forms::ListBox*>(forms::Control::FromHwnd(h)))
      for (int i = 0; i < list->ListCount(); ++i) texts.push_back(list->List(i));
    // A tab control keeps its names in its items, not in its window text, so they are asked for
    // one by one.
    if (ClassOf(h) == WC_TABCONTROLW)
      for (int i = 0; i < TabCtrl_GetItemCount(h); ++i) {
        wchar_t tab[128]{};
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = tab;
        item.cchTextMax = 128;
        if (SendMessageW(h, TCM_GETITEMW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item))) texts.push_back(tab);
      }
  }
  return texts;
}

namespace {
// Each "#" takes the whole run of digits and needs at least one: "Found : # file(s)" matches
// "Found : 12 file(s)" but not "Found : file(s)". Nothing is given back, so a digit directly after
// "#" can never match.
bool Matches(std::wstring_view text, std::wstring_view pattern) {
  std::size_t t = 0;
  for (std::size_t p = 0; p < pattern.size(); ++p) {
    if (pattern[p] == L'#') {
      const std::size_t start = t;
      while (t < text.size() && iswdigit(text[t])) ++t;
      if (t == start) return false;
    } else if (t >= text.size() || text[t++] != pattern[p]) {
      return false;
    }
  }
  // The pattern must use up the whole text; "Scan" does not match "Scan now".
  return t == text.size();
}
}  // namespace

// Keeps the order of expected, so an empty result means everything was found. One shown text may
// satisfy several expected ones.
std::vector<std::wstring> MissingTexts(HWND window, const std::vector<std::wstring>& expected) {
  const std::vector<std::wstring> shown = ShownTexts(window);
  std::vector<std::wstring> missing;
  for (const std::wstring& e : expected) {
    bool found = false;
    for (const std::wstring& s : shown) found = found || Matches(s, e);
    if (!found) missing.push_back(e);
  }
  return missing;
}

}  // namespace delmo::app::testing
