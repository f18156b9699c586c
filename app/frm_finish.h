#pragma once

// The scan summary: the main window's three counter lines under "Result", and its Not Read
// line when that is shown. Nothing in the program shows it.

#include "app/tool_button.h"
#include "app/row_picture.h"
#include "forms/form.h"

namespace delmo::app {

class frmFinish : public forms::Form {
 public:
  frmFinish();

  forms::Frame Frame1;
  forms::Label Label1, Label4, Label6, Label7;
  RowPicture Picture1;
  tkbutton tkbutton1;

  void Form_Load();
  void tkbutton1_Click();

 protected:
  void CreateControls() override;

 private:
  void ShowNotRead(const std::wstring& text);
};

}  // namespace delmo::app
