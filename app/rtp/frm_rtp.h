#pragma once

// The real-time alert window. Loaded hidden once the main window has first shown, it watches
// the open shell windows; each folder one of them shows is scanned file by file, and the first
// hit of a folder is shown here with a double beep and a spoken warning, with this window's own
// FIX commands. It carries a hidden copy of the tray menu.

#include <memory>
#include <string>
#include <vector>

#include "app/command_button.h"
#include "app/rtp/watch_set.h"
#include "controls/listview/uc_hyper_list_ng.h"
#include "engine/scan.h"
#include "forms/form.h"

namespace delmo::app {

class frmRTP : public forms::Form {
 public:
  frmRTP();
  ~frmRTP() override;

  bool ExitRequested = false;
  std::wstring RtpStatus;  // status of the alert row being written

  controls::ucHyperListNG lvResult, lvFix;  // lvFix is placed and never shown
  CommandButton Command1, Command2, Command3, Command4, tkbutton1;
  forms::Label Label1, Label2, Label3, lblrtp1;
  forms::PictureBox Image1;

  // The hidden copy of the tray menu and the ids of its items.
  forms::Menu MnSip, MnRTP, MnT;
  UINT MnOp = 0, MnRTP2 = 0, MnRTP3 = 0, MnCon = 0, MnPM = 0, MnV = 0, MnSend = 0, MnDon = 0,
       MnCU = 0, MnEx = 0;

  // The window's icon (the program's); nullptr when the program file carries none.
  HICON Icon() const { return icon_; }

  // The watch (the watcher elements and the shell's collection).
  rtp::WatchSet& Watch() { return *watch_; }
  // Builds the watch on the shell's windows once; later calls do nothing.
  void ConnectShellWindows();
  bool ShellWindowsConnected() const { return connected_; }
  bool Compacting() const { return watch_ && watch_->Compacting(); }
  void CompactObject() { watch_->CompactObject(); }
  void Intip() { watch_->Intip(); }
  void AddIEObj(int index) { watch_->AddIEObj(index); }
  bool FindID(LONG_PTR id) { return watch_->FindID(id); }
  rtp::ShellWindowsPort* ShellIE() const { return watch_ ? watch_->ShellIE() : nullptr; }
  void ShellIE_WindowRegistered(long cookie) { watch_->ShellIE_WindowRegistered(cookie); }
  // A watcher reports a location: it goes into lblrtp1.
  void rtp_mode1_FolderChanged(int index, LONG_PTR window, const std::wstring& path);
  // A watched window quit: lblrtp1 says "Closed-IE" (the watch then rebuilds itself).
  void rtp_mode1_IEClosed(int index, LONG_PTR window);

  // A location the window with this handle reports (0: no known window): a text different
  // from the last one is scanned. Scans never run inside one another: one reported while a
  // scan runs waits for it, the newest of each window, in the order they came; the running
  // scan stops early when its own window moved on.
  void OnLocation(const std::wstring& path, LONG_PTR window = 0);
  // Scans the files directly in the folder until the first signature hit, which is alerted.
  void ScanOpenedFolder(const std::wstring& path);
  void Speak(const std::wstring& text);
  void InitResultList();
  void FixCheckedItems();

  void Command1_Click();  // FIX
  void Command2_Click();  // FIX All
  void Command3_Click();  // Properties..
  void Command4_Click();  // Explore
  void tkbutton1_Click();  // E&xit
  void Image1_Click();

  // Signature bucket of a code's first character ("1"-"9", "A"-"F"; others 0).
  static int SelectDB(const std::wstring& ceksum);
  // 1 folder, 0 not a folder, -1 attributes unreadable.
  static int file_isFolder(const std::wstring& path);

  // Tests: the collection the next load builds the watch on, and the single-file scan.
  static void SetShellWindowsFactory(rtp::ShellWindowsFactory factory);
  using FileScanner = std::function<engine::ScanFileResult(const std::wstring&)>;
  static void SetFileScanner(FileScanner scanner);

 protected:
  void CreateControls() override;

 private:
  void BuildMenu();
  void WireCommands();
  int SelectedRow();
  // key: the identity of the file the scan read, which FIX acts on.
  void AlertRow(const std::wstring& path, std::int64_t size, const std::wstring& key);
  void ScanLocation(LONG_PTR window, const std::wstring& path);
  void KeepForLater(LONG_PTR window, const std::wstring& path);

  struct Location {
    LONG_PTR window;
    std::wstring path;
  };
  LONG_PTR reporter_ = 0;      // the window whose location is going into lblrtp1
  bool scanning_ = false;
  Location scanned_{};         // the location the running scan is for
  bool movedOn_ = false;       // its window reported another one: the scan stops
  std::vector<Location> waiting_;

  std::unique_ptr<rtp::WatchSet> watch_;
  bool connected_ = false;
  HBITMAP picture_{};
  HICON icon_{};
};

// Loads the alert window hidden, which starts the watch.
frmRTP& LoadRealTimeProtection();

}  // namespace delmo::app
