#pragma once

// The versions window: two short information pages at one place and two widths, switched by
// "Read More >>" and "<< Less". Closing it unloads it: the next opening starts narrow, on the
// first page.

#include "app/tool_button.h"
#include "app/row_picture.h"
#include "forms/form.h"

namespace delmo::app {

inline constexpr int kVersionsNarrowTwips = 7575;
inline constexpr int kVersionsWideTwips = 13170;

class frmVer : public forms::Form {
 public:
  frmVer();

  RowPicture Picture;  // the form's picture
  forms::Frame Frame1;
  tkbutton Command4, Command1, Command2, Command3;
  forms::Label Label3, Label2, Label1;

  void Command2_Click();  // Read More >>
  void Command3_Click();  // << Less
  void Command4_Click();  // first page
  void Command1_Click();  // second page

 protected:
  void CreateControls() override;

 private:
  void SetWidthTwips(int twips);
};

}  // namespace delmo::app
