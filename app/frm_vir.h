#pragma once

// The on-screen keyboard: types a password with the mouse into its box, past keyloggers,
// and copies it to the clipboard. "&Exit" only hides it: text, captions and modes stay.

#include <array>

#include "app/tool_button.h"
#include "forms/form.h"

namespace delmo::app {

class frmVir : public forms::Form {
 public:
  frmVir();

  forms::TextBox txtPassword;
  std::array<tkbutton, 46> MyButton;  // the character keys, by index
  tkbutton cmdShift, cmdInsert, cmdSpace, cmdDelete, cmdCopy, Command1;
  forms::Frame Frame2;
  forms::Label Label9;

  // 1 after "Shift" until a character key; 1 after "Insert" until a character key or Space.
  int ShiftMode = 0;
  int InsertMode = 0;

  void MyButton_Click(int index);
  void cmdShift_Click();
  void Original();  // the normal captions again
  void cmdInsert_Click();
  void cmdSpace_Click();
  void cmdDelete_Click();
  void cmdCopy_Click();
  void Command1_Click();

 protected:
  void CreateControls() override;

 private:
  void ShowLayer(bool shifted);
  // Appends, or in insert mode puts the text at the caret (the selection stays before it).
  void Type(const std::wstring& text);
};

}  // namespace delmo::app
