#pragma once

#include <windows.h>

#include <functional>
#include <new>
#include <string>
#include <string_view>

#include "forms/controls.h"

namespace delmo::forms {

// The window class of every form (another program's window may carry any caption, not our class).
inline constexpr wchar_t kFormClass[] = L"DELMO.Form";

// QueryUnload modes, as the old runtime numbered them.
enum UnloadMode : int { kUnloadControlMenu = 0, kUnloadCode = 1, kUnloadAppWindows = 2 };

// A top-level window, created on first use. Unload hides it; the next load of a form made by
// Instance starts from a new object, so every opening shows the design state. The old object
// goes only then, and only when no handler of the form is running (see InUse).
class Form : public Control {
 public:
  // Outer size in pixels; style e.g. WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX for a fixed window.
  Form(std::wstring caption, int width, int height,
       DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, DWORD ex_style = 0);
  ~Form() override;

  // Creates the window (hidden) and its controls if not done yet, then runs Load if the form is
  // not loaded. Show and every Instance user that needs the controls calls it. Returns the form
  // that is loaded: after an unload, a new object at the same address. When the window cannot
  // be made, Load does not run: the returned form has no hwnd and is not Loaded().
  Form& LoadForm();
  bool Loaded() const { return loaded_; }

  void Show();
  // Shows the form over owner and returns when it is hidden again; meanwhile the program's
  // other forms are disabled.
  void ShowModal(Form& owner);
  void Hide();
  // Asks QueryUnload(kUnloadCode); unless cancelled, hides and marks the form unloaded.
  // Returns false when cancelled.
  bool Unload();

  void SetCaption(std::wstring_view caption);
  std::wstring Caption() const;

  std::function<void()> Load;
  std::function<bool(int mode)> QueryUnload;  // true cancels the unload

  // Every message of the form's window. Overrides call Form::OnMessage for what they do not
  // handle: it routes child notifications, menu commands, WM_CLOSE and activation.
  virtual LRESULT OnMessage(UINT msg, WPARAM wp, LPARAM lp);

  // Access keys, Tab, Enter and Esc for this form; true when msg was consumed.
  virtual bool PreTranslate(MSG& msg);

  // Enter and Esc go to these (through AccessKeyPress with 13 or 27) unless the focus is on a
  // button, which takes the key itself. No window names one: both stay empty.
  Control* DefaultButton = nullptr;
  Control* CancelButton = nullptr;

  // The Form of a top-level window made by this layer, or nullptr.
  static Form* FromWindow(HWND h);

  // Marks the form that owns a window as in use while one of its messages, its Load or its
  // modal loop runs: a form in use is not renewed under the running code, it only loads again.
  class InUse {
   public:
    explicit InUse(Form* form) : form_(form) {
      if (form_) ++form_->in_use_;
    }
    explicit InUse(HWND any_window) : InUse(FromWindow(GetAncestor(any_window, GA_ROOT))) {}
    InUse(const InUse&) = delete;
    InUse& operator=(const InUse&) = delete;
    ~InUse() {
      if (form_) --form_->in_use_;
    }

   private:
    Form* form_;
  };

 protected:
  // Makes the child controls; runs once, right after the window exists.
  virtual void CreateControls() {}

 private:
  void EnsureWindow();
  void RunModal(Form& owner);
  bool DoUnload(int mode);
  // Detaches the window from the object before a renewal destroys it, so no message reaches a
  // half-destroyed form.
  void Retire();
  static LRESULT CALLBACK Proc(HWND, UINT, WPARAM, LPARAM);
  std::wstring caption_;
  int width_;
  int height_;
  DWORD style_;
  DWORD ex_style_;
  bool loaded_ = false;
  bool modal_ = false;
  bool unloaded_ = false;  // unloaded after a load: the next load renews the object
  int in_use_ = 0;
  // Replaces the object by a new one of its own type at the same address (set by Instance).
  Form* (*renew_)(Form*) = nullptr;

  template <class F>
  friend F& Instance();
  template <class F>
  friend Form* RenewForm(Form* old);
};

// Destroys a form made by Instance and makes a new one in its place.
// What keeps this sound: after LoadForm, a form is reached only through LoadForm's return value
// or Instance<F>(), never through a Form* kept from before the call. The new F replaces the old
// one whole, so a pointer to the complete F (Instance's) refers to the new object; a Form* is a
// pointer to the old object's base part, which the language does not carry over to the new
// object: the compiler may still assume the old object's dynamic type and members through it.
template <class F>
Form* RenewForm(Form* old) {
  F* form = static_cast<F*>(old);
  form->Retire();
  form->~F();
  return ::new (static_cast<void*>(form)) F();
}

// The single global instance of a form type, created on first use; its storage is kept for the
// whole run, so references to it and to its controls stay valid across unloads.
template <class F>
F& Instance() {
  static F* instance = [] {
    F* form = new F();
    form->renew_ = &RenewForm<F>;
    return form;
  }();
  return *instance;
}

}  // namespace delmo::forms
