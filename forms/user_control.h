#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "forms/controls.h"
#include "forms/font.h"
#include "forms/property_bag.h"

namespace delmo::forms {

// What the container tells its controls (the old runtime's Ambient object).
struct AmbientProperties {
  bool UserMode = true;            // always run mode: there is no designer
  COLORREF BackColor = ButtonFace();
  COLORREF ForeColor = GetSysColor(COLOR_BTNTEXT);
  FontDesc Font;
  bool DisplayAsDefault = false;   // true while the control has the focus
  std::wstring DisplayName;        // the extender's Name
  // The container's scale: "Twip" (forms, frames and picture boxes measure in twips), "Point",
  // "Pixel", "Character", "Inch", "Millimeter", "Centimeter" or "User".
  std::wstring ScaleUnits = L"Twip";
};

// Base of the owner-drawn controls (list, button, label, dialog, frame): a child window of the
// control's own class whose messages reach WindowProc. Sizes the host sees are twips (the
// extender properties); the control itself works in pixels.
class UserControl : public Control {
 public:
  UserControl();
  ~UserControl() override;

  // Registers the class on first use and creates the window; position and size in pixels.
  bool Create(HWND parent, int left, int top, int width, int height,
              DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, DWORD ex_style = 0);

  // Persistence: a control reads its layout's bag once, after Create (a stored instance). A
  // control made afresh takes a new instance's defaults with InitProperties instead.
  virtual void InitProperties();
  virtual void ReadProperties(const PropertyBag& bag);
  virtual void WriteProperties(PropertyBag& bag) const;

  // Extender properties, in twips.
  std::wstring Name;
  std::wstring Tag;
  int Left() const;
  int Top() const;
  int Width() const;
  int Height() const;
  void SetLeft(int twips);
  void SetTop(int twips);
  void SetWidth(int twips);
  void SetHeight(int twips);

  const AmbientProperties& Ambient() const { return ambient_; }
  // The container changed an ambient property; AmbientChanged(name) follows.
  void SetAmbient(const AmbientProperties& a, std::wstring_view changed);

  // Hooks the form calls: ambient changes ("DisplayAsDefault", "BackColor", ...), activation
  // of the form, system colour changes.
  virtual void AmbientChanged(std::wstring_view /*name*/) {}
  virtual void FormActivated(bool /*active*/) {}
  virtual void SysColorChanged() {}

  // True while the object is alive; take one before raising an event whose handler may delete
  // the control, and check it afterwards.
  std::weak_ptr<void> AliveToken() const { return alive_; }

 protected:
  // Raises an event and tells whether the control survived its handler. The handler runs from
  // a copy, so it may delete the control (and with it the std::function) while it runs.
  template <class... P, class... A>
  bool Raise(const std::function<void(P...)>& event, A&&... args) {
    if (!event) return true;
    std::weak_ptr<void> alive = alive_;
    auto handler = event;
    handler(std::forward<A>(args)...);
    return !alive.expired();
  }

 protected:
  // The control's own window class name, registered with CS_DBLCLKS (and ClassStyle()).
  virtual const wchar_t* ClassName() const = 0;
  virtual UINT ClassStyle() const { return CS_DBLCLKS; }
  // Every message of the control's window. The default is DefWindowProcW.
  virtual LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp);
  // Called once the window exists, before the first ReadProperties.
  virtual void Created() {}

 private:
  static LRESULT CALLBACK Proc(HWND, UINT, WPARAM, LPARAM);
  AmbientProperties ambient_;
  std::shared_ptr<int> alive_;
};

}  // namespace delmo::forms
