#pragma once

// The push button of the main window and the options dialog: Click, Caption, Enabled and a
// latched Value (shown pushed while its window is open). BM_CLICK runs Click at once, visible
// or not, and does nothing while the button is disabled.

#include <functional>
#include <string>
#include <string_view>

#include "forms/controls.h"

namespace delmo::app {

class CommandButton : public forms::Control {
 public:
  bool Create(HWND parent, int left, int top, int width, int height, std::wstring_view caption);
  void SetCaption(std::wstring_view caption);
  std::wstring Caption() const;
  bool Value() const { return value_; }
  void SetValue(bool value);
  std::function<void()> Click;

  std::optional<LRESULT> OnReflected(UINT msg, WPARAM wp, LPARAM lp) override;
  std::wstring AccessKeys() const override;
  void AccessKeyPress(wchar_t key) override;

 private:
  static LRESULT CALLBACK SubclassProc(HWND, UINT, WPARAM, LPARAM, UINT_PTR, DWORD_PTR);
  void RunClick();
  bool value_ = false;
};

}  // namespace delmo::app
