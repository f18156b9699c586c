// The main window loaded (never shown) with every interactive or external seam faked:
// prompts, speech, tray, shell, scan stages and their pauses. One per test program.
#pragma once

#include <windows.h>

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/activity.h"
#include "app/frm_main.h"
#include "app/frm_option.h"
#include "app/scan_stages.h"
#include "app/shell_launch.h"
#include "app/tray.h"
#include "engine/scan.h"
#include "forms/prompts.h"
#include "forms/speaker.h"
#include "forms/yield.h"

namespace delmo::app::testing {

struct Asked {
  std::wstring text, title;
  UINT flags;
};

struct FakePrompts : forms::Prompts {
  std::vector<Asked> asked;
  std::function<void(const std::wstring&)> on_box;  // runs inside a box, as a user's clicks would
  int MsgBox(HWND, std::wstring_view text, UINT flags, std::wstring_view title) override {
    asked.push_back({std::wstring(text), std::wstring(title), flags});
    if (on_box) on_box(std::wstring(text));
    return (flags & MB_YESNO) ? IDYES : IDOK;
  }
  std::optional<std::wstring> InputBox(HWND, std::wstring_view, std::wstring_view, std::wstring_view) override {
    return std::nullopt;
  }
  int Count(const std::wstring& text) const {
    int n = 0;
    for (const auto& a : asked) n += a.text == text;
    return n;
  }
};

struct FakeSpeaker : forms::Speaker {
  std::vector<std::wstring> said;
  void Speak(std::wstring_view text) override { said.emplace_back(text); }
};

struct FakeTray : Tray {
  int adds = 0, removes = 0;
  std::wstring tip;
  HWND owner{};
  HICON icon{};
  bool Add(HWND o, HICON i, const std::wstring& t) override {
    ++adds;
    owner = o;
    icon = i;
    tip = t;
    return adds == 1;
  }
  void Remove() override { ++removes; }
};

struct FakeShell : Shell {
  std::vector<std::wstring> done;
  void OpenPage(HWND, const std::wstring& url) override { done.push_back(L"page " + url); }
  bool StartProgram(HWND, const std::wstring& file, const std::wstring&) override {
    done.push_back(L"start " + file);
    return true;
  }
  void Run(const std::wstring& command_line) override { done.push_back(L"run " + command_line); }
  void ShowProperties(HWND, const std::wstring& path) override { done.push_back(L"properties " + path); }
};

// Records each stage call with the status text shown while it ran. ScanFolder can run the real
// walk (real_walk) so Stop can be posted from inside it; the paths the walk sets on the label
// are counted and the last one kept, as the walk set them (the label may draw fewer).
struct RecordingStages : ScanStages {
  std::vector<std::wstring> calls;
  std::function<void()> on_services;  // e.g. adds a start-up row
  bool real_walk = false;
  int walk_paths = 0;
  std::wstring last_walk_path;
  std::function<void()> on_walk_path;  // after each path the walk sets
  std::function<void(const std::wstring&)> on_call;  // inside each stage call, with its record

  void Log(const std::wstring& what);
  void ScanRegistry(engine::Caption&, bool fix, bool useless) override {
    Log(L"registry fix=" + std::to_wstring(fix) + L" useless=" + std::to_wstring(useless));
  }
  void ScanServices(engine::Caption&, bool del) override {
    Log(L"services delete=" + std::to_wstring(del));
    if (on_services) on_services();
  }
  void ScanStartupEntries(engine::Caption&, bool folders, engine::ScanOption box) override {
    Log(L"startup folders=" + std::to_wstring(folders) +
        (box == engine::ScanOption::ck2 ? L" box=ck2" : L" box=?"));
  }
  void ScanProcesses(bool modules, engine::Caption&) override {
    Log(L"processes modules=" + std::to_wstring(modules));
  }
  void ScanDriveRoots(engine::Caption&) override { Log(L"roots"); }
  void ReadRemovableRootShortcut(const std::wstring& root) override { Log(L"shortcut " + root); }
  void ScanFolder(const std::wstring& folder, engine::Caption& label) override {
    Log(L"folder " + folder);
    if (!real_walk) return;
    struct Tap final : engine::Caption {
      RecordingStages& stages;
      engine::Caption& label;
      Tap(RecordingStages& s, engine::Caption& l) : stages(s), label(l) {}
      void SetCaption(const std::wstring& path) override {
        label.SetCaption(path);
        ++stages.walk_paths;
        stages.last_walk_path = path;
        if (stages.on_walk_path) stages.on_walk_path();
      }
    } tap(*this, label);
    engine::ScanFolder(folder, tap, true);
  }
  void ScanFile(const std::wstring& file, engine::Caption&) override {
    Log(L"file " + file);
    if (real_walk) engine::ScanWalkFile(file);
  }
  void Pause(unsigned ms) override { Log(L"pause " + std::to_wstring(ms)); }
};

struct AppFakes {
  FakePrompts prompts;
  FakeSpeaker speaker;
  FakeTray tray;
  FakeShell shell;
  RecordingStages stages;
  std::vector<HMENU> popped;
};

// What the start-up left, read right after it.
struct LoadedState {
  controls::GFXFrameX* panel = nullptr;
  long rows = 0;
  bool ckALL = false, Check1 = false, Command6 = false, Command8 = false, Command11 = false;
  std::wstring quarantine, lock;
  std::vector<std::wstring> said;
};
const LoadedState& AtLoad();

// The fakes and the main window, loaded once per test program with windir pointing at a
// scratch Windows folder.
AppFakes& Fakes();
frmMain& Main();
frmOption& Options();
const std::wstring& ScratchWindows();
void ClearRecords();

}  // namespace delmo::app::testing
