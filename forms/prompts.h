#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

namespace delmo::forms {

// Every question the program asks the user goes through here, so tests can answer it.
struct Prompts {
  virtual ~Prompts() = default;
  // A message box; flags are the MB_ values; returns IDOK, IDYES, ...
  virtual int MsgBox(HWND owner, std::wstring_view text, UINT flags, std::wstring_view title) = 0;
  // A one-line text question; nothing when cancelled.
  virtual std::optional<std::wstring> InputBox(HWND owner, std::wstring_view prompt,
                                               std::wstring_view title, std::wstring_view def) = 0;
};

// The prompts in use: the real dialogs unless a test installed its own.
Prompts& prompts();
// Installs p (not owned); nullptr restores the real dialogs.
void SetPrompts(Prompts* p);

// Shorthands over prompts(); the title defaults to App::Title.
int MsgBox(HWND owner, std::wstring_view text, UINT flags = MB_OK, std::wstring_view title = {});
std::optional<std::wstring> InputBox(HWND owner, std::wstring_view prompt, std::wstring_view title = {},
                                     std::wstring_view def = {});

}  // namespace delmo::forms
