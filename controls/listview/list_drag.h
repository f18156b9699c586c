// Row drag and drop of ucHyperListNG as real OLE objects: the row travels as text (a data
// object in CF_UNICODETEXT and CF_TEXT), a drop source ends the drag when the button comes
// up (or as a test's policy says), and a drop target on the control window moves rows that
// were dragged from this control only.
#pragma once

#include <windows.h>
#include <ole2.h>

#include <cstdint>
#include <string>

namespace delmo::controls {

class ucHyperListNG;

struct ComRelease {
  void operator()(IUnknown* p) const {
    if (p) p->Release();
  }
};

// One COM interface with its reference count; deleted with the last reference.
template <class Interface, const IID& kIid>
class ComObject : public Interface {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    if (riid == IID_IUnknown || riid == kIid) {
      *ppv = static_cast<Interface*>(this);
      this->AddRef();
      return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return InterlockedIncrement(&refs_); }
  ULONG STDMETHODCALLTYPE Release() override {
    const LONG n = InterlockedDecrement(&refs_);
    if (n == 0) delete this;
    return n;
  }

 protected:
  virtual ~ComObject() = default;

 private:
  LONG refs_ = 1;
};

class RowDropTarget : public ComObject<IDropTarget, IID_IDropTarget> {
 public:
  explicit RowDropTarget(ucHyperListNG& c) : c_(c) {}
  HRESULT STDMETHODCALLTYPE DragEnter(IDataObject* data, DWORD keys, POINTL pt, DWORD* effect) override;
  HRESULT STDMETHODCALLTYPE DragOver(DWORD keys, POINTL pt, DWORD* effect) override;
  HRESULT STDMETHODCALLTYPE DragLeave() override;
  HRESULT STDMETHODCALLTYPE Drop(IDataObject* data, DWORD keys, POINTL pt, DWORD* effect) override;

  // The data object of the drag running from this control, or null.
  IDataObject* ownData = nullptr;
  // The drag text and the data row it came from, checked again at the drop.
  std::wstring dragText;
  int32_t sourceRow = -1;

 private:
  bool OursAccepted() const;
  ucHyperListNG& c_;
  bool accepting_ = false;
};

// The drag text of a display row: icon, text and each subitem text, each followed by CR LF,
// the last LF removed ("3\r\na\r\nb\r\nc\r").
std::wstring DragTextOf(const ucHyperListNG& c, int32_t displayRow);
// A data object holding text as CF_UNICODETEXT and CF_TEXT (ANSI); one reference.
IDataObject* MakeTextDataObject(const std::wstring& text);

}  // namespace delmo::controls
