// Answers every message box with OK while it lives and keeps what each one said; the other
// questions get no answer.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "forms/prompts.h"

namespace delmo::testing {

struct PromptsRecorder : forms::Prompts {
  struct Box {
    std::wstring text, title;
    UINT flags;
  };
  std::vector<Box> boxes;

  PromptsRecorder() { forms::SetPrompts(this); }
  ~PromptsRecorder() override { forms::SetPrompts(nullptr); }
  PromptsRecorder(const PromptsRecorder&) = delete;
  PromptsRecorder& operator=(const PromptsRecorder&) = delete;

  int MsgBox(HWND, std::wstring_view text, UINT flags, std::wstring_view title) override {
    boxes.push_back({std::wstring(text), std::wstring(title), flags});
    return IDOK;
  }
  std::optional<std::wstring> InputBox(HWND, std::wstring_view, std::wstring_view,
                                       std::wstring_view) override {
    return std::nullopt;
  }
  std::optional<std::wstring> BrowseFolder(HWND, std::wstring_view, std::wstring_view) override {
    return std::nullopt;
  }
};

}  // namespace delmo::testing
