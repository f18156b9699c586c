#pragma once

// The Explorer context-menu verb "Scan With DELMO" and the file-properties sheet.

#include <windows.h>
#include <shellapi.h>

#include <string>

namespace delmo::sys {

// The full path of the running program (any length); empty when it cannot be read.
std::wstring ModulePath();

// The verb's command: the running program, quoted, then -S and the quoted item, e.g.
// "C:\DELMO\DELMO Antivirus.exe" -S "%1". The program ignores its command line.
std::wstring ShellScanCommand();

// Writes the command as the default value of both command keys, for folders (HKLM) first and
// then for every file type (HKCR); the verb keys themselves stay valueless so Explorer shows
// their name. True when both were written.
bool AddShellScanMenu();
// Deletes both command keys and their verb keys, each leaf before its parent. True when neither
// verb key is left.
bool RemoveShellScanMenu();
// Either command key opens.
bool ShellScanMenuExists();

// Opens the shell's properties sheet of a file, owned by the window; shows no message of its
// own and reports nothing. The call is a parameter so a test can see what is asked of the shell.
using ShellExecuteExCall = BOOL (*)(SHELLEXECUTEINFOW* info);
void ShowFileProperties(const std::wstring& path, HWND owner, ShellExecuteExCall call = nullptr);

}  // namespace delmo::sys
