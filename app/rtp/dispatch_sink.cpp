/*
 * Delivers COM events to handlers chosen by DISPID. AdviseSink finds the source's connection
 * point, advises the sink there and hands back a ConnectionAdvice, whose destruction ends the
 * connection and empties the handler map. ArgumentText and ArgumentLong turn an event's VARIANT
 * into plain values.
 */
#include "app/rtp/dispatch_sink.h"

#include <ocidl.h>

namespace delmo::app::rtp {

HRESULT DispatchSink::QueryInterface(REFIID iid, void** out) {
  if (!out) return E_POINTER;
  // The event interface's own IID gets the IDispatch pointer too, since a source may ask for that
  // IID while advising and then call through Invoke.
  if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDispatch) || IsEqualIID(iid, events_)) {
    *out = static_cast<IDispatch*>(this);
    AddRef();
    return S_OK;
  }
  *out = nullptr;
  return E_NOINTERFACE;
}

ULONG DispatchSink::AddRef() { return static_cast<ULONG>(InterlockedIncrement(&refs_)); }

ULONG DispatchSink::Release() {
  const LONG left = InterlockedDecrement(&refs_);
  if (left == 0) delete this;
  return static_cast<ULONG>(left);
}

HRESULT DispatchSink::GetTypeInfoCount(UINT* count) {
  if (!count) return E_POINTER;
  *count = 0;
  return S_OK;
}

HRESULT DispatchSink::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
  if (info) *info = nullptr;
  return E_NOTIMPL;
}

HRESULT DispatchSink::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) { return E_NOTIMPL; }

HRESULT DispatchSink::Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT* result,
                             EXCEPINFO*, UINT*) {
  if (result) VariantInit(result);
  auto it = handlers_.find(id);
  if (it == handlers_.end() || !params) return S_OK;
  // The handler may end the connection (a window that quits drops its watcher): the sink and
  // the handler stay alive until it returns.
  AddRef();
  // A copy, because Disconnect clears the map and would otherwise destroy the function object
  // while it runs.
  Handler handler = it->second;
  handler(*params);
  Release();
  return S_OK;
}

namespace {

class ConnectionAdvice final : public Advice {
 public:
  ConnectionAdvice(IConnectionPoint* point, DWORD cookie, DispatchSink* sink)
      : point_(point), cookie_(cookie), sink_(sink) {}
  // Unadvise comes first so the source can let go of the sink. Disconnect matters when some other
  // reference keeps the sink alive after the Release here.
  ~ConnectionAdvice() override {
    point_->Unadvise(cookie_);
    point_->Release();
    sink_->Disconnect();
    sink_->Release();
  }

 private:
  IConnectionPoint* point_;
  DWORD cookie_;
  DispatchSink* sink_;
};

}  // namespace

// The caller keeps its own reference to the sink, and advice is left untouched on failure.
HRESULT AdviseSink(IUnknown* source, REFIID events, DispatchSink* sink, AdvicePtr& advice) {
  if (!source || !sink) return E_POINTER;
  IConnectionPointContainer* container = nullptr;
  HRESULT hr = source->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&container));
  // A success code with a null pointer counts as a missing interface.
  if (FAILED(hr) || !container) return FAILED(hr) ? hr : E_NOINTERFACE;
  IConnectionPoint* point = nullptr;
  hr = container->FindConnectionPoint(events, &point);
  container->Release();
  if (FAILED(hr) || !point) return FAILED(hr) ? hr : E_NOINTERFACE;
  DWORD cookie = 0;
  hr = point->Advise(static_cast<IDispatch*>(sink), &cookie);
  if (FAILED(hr)) {
    point->Release();
    return hr;
  }
  // This reference belongs to the ConnectionAdvice, as does the one FindConnectionPoint gave on
  // point.
  sink->AddRef();
  advice = std::make_unique<ConnectionAdvice>(point, cookie, sink);
  return S_OK;
}

std::wstring ArgumentText(const VARIANT& arg) {
  VARIANT plain;
  VariantInit(&plain);
  // The conversion works on a dereferenced copy, so the sender's argument stays as it was.
  if (FAILED(VariantCopyInd(&plain, const_cast<VARIANT*>(&arg)))) return {};
  std::wstring text;
  if (SUCCEEDED(VariantChangeType(&plain, &plain, 0, VT_BSTR)) && plain.bstrVal)
    text.assign(plain.bstrVal, SysStringLen(plain.bstrVal));
  VariantClear(&plain);
  return text;
}

long ArgumentLong(const VARIANT& arg) {
  VARIANT plain;
  VariantInit(&plain);
  if (FAILED(VariantCopyInd(&plain, const_cast<VARIANT*>(&arg)))) return 0;
  long value = 0;
  // A value that does not fit 32 bits fails to convert and gives 0.
  if (SUCCEEDED(VariantChangeType(&plain, &plain, 0, VT_I4))) value = plain.lVal;
  VariantClear(&plain);
  return value;
}

}  // namespace delmo::app::rtp
