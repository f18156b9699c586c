#pragma once

// The process manager: the running programs by name, refreshed every 2000 ms while auto
// refresh is on (kept per user), kill after a question, start a program by its path.

#include <windows.h>

#include <string>
#include <vector>

#include "app/kill_proc.h"
#include "app/tool_button.h"
#include "forms/form.h"

namespace delmo::app {

class frmProses : public forms::Form {
 public:
  frmProses();

  forms::Frame fraList, fraActions;
  forms::ListBox lstProg;
  forms::Label lblSel, lblIndex, lblStats;
  tkbutton cmdAdd, cmdKill, cmdRefresh;
  forms::CheckBox chkRefresh;
  forms::Timer timProcesses;
  std::vector<std::wstring> lstApp;  // prohibited executable names (none)
  std::vector<DWORD> gProcessIds;    // id of each row of lstProg

  void RunApp();
  void LoadProcesses();
  // Sets the platform's "screen saver running" flag; the value before the first call comes
  // back when the window closes or the program ends.
  void Bool(bool& bx);

  void lstProg_Click();
  void cmdAdd_Click();
  void cmdKill_Click();
  void cmdRefresh_Click();
  void chkRefresh_Click();
  void timProcesses_Timer();
  void Form_Load();
  void Form_Unload();  // saves the auto-refresh setting

  // Brings an open window to the front instead of opening it a second time.
  void ShowModeless();
  void ShowModalOver(forms::Form& owner);

  LRESULT OnMessage(UINT msg, WPARAM wp, LPARAM lp) override;

 protected:
  void CreateControls() override;

 private:
  void RestoreScreenSaverFlag();
  void ForgetSelection();
  // Lets go of the picked process once its row has left the list or it ended.
  void LetGoOfAnEndedPick();
  // The process the selection named, held from the moment it was made: the kill goes to it.
  DWORD selectedId_ = 0;
  std::wstring selectedName_;
  killproc::PickedProcess selectedProcess_;
  FILETIME listedAt_{};  // when the rows were listed
  BOOL savedFlag_ = FALSE;
  bool flagSet_ = false;
};

}  // namespace delmo::app
