/*
 * Lets code that walks the shell's COM objects run against objects a test wires by hand:
 * FakeWindows.items leads to a FakeBrowser, its document to a FakeView, its selection to FakeItems
 * and on to each FakeItem. FakeCom supplies identity, counting and the connection point for all of
 * them. Events travel the other way: a client finds the point, advises a sink, and Fire then calls
 * that sink directly. Release only lowers a counter and deletes nothing, so whoever creates the
 * objects must keep them alive while clients hold pointers; a count back at 1 means the references
 * were balanced.
 */
#pragma once

// COM fakes of the shell's window collection, a browser window, its folder view and the view's
// selection, each counting its references and serving one connection point of its events.

#include <windows.h>
#include <exdisp.h>
#include <ocidl.h>
#include <olectl.h>
#include <shldisp.h>

#include <string>
#include <vector>

#include "tests/app/rtp/com_not_implemented.h"

namespace delmo::testing {

// One connection point; keeps the advised sink as a real source does.
class FakePoint final : public IConnectionPoint {
 public:
  explicit FakePoint(REFIID events) : events_(events) {}
  IDispatch* sink = nullptr;
  DWORD cookie = 0;
  // Counts successful disconnections only; a refused Unadvise leaves it unchanged.
  int unadvised = 0;
  LONG refs = 1;

  // Raises an event with its arguments in declaration order (sent reversed, as COM does).
  HRESULT Fire(DISPID id, std::vector<VARIANT> args = {}) {
    if (!sink) return S_FALSE;
    // IDispatch expects the last argument first: Fire(id, {a, b}) sends rgvarg[0] = b and
    // rgvarg[1] = a. The copies are shallow, so a BSTR or interface inside a VARIANT still belongs
    // to the caller of Fire.
    std::vector<VARIANT> reversed(args.rbegin(), args.rend());
    DISPPARAMS params{reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
    return sink->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr);
  }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IConnectionPoint)) {
      *out = this;
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++refs; }
  ULONG STDMETHODCALLTYPE Release() override { return --refs; }
  HRESULT STDMETHODCALLTYPE GetConnectionInterface(IID* iid) override {
    *iid = events_;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetConnectionPointContainer(IConnectionPointContainer**) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE Advise(IUnknown* unknown, DWORD* out) override {
    // One sink at a time: a second Advise fails until Unadvise has cleared the first.
    if (sink) return CONNECT_E_ADVISELIMIT;
    // The sink must answer for the event interface itself. The reference this query takes is the
    // one Unadvise releases.
    if (FAILED(unknown->QueryInterface(events_, reinterpret_cast<void**>(&sink)))) return E_NOINTERFACE;
    *out = cookie = 77;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Unadvise(DWORD c) override {
    // The cookie is the same constant for every connection and is not reset, so the null sink is
    // what makes a second Unadvise fail.
    if (!sink || c != cookie) return CONNECT_E_NOCONNECTION;
    ++unadvised;
    sink->Release();
    sink = nullptr;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE EnumConnections(IEnumConnections**) override { return E_NOTIMPL; }

 private:
  IID events_;
};

// Reference counting, QueryInterface for the interface and, with a point, for its container.
template <class Base>
class FakeCom : public Base, public IConnectionPointContainer {
 public:
  // A null events pointer means no events: the point gets IID_NULL, and hasPoint_ stays false so
  // the container interface is never offered.
  FakeCom(REFIID iid, const IID* events) : point(events ? *events : IID_NULL), iid_(iid), hasPoint_(events) {}
  LONG refs = 1;  // the test's own
  FakePoint point;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    *out = nullptr;
    // The casts matter because the object has two COM bases at different addresses. IUnknown
    // always resolves through Base, which keeps the object's identity the same whichever interface
    // is asked. Only the exact iid_ matches, so parent or later versions of the interface are
    // refused.
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDispatch) || IsEqualIID(iid, iid_))
      *out = static_cast<Base*>(this);
    else if (hasPoint_ && IsEqualIID(iid, IID_IConnectionPointContainer))
      *out = static_cast<IConnectionPointContainer*>(this);
    if (!*out) return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++refs; }
  ULONG STDMETHODCALLTYPE Release() override { return --refs; }
  HRESULT STDMETHODCALLTYPE EnumConnectionPoints(IEnumConnectionPoints**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE FindConnectionPoint(REFIID iid, IConnectionPoint** out) override {
    *out = nullptr;
    if (!hasPoint_) return CONNECT_E_NOCONNECTION;
    IID events{};
    point.GetConnectionInterface(&events);
    if (!IsEqualIID(iid, events)) return CONNECT_E_NOCONNECTION;
    *out = &point;
    // This reference is counted on the point, not on the object that contains it, so a leaked
    // point shows in point.refs.
    point.AddRef();
    return S_OK;
  }

 private:
  IID iid_;
  bool hasPoint_;
};

class FakeItem final : public FakeCom<NotImplementedFolderItem> {
 public:
  FakeItem(std::wstring n, std::wstring p) : FakeCom(IID_FolderItem, nullptr), name(std::move(n)), path(std::move(p)) {}
  std::wstring name, path;
  HRESULT STDMETHODCALLTYPE get_Name(BSTR* out) override {
    *out = SysAllocString(name.c_str());
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_Path(BSTR* out) override {
    *out = SysAllocString(path.c_str());
    return S_OK;
  }
};

class FakeItems final : public FakeCom<NotImplementedFolderItems> {
 public:
  FakeItems() : FakeCom(IID_FolderItems, nullptr) {}
  // Entries must not be null, since Item dereferences them; they are borrowed, not deleted here.
  std::vector<FakeItem*> items;
  HRESULT STDMETHODCALLTYPE get_Count(LONG* count) override {
    *count = static_cast<LONG>(items.size());
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Item(VARIANT index, FolderItem** out) override {
    *out = nullptr;
    // Only a VT_I4 index is accepted, zero-based: with two items, 0 and 1 succeed while 2, -1 or a
    // VT_I2 value give E_INVALIDARG.
    if (index.vt != VT_I4 || index.lVal < 0 || index.lVal >= static_cast<LONG>(items.size())) return E_INVALIDARG;
    return items[static_cast<std::size_t>(index.lVal)]->QueryInterface(IID_FolderItem, reinterpret_cast<void**>(out));
  }
};

// Separate from the FakeView in watch_fakes.h, which lives in another namespace and implements a
// port rather than a COM interface.
class FakeView final : public FakeCom<NotImplementedIShellFolderViewDual> {
 public:
  FakeView() : FakeCom(IID_IShellFolderViewDual, &DIID_DShellFolderViewEvents) {}
  FakeItems* selection = nullptr;
  HRESULT STDMETHODCALLTYPE SelectedItems(FolderItems** out) override {
    *out = nullptr;
    // A null selection makes the call fail; an empty selection needs a FakeItems with no items.
    if (!selection) return E_NOTIMPL;
    return selection->QueryInterface(IID_FolderItems, reinterpret_cast<void**>(out));
  }
};

class FakeBrowser final : public FakeCom<NotImplementedIWebBrowser2> {
 public:
  FakeBrowser(SHANDLE_PTR h, std::wstring u) : FakeCom(IID_IWebBrowser2, &DIID_DWebBrowserEvents2), hwnd(h), url(std::move(u)) {}
  SHANDLE_PTR hwnd;
  std::wstring url;
  IDispatch* document = nullptr;  // not owned
  HRESULT STDMETHODCALLTYPE get_HWND(SHANDLE_PTR* out) override {
    *out = hwnd;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_LocationURL(BSTR* out) override {
    *out = SysAllocString(url.c_str());
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_Document(IDispatch** out) override {
    *out = document;
    // The caller receives its own reference. Without a document the result is S_OK with a null
    // pointer, so the HRESULT alone does not tell.
    if (document) document->AddRef();
    return S_OK;
  }
};

class FakeWindows final : public FakeCom<NotImplementedIShellWindows> {
 public:
  FakeWindows() : FakeCom(IID_IShellWindows, &DIID_DShellWindowsEvents) {}
  std::vector<IDispatch*> items;  // not owned; nullptr: an empty slot
  HRESULT STDMETHODCALLTYPE get_Count(LONG* count) override {
    *count = static_cast<LONG>(items.size());
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Item(VARIANT index, IDispatch** out) override {
    *out = nullptr;
    // Unlike FakeItems, a bad index here gives S_FALSE with a null pointer, the same answer as an
    // empty slot. S_FALSE passes SUCCEEDED, so callers have to check the pointer too.
    if (index.vt != VT_I4 || index.lVal < 0 || index.lVal >= static_cast<LONG>(items.size())) return S_FALSE;
    IDispatch* item = items[static_cast<std::size_t>(index.lVal)];
    if (!item) return S_FALSE;
    item->AddRef();
    *out = item;
    return S_OK;
  }
};

}  // namespace delmo::testing
