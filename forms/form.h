#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <string_view>

#include "forms/controls.h"

namespace delmo::forms {

// QueryUnload modes, as the old runtime numbered them.
enum UnloadMode : int { kUnloadControlMenu = 0, kUnloadCode = 1, kUnloadAppWindows = 2 };

// A top-level window. Its window is created on first use and never destroyed while the
// program runs: Unload only hides it, and the next Show runs Load again.
class Form : public Control {
 public:
  // Outer size in pixels; style e.g. WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX for a fixed window.
  Form(std::wstring caption, int width, int height,
       DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, DWORD ex_style = 0);
  ~Form() override;

  // Creates the window (hidden) and its controls if not done yet, then runs Load if the form is
  // not loaded. Show and every Instance user that needs the controls calls it.
  void LoadForm();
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

 protected:
  // Makes the child controls; runs once, right after the window exists.
  virtual void CreateControls() {}

 private:
  void EnsureWindow();
  bool DoUnload(int mode);
  static LRESULT CALLBACK Proc(HWND, UINT, WPARAM, LPARAM);
  std::wstring caption_;
  int width_;
  int height_;
  DWORD style_;
  DWORD ex_style_;
  bool loaded_ = false;
  bool modal_ = false;
};

// The single global instance of a form type, created on first use and kept for the whole run.
template <class F>
F& Instance() {
  static F* instance = new F();
  return *instance;
}

}  // namespace delmo::forms
