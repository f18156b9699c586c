#pragma once

// The options dialog. Its check boxes are the program's options: the scanners read them live
// (through the main window's ScanSurface). Ten are stored in "DELMO.ini" in the Windows folder;
// "Run at Startup" and the context-menu box act when they change, and go back to what the
// registry holds, with a box saying so, when the change cannot be made.

#include <array>
#include <string>
#include <string_view>

#include "app/command_button.h"
#include "engine/core/settings_file.h"
#include "engine/scan_surface.h"
#include "forms/form.h"

namespace delmo::app {

class frmOption : public forms::Form {
 public:
  frmOption();

  forms::CheckBox ck1, ck2, ck3, ck4, ck5, ck6, ckPE, ckMul, ckHer, Check1, Check2;
  forms::Frame fraScan, fraOther;
  forms::Label lblScanWith;
  CommandButton cmdOK;

  // The box of an option.
  forms::CheckBox& Box(engine::ScanOption option);
  // Value of a box (loads the dialog, hidden, on first use).
  int Option(engine::ScanOption option);

  // Sets the stored boxes from the settings file (a missing or damaged file leaves them) and
  // takes them as the values a close without OK goes back to.
  void LoadConfig(const std::wstring& path);
  // Writes the settings file from the ten stored boxes; the older file is replaced only by a
  // complete new one. A failed write keeps the older file and tells the user in a box.
  void SaveConfig(const std::wstring& path);
  // Moves the window by its surface, as a caption drag does (left button only).
  void DragWindow(int button);
  void OpenDonationPage();
  void OpenSamplePage();

  // Runs when the dialog closes without OK (the main window releases its button). The stored
  // boxes are back at the values of the last OK then, whether or not its save worked.
  std::function<void()> Cancelled;

 protected:
  void CreateControls() override;

 private:
  void CancelClose();
  engine::StoredBoxes StoredValues();
  void SetStoredValues(const engine::StoredBoxes& values);
  // Puts a box that could not act back to what is set, without acting again, and says so.
  void SetBack(forms::CheckBox& box, bool set, std::wstring_view caption);

  engine::StoredBoxes lastOk_{};
  bool settingBack_ = false;
};

// The box of a failed save.
std::wstring SettingsNotSavedText(const std::wstring& path);
// The box of a change to "Run at Startup" or the context menu that could not be made.
std::wstring OptionNotChangedText(std::wstring_view option);
// "windir" + "\DELMO.ini".
std::wstring SettingsPath();
// Sets the stored boxes from the settings file; a missing or damaged file leaves them.
void LoadOptions(const std::wstring& path);

}  // namespace delmo::app
