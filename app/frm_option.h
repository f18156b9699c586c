#pragma once

// The options dialog. Its check boxes are the program's options: the scanners read them live
// (through the main window's ScanSurface). Ten are stored in "DELMO.ini" in the Windows folder;
// "Run at Startup" and the context-menu box act when they change.

#include <array>
#include <string>

#include "app/command_button.h"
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

  // Writes the settings file from the ten stored boxes; the older file is replaced only by a
  // complete new one. A failed write keeps the older file and tells the user in a box.
  void SaveConfig(const std::wstring& path);
  // Moves the window by its surface, as a caption drag does (left button only).
  void DragWindow(int button);
  void OpenDonationPage();
  void OpenSamplePage();

  // Runs when the dialog closes without OK (the main window releases its button).
  std::function<void()> Cancelled;

 protected:
  void CreateControls() override;

 private:
  void CancelClose();
};

// The box of a failed save.
std::wstring SettingsNotSavedText(const std::wstring& path);
// "windir" + "\DELMO.ini".
std::wstring SettingsPath();
// Sets the stored boxes from the settings file; a missing or damaged file leaves them.
void LoadOptions(const std::wstring& path);

}  // namespace delmo::app
