/*
 * Three test doubles answer at once and append a line of text to a public vector for the calls
 * they record, so a test can compare a whole vector, order included. MsgBox answers IDOK; the two
 * input prompts answer nullopt and leave no record. Nothing here empties the vectors, so a test
 * that reuses a double clears them itself.
 */
#pragma once

// What the alert window reaches outside itself, recorded: message boxes, launches, speech.

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "app/shell_launch.h"
#include "forms/prompts.h"
#include "forms/speaker.h"

namespace delmo::app::rtp::testing {

class RecordingPrompts final : public forms::Prompts {
 public:
  std::vector<std::wstring> boxes;  // "title: text"
  int MsgBox(HWND, std::wstring_view text, UINT, std::wstring_view title) override {
    boxes.push_back(std::wstring(title) + L": " + std::wstring(text));
    return IDOK;
  }
  std::optional<std::wstring> InputBox(HWND, std::wstring_view, std::wstring_view, std::wstring_view) override {
    return std::nullopt;
  }
  std::optional<std::wstring> BrowseFolder(HWND, std::wstring_view, std::wstring_view) override {
    return std::nullopt;
  }
};

class RecordingShell final : public Shell {
 public:
  // The word in front of an entry tells the kinds of launch apart. StartProgram's last argument is
  // dropped, so a "start" entry shows the file alone.
  std::vector<std::wstring> calls;
  void OpenPage(HWND, const std::wstring& url) override { calls.push_back(L"page " + url); }
  void StartProgram(HWND, const std::wstring& file, const std::wstring&) override {
    calls.push_back(L"start " + file);
  }
  void Run(const std::wstring& command_line) override { calls.push_back(L"run " + command_line); }
  void ShowProperties(HWND, const std::wstring& path) override { calls.push_back(L"properties " + path); }
};

class RecordingSpeaker final : public forms::Speaker {
 public:
  std::vector<std::wstring> spoken;
  void Speak(std::wstring_view text) override { spoken.emplace_back(text); }
};

}  // namespace delmo::app::rtp::testing
