#pragma once

// What a second start shows while the running instance has not taken its path for a while:
// that it waits, for which path, and Cancel.

#include <functional>
#include <string>

#include "app/tool_button.h"
#include "forms/form.h"

namespace delmo::app {

inline constexpr wchar_t kHandOverCaption[] = L"DELMO";
inline constexpr wchar_t kHandOverText[] = L"Waiting for DELMO to take this path for scanning :";

class HandOverWindow : public forms::Form {
 public:
  explicit HandOverWindow(std::wstring path);

  forms::Label lblWait, lblPath;
  tkbutton cmdCancel;

  // Cancel clicked, Esc, or the close box.
  std::function<void()> Cancel;

 protected:
  void CreateControls() override;

 private:
  std::wstring path_;
};

}  // namespace delmo::app
