/*
 * Puts the shell's open windows behind the port interfaces. ComShellWindows gets the collection,
 * whose Item yields a browser, whose FolderView yields the folder view with the selection. Each
 * wrapper holds its own COM reference, so it can outlive the wrapper it came from. Events take one
 * path: AdviseEvents fills a DispatchSink with handlers and connects it, and the connection is
 * handed back through an AdvicePtr. Failures travel as HRESULTs, and a call that succeeds with a
 * null interface is turned into a failure before the pointer is used.
 */
#include "app/rtp/com_shell_windows.h"

#include <exdispid.h>
#include <shdispid.h>
#include <shldisp.h>

#include <utility>

#include "app/rtp/dispatch_sink.h"

namespace delmo::app::rtp {

namespace {

// Owns one reference of a COM interface.
template <class T>
class Ref {
 public:
  Ref() = default;
  // With add_ref the caller keeps its own reference; without it this object takes over the one
  // passed in.
  explicit Ref(T* p, bool add_ref) : p_(p) {
    if (p_ && add_ref) p_->AddRef();
  }
  Ref(const Ref&) = delete;
  Ref& operator=(const Ref&) = delete;
  ~Ref() {
    if (p_) p_->Release();
  }
  T* get() const { return p_; }
  // For out parameters, on an empty Ref only: a pointer already held would be overwritten without
  // its Release.
  T** put() { return &p_; }
  T* operator->() const { return p_; }
  explicit operator bool() const { return p_ != nullptr; }

 private:
  T* p_ = nullptr;
};

// Frees the BSTR it is given. A null one gives an empty text, and the stored length keeps text
// after an embedded null character.
std::wstring TakeBstr(BSTR b) {
  std::wstring s = b ? std::wstring(b, SysStringLen(b)) : std::wstring();
  SysFreeString(b);
  return s;
}

// Advises a new sink made by fill on source's event interface.
template <class Fill>
HRESULT AdviseEvents(IUnknown* source, REFIID events, AdvicePtr& advice, Fill fill) {
  auto* sink = new DispatchSink(events);
  // The handlers are in place before the sink is connected, so an event arriving during the advise
  // already finds them.
  fill(*sink);
  const HRESULT hr = AdviseSink(source, events, sink, advice);
  // Gives up this function's reference whether or not the advise worked.
  sink->Release();
  return hr;
}

class ComFolderView final : public FolderViewPort {
 public:
  explicit ComFolderView(IShellFolderViewDual* view) : view_(view, true) {}

  HRESULT SelectedItems(std::vector<std::pair<std::wstring, std::wstring>>& items) override {
    // Names and paths are collected in order; after a failure part way, the list holds the pairs
    // read before it.
    items.clear();
    Ref<FolderItems> selection;
    HRESULT hr = view_->SelectedItems(selection.put());
    if (FAILED(hr)) return hr;
    if (!selection) return E_FAIL;
    long count = 0;
    if (FAILED(hr = selection->get_Count(&count))) return hr;
    for (long i = 0; i < count; ++i) {
      VARIANT index;
      VariantInit(&index);
      index.vt = VT_I4;
      index.lVal = i;
      Ref<FolderItem> item;
      if (FAILED(hr = selection->Item(index, item.put()))) return hr;
      if (!item) return E_FAIL;
      BSTR name = nullptr, path = nullptr;
      if (FAILED(hr = item->get_Name(&name))) return hr;
      // Taken over before the path is asked for, so the name's BSTR is freed even when get_Path
      // fails.
      std::wstring n = TakeBstr(name);
      if (FAILED(hr = item->get_Path(&path))) return hr;
      items.emplace_back(std::move(n), TakeBstr(path));
    }
    return S_OK;
  }

  HRESULT OnSelectionChanged(std::function<void()> handler, AdvicePtr& advice) override {
    return AdviseEvents(view_.get(), DIID_DShellFolderViewEvents, advice, [&](DispatchSink& sink) {
      // The outer lambda runs within this call and may capture by reference; the handler is copied
      // because the sink keeps it for later events.
      sink.On(DISPID_SELECTIONCHANGED, [handler](DISPPARAMS&) { handler(); });
    });
  }

 private:
  Ref<IShellFolderViewDual> view_;
};

class ComBrowser final : public BrowserPort {
 public:
  explicit ComBrowser(IWebBrowser2* browser) : browser_(browser, true) {}

  HRESULT Hwnd(LONG_PTR& hwnd) override {
    SHANDLE_PTR h = 0;
    const HRESULT hr = browser_->get_HWND(&h);
    // Written on success only, so the caller's value survives a failed call.
    if (SUCCEEDED(hr)) hwnd = static_cast<LONG_PTR>(h);
    return hr;
  }

  HRESULT LocationURL(std::wstring& url) override {
    BSTR b = nullptr;
    const HRESULT hr = browser_->get_LocationURL(&b);
    if (FAILED(hr)) return hr;
    url = TakeBstr(b);
    return S_OK;
  }

  HRESULT FolderView(std::shared_ptr<FolderViewPort>& view) override {
    Ref<IDispatch> document;
    HRESULT hr = browser_->get_Document(document.put());
    if (FAILED(hr)) return hr;
    if (!document) return E_NOINTERFACE;
    Ref<IShellFolderViewDual> folder;
    // The document is a folder view only in a folder window; for another kind of document this
    // query fails and its error is returned.
    hr = document->QueryInterface(IID_IShellFolderViewDual, reinterpret_cast<void**>(folder.put()));
    if (FAILED(hr)) return hr;
    if (!folder) return E_NOINTERFACE;
    view = std::make_shared<ComFolderView>(folder.get());
    return S_OK;
  }

  HRESULT Advise(BrowserSink& target, AdvicePtr& advice) override {
    BrowserSink* t = &target;  // the advice ends (and disconnects the sink) before the target
    return AdviseEvents(browser_.get(), DIID_DWebBrowserEvents2, advice, [t](DispatchSink& sink) {
      // DocumentComplete(pDisp, URL): reversed, the URL is argument 0.
      sink.On(DISPID_DOCUMENTCOMPLETE, [t](DISPPARAMS& p) {
        t->DocumentComplete(p.cArgs >= 2 ? ArgumentText(p.rgvarg[0]) : std::wstring());
      });
      sink.On(DISPID_TITLECHANGE, [t](DISPPARAMS&) { t->TitleChange(); });
      sink.On(DISPID_ONQUIT, [t](DISPPARAMS&) { t->Quit(); });
    });
  }

 private:
  Ref<IWebBrowser2> browser_;
};

class ComWindows final : public ShellWindowsPort {
 public:
  explicit ComWindows(IShellWindows* windows) : windows_(windows, true) {}

  HRESULT Count(long& count) override { return windows_->get_Count(&count); }

  HRESULT Item(long index, std::shared_ptr<BrowserPort>& window) override {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = index;
    Ref<IDispatch> item;
    HRESULT hr = windows_->Item(v, item.put());
    if (FAILED(hr)) return hr;
    if (!item) return E_FAIL;  // S_FALSE: no window at that index
    Ref<IWebBrowser2> browser;
    // QueryInterface adds a reference, which browser releases at the end; ComBrowser takes another
    // for itself.
    hr = item->QueryInterface(IID_IWebBrowser2, reinterpret_cast<void**>(browser.put()));
    if (FAILED(hr)) return hr;
    if (!browser) return E_NOINTERFACE;
    window = std::make_shared<ComBrowser>(browser.get());
    return S_OK;
  }

  HRESULT OnWindowRegistered(std::function<void(long)> handler, AdvicePtr& advice) override {
    return AdviseEvents(windows_.get(), DIID_DShellWindowsEvents, advice, [&](DispatchSink& sink) {
      sink.On(DISPID_WINDOWREGISTERED, [handler](DISPPARAMS& p) {
        // Arguments arrive in reverse, so the first declared one is last: with one argument it is
        // at index 0. Without arguments the handler gets 0.
        handler(p.cArgs >= 1 ? ArgumentLong(p.rgvarg[p.cArgs - 1]) : 0);
      });
    });
  }

 private:
  Ref<IShellWindows> windows_;
};

}  // namespace

std::unique_ptr<ShellWindowsPort> WrapShellWindows(IShellWindows* windows) {
  if (!windows) return nullptr;
  return std::make_unique<ComWindows>(windows);
}

// COM must be initialized on the calling thread. On failure port is left as it was.
HRESULT ComShellWindows(std::unique_ptr<ShellWindowsPort>& port) {
  IShellWindows* windows = nullptr;
  // In-process the class is not available everywhere; the shell serves it out of process.
  const HRESULT hr = CoCreateInstance(CLSID_ShellWindows, nullptr, CLSCTX_ALL, IID_IShellWindows,
                                      reinterpret_cast<void**>(&windows));
  if (FAILED(hr)) return hr;
  if (!windows) return E_NOINTERFACE;
  port = WrapShellWindows(windows);
  // The wrapper added its own reference, so the one from CoCreateInstance is given back here.
  windows->Release();
  return S_OK;
}

}  // namespace delmo::app::rtp
