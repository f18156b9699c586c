#pragma once

// Everything the application starts outside itself: web pages, the updater, Explorer on a
// folder and a file's properties sheet. Tests install a recording fake.

#include <windows.h>

#include <string>

namespace delmo::app {

inline constexpr wchar_t kConsultationPage[] = L"https://delmo.example/konsultasi";
inline constexpr wchar_t kDonationPage[] = L"https://delmo.example/donasi";
inline constexpr wchar_t kSamplePage[] = L"https://delmo.example/kirim-sampel";
inline constexpr wchar_t kUpdaterName[] = L"DELMO Updater.exe";

struct Shell {
  virtual ~Shell() = default;
  // The default browser on the page, working folder "C:\"; the result is not examined.
  virtual void OpenPage(HWND owner, const std::wstring& url) = 0;
  // A program file (its full path), started with the shell's default action in folder; false
  // when it could not be started (the shell shows no box of its own).
  virtual bool StartProgram(HWND owner, const std::wstring& file, const std::wstring& folder) = 0;
  // A command line started as a new process (Explorer on a folder).
  virtual void Run(const std::wstring& command_line) = 0;
  virtual void ShowProperties(HWND owner, const std::wstring& path) = 0;
};

Shell& shell();
// Installs s (not owned); nullptr restores the real shell.
void SetShell(Shell* s);

// explorer.exe /e,"<folder>"
std::wstring ExplorerCommand(const std::wstring& folder);

}  // namespace delmo::app
