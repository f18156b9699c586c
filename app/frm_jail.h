#pragma once

// The quarantine window: lists the quarantine folder from each file's header and restores or
// deletes its files. Every command that changes the folder lists it again, so the rows always
// mirror the folder.

#include <functional>
#include <string>

#include "app/quarantine_rows.h"
#include "app/tool_button.h"
#include "app/row_picture.h"
#include "controls/dialog/uni_dialog.h"
#include "controls/listview/uc_hyper_list_ng.h"
#include "forms/form.h"

namespace delmo::app {

class frmJail : public forms::Form {
 public:
  frmJail();

  controls::ucHyperListNG LvJail;
  controls::UniDialog UniDialog1;
  RowPicture picUp, picDown, pic1;  // the header's two arrows and the row picture
  forms::Frame frJail;
  tkbutton Command1, Command2, Command3, Command4, Command5;

  // The last folder chosen with "Restore To..": kept across openings, as the window's own
  // variable was, while every opening starts its controls afresh.
  inline static std::wstring RestoreFolder;
  // Runs after "&Exit" hid the window (the main window releases its quarantine button).
  inline static std::function<void()> Exited;

  void InitJailList();
  void LoadQuarantineList(const std::wstring& folder);
  // The first selected row, or 0 when none is: every command then acts on the first row.
  int GetSelectedIndex();

  // A command or listing is under way: it yields, and no scan may start inside it.
  bool Busy() const { return busy_; }

  void Command1_Click();  // Delete All
  void Command2_Click();  // Restore To..
  void Command3_Click();  // Delete
  void Command4_Click();  // Restore
  void Command5_Click();  // &Exit
  void UniDialog1_FolderSelected(const std::wstring& folder);

 protected:
  void CreateControls() override;

 private:
  // What the row shows, with the identity its listing kept.
  QuarantineRow ListedRow(int row);
  // Restores the row's file to target, while it is the file listed; the quarantine file goes
  // only when that succeeded.
  void RestoreRow(int row, const std::wstring& target);
  // The listing yields; a command arriving meanwhile is ignored.
  bool busy_ = false;
};

}  // namespace delmo::app
