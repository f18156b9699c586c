#pragma once

#include <windows.h>
#include <commdlg.h>
#include <shlobj.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "forms/user_control.h"

namespace delmo::controls {

// The folder browser and the file-open dialog through their wide entry points, so paths stay
// UTF-16 from the dialog to the host. Each outcome is the call's result and an event. The
// control draws nothing: its window stays hidden at 32 x 32 pixels (480 twips).
class UniDialog : public forms::UserControl {
 public:
  UniDialog();
  ~UniDialog() override;

  // Creates the hidden window on the form.
  bool Create(HWND parent);

  // File flags (the open record's Flags word) and their bits.
  std::int32_t FileFlags() const { return file_flags_; }
  void FileFlags(std::int32_t v) { file_flags_ = v; }
  bool AllowInvalidChars() const { return FileFlag(OFN_NOVALIDATE); }
  void AllowInvalidChars(bool v) { FileFlag(OFN_NOVALIDATE, v); }
  bool CreatePrompt() const { return FileFlag(OFN_CREATEPROMPT); }
  void CreatePrompt(bool v) { FileFlag(OFN_CREATEPROMPT, v); }
  bool ExplorerStyle() const { return FileFlag(OFN_EXPLORER); }
  void ExplorerStyle(bool v) { FileFlag(OFN_EXPLORER, v); }
  bool ExtensionDifferent() const { return FileFlag(OFN_EXTENSIONDIFFERENT); }
  void ExtensionDifferent(bool v) { FileFlag(OFN_EXTENSIONDIFFERENT, v); }
  bool FileMustExist() const { return FileFlag(OFN_FILEMUSTEXIST); }
  void FileMustExist(bool v) { FileFlag(OFN_FILEMUSTEXIST, v); }
  bool HelpButton() const { return FileFlag(OFN_SHOWHELP); }
  void HelpButton(bool v) { FileFlag(OFN_SHOWHELP, v); }
  bool HideReadOnly() const { return FileFlag(OFN_HIDEREADONLY); }
  void HideReadOnly(bool v) { FileFlag(OFN_HIDEREADONLY, v); }
  bool IgnoreShareErrors() const { return FileFlag(OFN_SHAREAWARE); }
  void IgnoreShareErrors(bool v) { FileFlag(OFN_SHAREAWARE, v); }
  bool LongFilenames() const { return FileFlag(OFN_LONGNAMES); }
  void LongFilenames(bool v) { FileFlag(OFN_LONGNAMES, v); }
  bool MultiSelect() const { return FileFlag(OFN_ALLOWMULTISELECT); }
  void MultiSelect(bool v) { FileFlag(OFN_ALLOWMULTISELECT, v); }
  bool NoChangeDir() const { return FileFlag(OFN_NOCHANGEDIR); }
  void NoChangeDir(bool v) { FileFlag(OFN_NOCHANGEDIR, v); }
  bool NoDereferenceLinks() const { return FileFlag(OFN_NODEREFERENCELINKS); }
  void NoDereferenceLinks(bool v) { FileFlag(OFN_NODEREFERENCELINKS, v); }
  bool NoReadOnlyFiles() const { return FileFlag(OFN_NOREADONLYRETURN); }
  void NoReadOnlyFiles(bool v) { FileFlag(OFN_NOREADONLYRETURN, v); }
  bool PathMustExist() const { return FileFlag(OFN_PATHMUSTEXIST); }
  void PathMustExist(bool v) { FileFlag(OFN_PATHMUSTEXIST, v); }
  bool ReadOnly() const { return FileFlag(OFN_READONLY); }
  void ReadOnly(bool v) { FileFlag(OFN_READONLY, v); }
  bool SavePromptOverwrite() const { return FileFlag(OFN_OVERWRITEPROMPT); }
  void SavePromptOverwrite(bool v) { FileFlag(OFN_OVERWRITEPROMPT, v); }

  // Folder flags (the browse record's ulFlags word) and their bits.
  std::int32_t FolderFlags() const { return folder_flags_; }
  void FolderFlags(std::int32_t v) { folder_flags_ = v; }
  bool FolderFileSystemOnly() const { return FolderFlag(BIF_RETURNONLYFSDIRS); }
  void FolderFileSystemOnly(bool v) { FolderFlag(BIF_RETURNONLYFSDIRS, v); }
  bool FolderShowEditBox() const { return FolderFlag(BIF_VALIDATE); }  // 0x20, as it always was
  void FolderShowEditBox(bool v) { FolderFlag(BIF_VALIDATE, v); }
  bool FolderShowNewButton() const { return !FolderFlag(BIF_NONEWFOLDERBUTTON); }
  void FolderShowNewButton(bool v) { FolderFlag(BIF_NONEWFOLDERBUTTON, !v); }
  bool FolderShowFiles() const { return FolderFlag(BIF_BROWSEINCLUDEFILES); }
  void FolderShowFiles(bool v) { FolderFlag(BIF_BROWSEINCLUDEFILES, v); }
  bool FolderShowShareable() const { return FolderFlag(BIF_SHAREABLE); }
  void FolderShowShareable(bool v) { FolderFlag(BIF_SHAREABLE, v); }

  // Texts. The filters are given and read with "|" between their parts.
  std::wstring FileFilter() const;
  void FileFilter(std::wstring_view v);
  std::wstring FileCustomFilter() const;
  void FileCustomFilter(std::wstring_view v);
  const std::wstring& FileDefaultExtension() const { return default_extension_; }
  void FileDefaultExtension(std::wstring_view v) { default_extension_.assign(v); }
  const std::wstring& FileInitialDirectory() const { return initial_directory_; }
  void FileInitialDirectory(std::wstring_view v) { initial_directory_.assign(v); }
  const std::wstring& FileTemplateName() const { return template_name_; }
  void FileTemplateName(std::wstring_view v) { template_name_.assign(v); }
  const std::wstring& FileTitle() const { return file_title_; }
  void FileTitle(std::wstring_view v) { file_title_.assign(v); }
  const std::wstring& fileName() const { return file_name_; }
  void fileName(std::wstring_view v) { file_name_.assign(v); }
  const std::wstring& FileOpenTitle() const { return open_title_; }
  void FileOpenTitle(std::wstring_view v) { open_title_.assign(v); }
  const std::wstring& FileSaveTitle() const { return save_title_; }
  void FileSaveTitle(std::wstring_view v) { save_title_.assign(v); }
  const std::wstring& FolderMessage() const { return folder_message_; }
  void FolderMessage(std::wstring_view v) { folder_message_.assign(v); }
  const std::wstring& FolderPath() const { return folder_path_; }
  void FolderPath(std::wstring_view v) { folder_path_.assign(v); }

  // The folder browser, starting at path (when given and not empty) or FolderPath. True when a
  // folder with a file-system path was chosen: FolderPath holds it and FolderSelect was raised.
  bool ShowFolder(std::wstring* path = nullptr);
  // The file-open dialog proposing fileName; true on a choice (OpenFile raised per file). The
  // result, several paths joined by "|", goes to *file_name and the fileName property.
  bool ShowOpen(std::wstring* file_name = nullptr);
  // Not offered: they do nothing and return false.
  bool ShowColor(std::int32_t* = nullptr) { return false; }
  bool ShowFont(forms::FontDesc* = nullptr) { return false; }
  bool ShowHelp() { return false; }
  bool ShowPrinter() { return false; }
  bool ShowSave(std::wstring* = nullptr) { return false; }

  // Events. FolderCancel: 0 dismissed, 1 the item has no file-system path. OpenCancel: the
  // dialog's extended error (0 for a plain cancel). SaveCancel and SaveFile are never raised.
  std::function<void(int cancel_type)> FolderCancel;
  std::function<void(const std::wstring& path)> FolderSelect;
  std::function<void(int cancel_type)> OpenCancel;
  std::function<void(const std::wstring& file_name)> OpenFile;
  std::function<void(int cancel_type)> SaveCancel;
  std::function<void(const std::wstring& file_name)> SaveFile;

  void ReadProperties(const forms::PropertyBag& bag) override;
  void WriteProperties(forms::PropertyBag& bag) const override;

 protected:
  const wchar_t* ClassName() const override { return L"DELMO.UniDialog"; }
  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;

 private:
  bool FileFlag(DWORD bit) const { return (static_cast<DWORD>(file_flags_) & bit) != 0; }
  void FileFlag(DWORD bit, bool on);
  bool FolderFlag(UINT bit) const { return (static_cast<UINT>(folder_flags_) & bit) != 0; }
  void FolderFlag(UINT bit, bool on);
  HWND Owner() const;

  std::wstring custom_filter_;  // NUL-separated
  std::wstring default_extension_;
  std::wstring filter_{L"All files (*.*)\0*.*\0", 20};  // NUL-separated
  std::int32_t file_flags_ = 0x280004;
  std::wstring file_name_;
  std::wstring initial_directory_;
  std::wstring open_title_ = L"Open file...";
  std::wstring save_title_ = L"Save file...";
  std::wstring template_name_;
  std::wstring file_title_;
  std::int32_t folder_flags_ = 323;
  std::wstring folder_message_ = L"Select a file:";
  std::wstring folder_path_;
};

}  // namespace delmo::controls
