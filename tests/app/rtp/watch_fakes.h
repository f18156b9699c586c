#pragma once

// Fakes of the watch ports: a collection of windows the test opens, closes and reorders, each
// raising its events into whatever is advised; every advice is counted both ways, and every
// call into a window or the collection (a cross-process call in the real shell) is counted.

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/rtp/watch_ports.h"

namespace delmo::app::rtp::testing {

struct Ledger {
  int advised = 0;
  int unadvised = 0;
  long calls = 0;
  int live() const { return advised - unadvised; }
};

class CountedAdvice final : public Advice {
 public:
  CountedAdvice(Ledger& ledger, std::function<void()> on_end) : ledger_(ledger), on_end_(std::move(on_end)) {
    ++ledger_.advised;
  }
  ~CountedAdvice() override {
    ++ledger_.unadvised;
    on_end_();
  }

 private:
  Ledger& ledger_;
  std::function<void()> on_end_;
};

class FakeView final : public FolderViewPort {
 public:
  FakeView(Ledger& ledger, std::vector<std::pair<std::wstring, std::wstring>> selection, bool fails)
      : ledger_(ledger), selection_(std::move(selection)), fails_(fails) {}
  HRESULT SelectedItems(std::vector<std::pair<std::wstring, std::wstring>>& items) override {
    if (fails_) return E_FAIL;
    items = selection_;
    return S_OK;
  }
  HRESULT OnSelectionChanged(std::function<void()> handler, AdvicePtr& advice) override {
    handler_ = std::move(handler);
    advice = std::make_unique<CountedAdvice>(ledger_, [this] { handler_ = nullptr; });
    return S_OK;
  }
  void RaiseSelectionChanged() {
    if (auto h = handler_) h();
  }

 private:
  Ledger& ledger_;
  std::vector<std::pair<std::wstring, std::wstring>> selection_;
  bool fails_;
  std::function<void()> handler_;
};

struct WindowSpec {
  LONG_PTR hwnd = 0;
  std::wstring url;
  bool folder = true;     // false: a web page
  bool itemFails = false;  // the collection cannot read it
  bool hwndFails = false;
  bool adviseFails = false;
  bool selectionFails = false;
  std::vector<std::pair<std::wstring, std::wstring>> selection;
};

class FakeWindow final : public BrowserPort {
 public:
  FakeWindow(Ledger& ledger, WindowSpec traits) : ledger_(ledger), traits(std::move(traits)) {}
  HRESULT Hwnd(LONG_PTR& h) override {
    ++ledger_.calls;
    if (traits.hwndFails) return E_FAIL;
    h = traits.hwnd;
    return S_OK;
  }
  HRESULT LocationURL(std::wstring& url) override {
    ++ledger_.calls;
    url = traits.url;
    return S_OK;
  }
  HRESULT FolderView(std::shared_ptr<FolderViewPort>& view) override {
    ++ledger_.calls;
    if (!traits.folder) return E_NOINTERFACE;
    view_ = std::make_shared<FakeView>(ledger_, traits.selection, traits.selectionFails);
    view = view_;
    return S_OK;
  }
  HRESULT Advise(BrowserSink& sink, AdvicePtr& advice) override {
    ++ledger_.calls;
    if (traits.adviseFails) return E_FAIL;
    sinks_.push_back(&sink);
    advice = std::make_unique<CountedAdvice>(ledger_, [this, s = &sink] { std::erase(sinks_, s); });
    return S_OK;
  }
  // Events go to every sink connected when they are raised.
  void DocumentComplete(const std::wstring& url) {
    for (auto* s : std::vector(sinks_)) s->DocumentComplete(url);
  }
  void TitleChange() {
    for (auto* s : std::vector(sinks_)) s->TitleChange();
  }
  void Quit() {
    for (auto* s : std::vector(sinks_)) s->Quit();
  }
  std::size_t sinks() const { return sinks_.size(); }
  std::shared_ptr<FakeView> view() const { return view_; }

 private:
  Ledger& ledger_;
  std::vector<BrowserSink*> sinks_;
  std::shared_ptr<FakeView> view_;

 public:
  WindowSpec traits;
};

// The location a shell window showing the folder reports.
inline std::wstring Url(const std::wstring& folder) {
  std::wstring url = L"file:///" + folder;
  for (auto& c : url)
    if (c == L'\\') c = L'/';
  return url;
}

// The desktop: the open windows in the collection's order.
class FakeDesktop {
 public:
  Ledger ledger;
  std::vector<std::shared_ptr<FakeWindow>> windows;
  bool countFails = false;
  int collectionsMade = 0;
  // Runs inside Item (once per arming), before the window is looked up.
  std::function<void(long index)> insideItem;

  std::shared_ptr<FakeWindow> Open(WindowSpec traits) {
    windows.push_back(std::make_shared<FakeWindow>(ledger, std::move(traits)));
    return windows.back();
  }
  // Opens a window and raises the registration.
  std::shared_ptr<FakeWindow> Register(WindowSpec traits) {
    auto w = Open(std::move(traits));
    if (auto h = registered_) h(static_cast<long>(windows.size()));
    return w;
  }
  // The window leaves the collection, then quits.
  void Close(const std::shared_ptr<FakeWindow>& w) {
    std::erase(windows, w);
    w->Quit();
  }
  ShellWindowsFactory Factory() {
    return [this](std::unique_ptr<ShellWindowsPort>& port) {
      ++collectionsMade;
      port = std::make_unique<Collection>(*this);
      return S_OK;
    };
  }

 private:
  class Collection final : public ShellWindowsPort {
   public:
    explicit Collection(FakeDesktop& d) : d_(d) {}
    HRESULT Count(long& count) override {
      ++d_.ledger.calls;
      if (d_.countFails) return E_FAIL;
      count = static_cast<long>(d_.windows.size());
      return S_OK;
    }
    HRESULT Item(long index, std::shared_ptr<BrowserPort>& window) override {
      ++d_.ledger.calls;
      if (auto hook = std::exchange(d_.insideItem, nullptr)) hook(index);
      if (index < 0 || index >= static_cast<long>(d_.windows.size())) return E_INVALIDARG;
      auto w = d_.windows[static_cast<std::size_t>(index)];
      if (w->traits.itemFails) return E_FAIL;
      window = w;
      return S_OK;
    }
    HRESULT OnWindowRegistered(std::function<void(long)> handler, AdvicePtr& advice) override {
      d_.registered_ = std::move(handler);
      advice = std::make_unique<CountedAdvice>(d_.ledger, [&d = d_] { d.registered_ = nullptr; });
      return S_OK;
    }

   private:
    FakeDesktop& d_;
  };
  std::function<void(long)> registered_;
};

}  // namespace delmo::app::rtp::testing
