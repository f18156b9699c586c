#pragma once

// An event sink for one dispatch event interface: each DISPID the caller cares about maps to a
// handler; every other DISPID is accepted and ignored.

#include <windows.h>
#include <oaidl.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "app/rtp/watch_ports.h"

namespace delmo::app::rtp {

class DispatchSink final : public IDispatch {
 public:
  // Arguments arrive as the caller sent them: the last argument first.
  using Handler = std::function<void(DISPPARAMS& params)>;

  // Made with one reference, which the caller owns.
  explicit DispatchSink(REFIID events) : events_(events) {}
  void On(DISPID id, Handler handler) { handlers_[id] = std::move(handler); }
  // Forgets every handler: a source that still calls after its Unadvise reaches nothing.
  void Disconnect() { handlers_.clear(); }

  // IUnknown
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;
  // IDispatch
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** info) override;
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override;
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT* result,
                                   EXCEPINFO*, UINT*) override;

 private:
  ~DispatchSink() = default;
  IID events_;
  LONG refs_ = 1;
  std::map<DISPID, Handler> handlers_;
};

// Connects a new sink to source's connection point for events; on success advice owns the
// connection (its end unadvises and disconnects the sink).
HRESULT AdviseSink(IUnknown* source, REFIID events, DispatchSink* sink, AdvicePtr& advice);

// The text of an event argument (by reference or not); "" when it has none.
std::wstring ArgumentText(const VARIANT& arg);
// The 32-bit integer of an event argument; 0 when it has none.
long ArgumentLong(const VARIANT& arg);

}  // namespace delmo::app::rtp
