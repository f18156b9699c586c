/*
 * Wraps the system tab control and shows the controls of the selected tab while hiding those of
 * the others. Entry i of pages_ belongs to tab i. A choice by the user arrives through OnReflected
 * and one by code through Select; both switch the page first and then raise Click.
 */
#include "forms/controls.h"

#include <commctrl.h>

namespace delmo::forms {

bool TabStrip::Create(HWND parent, int left, int top, int width, int height) {
  INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_TAB_CLASSES};
  InitCommonControlsEx(&icc);
  return CreateChild(parent, WC_TABCONTROLW, L"", WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS, 0, left, top, width,
                     height);
}

void TabStrip::AddTab(std::wstring_view caption, std::vector<Control*> page) {
  std::wstring text(caption);
  TCITEMW item{};
  item.mask = TCIF_TEXT;
  item.pszText = text.data();
  int index = static_cast<int>(pages_.size());
  SendMessageW(hwnd, TCM_INSERTITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
  pages_.push_back(std::move(page));
  // Applied again after each insertion, so the controls of a new tab are hidden unless that tab is
  // the selected one.
  ShowPage(SelectedIndex() < 0 ? 0 : SelectedIndex());
}

int TabStrip::SelectedIndex() const {
  LRESULT i = hwnd ? SendMessageW(hwnd, TCM_GETCURSEL, 0, 0) : -1;
  return i < 0 ? -1 : static_cast<int>(i);
}

void TabStrip::Select(int index) {
  if (index < 0 || index >= static_cast<int>(pages_.size()) || index == SelectedIndex()) return;
  SendMessageW(hwnd, TCM_SETCURSEL, static_cast<WPARAM>(index), 0);  // sends no notification
  ShowPage(index);
  if (Click) Click();
}

// Hiding comes before showing, so a control listed on several pages ends up visible when the
// chosen page has it. Null entries are skipped.
void TabStrip::ShowPage(int index) {
  for (int i = 0; i < static_cast<int>(pages_.size()); ++i)
    for (Control* c : pages_[static_cast<std::size_t>(i)])
      if (c && i != index) c->SetVisible(false);
  if (index >= 0 && index < static_cast<int>(pages_.size()))
    for (Control* c : pages_[static_cast<std::size_t>(index)])
      if (c) c->SetVisible(true);
}

std::optional<LRESULT> TabStrip::OnReflected(UINT msg, WPARAM, LPARAM lp) {
  if (msg == WM_NOTIFY && reinterpret_cast<NMHDR*>(lp)->code == static_cast<UINT>(TCN_SELCHANGE)) {
    // TCN_SELCHANGE is sent after the selection has moved, so this already reads the new tab.
    ShowPage(SelectedIndex());
    if (Click) Click();
    return 0;
  }
  return std::nullopt;
}

}  // namespace delmo::forms
