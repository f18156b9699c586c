#pragma once

// Answers the program's questions from a script and records each one; installed for the
// life of the object.

#include <windows.h>

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "forms/prompts.h"

namespace delmo::testing {

struct ScriptedPrompts : forms::Prompts {
  struct Asked {
    std::wstring text, title;
    UINT flags;
  };
  std::vector<Asked> asked;
  std::deque<int> boxes;                            // message box answers; IDOK when none left
  std::deque<std::optional<std::wstring>> inputs;  // input box answers; cancelled when none left

  ScriptedPrompts() { forms::SetPrompts(this); }
  ~ScriptedPrompts() override { forms::SetPrompts(nullptr); }

  int MsgBox(HWND, std::wstring_view text, UINT flags, std::wstring_view title) override {
    asked.push_back({std::wstring(text), std::wstring(title), flags});
    const int answer = boxes.empty() ? IDOK : boxes.front();
    if (!boxes.empty()) boxes.pop_front();
    return answer;
  }
  std::optional<std::wstring> InputBox(HWND, std::wstring_view prompt, std::wstring_view title,
                                       std::wstring_view) override {
    asked.push_back({std::wstring(prompt), std::wstring(title), 0});
    auto answer = inputs.empty() ? std::nullopt : inputs.front();
    if (!inputs.empty()) inputs.pop_front();
    return answer;
  }

  std::vector<std::wstring> Texts() const {
    std::vector<std::wstring> texts;
    for (const Asked& a : asked) texts.push_back(a.text);
    return texts;
  }
};

}  // namespace delmo::testing
