#pragma once

// Answers the program's folder browser (the UniDialog control's back end) from a script and
// records what it was shown with; installed for the life of the object.

#include <windows.h>
#include <shlobj.h>

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "controls/dialog/dialog_backend.h"

namespace delmo::testing {

class ScriptedFolderBrowser : public controls::DialogBackend {
 public:
  struct Shown {
    std::wstring message;
    UINT flags;
  };
  std::vector<Shown> shown;
  // One answer per opening: a folder's path as the user's choice, "" for a choice that has no
  // file-system path, nothing for Cancel. An opening with no answer left is cancelled.
  std::deque<std::optional<std::wstring>> answers;
  // Runs after the choice is made and before the browser returns it.
  std::function<void(const std::wstring& chosen)> on_choice;

  ScriptedFolderBrowser() { Set(this); }
  ~ScriptedFolderBrowser() override { Set(nullptr); }

  PIDLIST_ABSOLUTE BrowseForFolder(BROWSEINFOW& info) override {
    shown.push_back({info.lpszTitle ? info.lpszTitle : L"", info.ulFlags});
    std::optional<std::wstring> answer;
    if (!answers.empty()) {
      answer = answers.front();
      answers.pop_front();
    }
    if (!answer) return nullptr;
    no_path_ = answer->empty();
    PIDLIST_ABSOLUTE item = ILCreateFromPathW(no_path_ ? L"C:\\" : answer->c_str());
    if (on_choice) on_choice(*answer);
    return item;
  }
  bool PathFromIdList(PCIDLIST_ABSOLUTE item, wchar_t* path) override {
    return !no_path_ && DialogBackend::PathFromIdList(item, path);
  }

 private:
  bool no_path_ = false;
};

}  // namespace delmo::testing
