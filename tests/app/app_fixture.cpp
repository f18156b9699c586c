/*
 * Builds the shared state of the application tests: fakes installed once, then the main window
 * loaded once on top of them. Asking for the window, the options form or the load snapshot
 * triggers that load on first use. Later tests share the same objects and clear the records
 * between them.
 */
#include "tests/app/app_fixture.h"

#include "app/rtp/frm_rtp.h"
#include "engine/quarantine.h"
#include "engine/scan_surface.h"
#include "tests/support/temp_dir.h"

namespace delmo::app::testing {

void RecordingStages::Log(const std::wstring& what) {
  calls.push_back(forms::Instance<frmMain>().lblStatus.Caption() + L" | " + what);
  if (on_call) on_call(calls.back());
}

AppFakes& Fakes() {
  // Never deleted, so the pointers handed to the seams stay valid until the program ends.
  static AppFakes* fakes = [] {
    auto* f = new AppFakes;
    forms::SetPrompts(&f->prompts);
    forms::SetSpeaker(&f->speaker);
    SetTray(&f->tray);
    SetShell(&f->shell);
    SetStages(&f->stages);
    // The start-up loads real-time protection: no shell windows to watch here.
    frmRTP::SetShellWindowsFactory([](std::unique_ptr<rtp::ShellWindowsPort>&) { return E_FAIL; });
    forms::Menu::SetPopupSeam([f](HMENU menu, HWND) -> UINT {
      f->popped.push_back(menu);
      return 0;
    });
    return f;
  }();
  return *fakes;
}

const std::wstring& ScratchWindows() {
  static delmo::testing::TempDir* dir = new delmo::testing::TempDir;
  return dir->path();
}

namespace {
LoadedState g_loaded;
}

const LoadedState& AtLoad() {
  Main();
  return g_loaded;
}

frmMain& Main() {
  static frmMain* main = [] {
    // The fakes and the scratch windir must be in place before the form is created and loaded, or
    // the load would reach the real ones.
    AppFakes& f = Fakes();
    SetEnvironmentVariableW(L"windir", ScratchWindows().c_str());
    auto& m = forms::Instance<frmMain>();
    // The start-up's service scan finds one infected service.
    f.stages.on_services = [] {  // through the scanners' surface, as a real row comes
      engine::ResultList& rows = engine::Surface().lvResult();
      // Adds the row only to an empty list, so a repeated call leaves a single one.
      if (rows.count() > 0) return;
      rows.ItemAdd(0, L"", L"Startup.Test", 2, 0);
      rows.SubItemsAdd(0, 1, L"C:\\nowhere\\svc.exe");
    };
    m.LoadForm();
    // Dropped after the load, so later service scans add no row by themselves.
    f.stages.on_services = nullptr;
    // The spoken texts are copied here, so clearing the records later does not empty the snapshot.
    g_loaded = {m.VisiblePanel(), m.lvResult.count(), m.ckALL.Enabled(), m.Check1.Enabled(),
                m.Command6.Enabled(), m.Command8.Enabled(), m.Command11.Enabled(),
                engine::gQuarantineDir, engine::gLockDir, f.speaker.said};
    return &m;
  }();
  return *main;
}

frmOption& Options() {
  Main();
  return forms::Instance<frmOption>();
}

// Resets records and hooks only: the tray's counts, the window's state and its rows carry over to
// the next test.
void ClearRecords() {
  AppFakes& f = Fakes();
  f.prompts.asked.clear();
  f.prompts.on_box = nullptr;
  f.speaker.said.clear();
  f.shell.done.clear();
  f.stages.calls.clear();
  f.stages.real_walk = false;
  f.stages.walk_paths = 0;
  f.stages.last_walk_path.clear();
  f.stages.on_walk_path = nullptr;
  f.stages.on_call = nullptr;
  f.popped.clear();
}

}  // namespace delmo::app::testing
