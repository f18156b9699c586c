#include "app/rtp/watcher.h"

#include <utility>
#include <vector>

#include "forms/yield.h"

namespace delmo::app::rtp {

namespace {

int HexValue(wchar_t c) {
  if (c >= L'0' && c <= L'9') return c - L'0';
  if (c >= L'a' && c <= L'f') return c - L'a' + 10;
  if (c >= L'A' && c <= L'F') return c - L'A' + 10;
  return -1;
}

// Replaces every "%XX" of this one code (hex digits of any case), left to right, without
// looking again at what it inserted.
std::wstring DecodeOneCode(const std::wstring& s, int code, wchar_t ch) {
  std::wstring out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    if (s[i] == L'%' && i + 2 < s.size()) {
      const int hi = HexValue(s[i + 1]), lo = HexValue(s[i + 2]);
      if (hi >= 0 && lo >= 0 && hi * 16 + lo == code) {
        out += ch;
        i += 3;
        continue;
      }
    }
    out += s[i++];
  }
  return out;
}

std::wstring ReplaceAll(std::wstring s, std::wstring_view from, std::wstring_view to) {
  for (std::size_t at = 0; (at = s.find(from, at)) != std::wstring::npos; at += to.size())
    s.replace(at, from.size(), to);
  return s;
}

bool IsBlank(const std::wstring& s) {
  for (wchar_t c : s)
    if (c != L' ') return false;
  return true;
}

}  // namespace

Watcher::~Watcher() { SetIENothing(); }

std::wstring Watcher::ValidatePath(const std::wstring& nstr) {
  std::wstring s = ReplaceAll(nstr, L"file:///", L"");
  s = ReplaceAll(std::move(s), L"/", L"\\");
  if (s.find(L'%') == std::wstring::npos) return s;
  for (int code = 32; code <= 255; ++code) {
    const char byte = static_cast<char>(code);
    wchar_t ch = 0;
    if (MultiByteToWideChar(CP_ACP, 0, &byte, 1, &ch, 1) != 1) continue;
    s = DecodeOneCode(s, code, ch);
  }
  return s;
}

bool Watcher::AddSubClass(std::shared_ptr<BrowserPort> value, const std::wstring& shown) {
  auto self = weak_from_this().lock();  // an event raised below may drop this watcher
  SetIENothing();
  key_ = 0;
  if (!value) return false;
  AdvicePtr advice;
  if (FAILED(value->Advise(*this, advice))) return false;
  IEObject_ = std::move(value);
  ieAdvice_ = std::move(advice);
  // The handle is a cross-process call: asked once here, not by every look-up.
  if (LONG_PTR h = 0; SUCCEEDED(IEObject_->Hwnd(h))) key_ = h;
  TakeFolderView();
  if (!SpaceIE_) return false;
  ReportLocation(shown);
  return SpaceIE_SelectionChanged();
}

void Watcher::SetIENothing() {
  // Connections go before the objects they belong to.
  DropFolderView();
  ieAdvice_.reset();
  IEObject_.reset();
  location_.clear();
}

void Watcher::ReportLocation(const std::wstring& shown) {
  if (!IEObject_) return;
  std::wstring url;
  if (FAILED(IEObject_->LocationURL(url))) url.clear();
  std::wstring path = ValidatePath(url);
  location_ = path;
  if (!IsBlank(path) && path != shown && FolderChanged) FolderChanged(path);
}

bool Watcher::SpaceIE_SelectionChanged() {
  if (!monitoring_) return true;
  // Walking the selection costs two cross-process calls and a yield per item: only for
  // someone who listens.
  if (!SelectionStarted && !ItemSelected) return true;
  auto self = weak_from_this().lock();
  if (SelectionStarted) SelectionStarted();
  if (!SpaceIE_) return false;
  std::vector<std::pair<std::wstring, std::wstring>> items;
  if (FAILED(SpaceIE_->SelectedItems(items))) return false;
  for (auto& [name, path] : items) {
    if (ItemSelected) ItemSelected(name, path);
    forms::YieldPoint();
  }
  return true;
}

void Watcher::TakeFolderView() {
  DropFolderView();
  if (!IEObject_) return;
  std::shared_ptr<FolderViewPort> view;
  if (FAILED(IEObject_->FolderView(view)) || !view) return;
  SpaceIE_ = std::move(view);
  // A view without events is still a view; its selection is read at attach time.
  std::weak_ptr<Watcher> weak = weak_from_this();
  AdvicePtr advice;
  if (SUCCEEDED(SpaceIE_->OnSelectionChanged(
          [weak] {
            if (auto w = weak.lock()) w->SpaceIE_SelectionChanged();
          },
          advice)))
    spaceAdvice_ = std::move(advice);
}

void Watcher::DropFolderView() {
  spaceAdvice_.reset();
  SpaceIE_.reset();
}

void Watcher::DocumentComplete(const std::wstring& url) {
  auto self = weak_from_this().lock();
  std::wstring path = url;  // raw: navigations are not converted
  if (FolderChanged) FolderChanged(path);
}

void Watcher::TitleChange() {
  auto self = weak_from_this().lock();
  TakeFolderView();
}

void Watcher::Quit() {
  auto self = weak_from_this().lock();
  SetIENothing();
  if (IEClosed) IEClosed();
}

}  // namespace delmo::app::rtp
