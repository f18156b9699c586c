#pragma once

#include <windows.h>
#include <commdlg.h>
#include <cderr.h>
#include <shlobj.h>

namespace delmo::controls {

// The system dialogs UniDialog opens; tests replace parts of it.
class DialogBackend {
 public:
  virtual ~DialogBackend() = default;
  virtual PIDLIST_ABSOLUTE BrowseForFolder(BROWSEINFOW& info) { return SHBrowseForFolderW(&info); }
  // Fills path (MAX_PATH characters); false when the item has no file-system path.
  virtual bool PathFromIdList(PCIDLIST_ABSOLUTE item, wchar_t* path) { return SHGetPathFromIDListW(item, path) != FALSE; }
  // The common-dialog library is loaded at the first file dialog, not with the program: its
  // load (and what it pulls in) is a noticeable part of start-up.
  virtual bool OpenFileName(OPENFILENAMEW& record);
  virtual DWORD ExtendedError();

  // The one everybody uses unless a test sets another (nullptr restores it).
  static DialogBackend& Current();
  static void Set(DialogBackend* backend);
};

}  // namespace delmo::controls
