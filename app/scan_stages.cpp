/*
 * Forwards each scan step to the system and engine scanners through one replaceable object, so
 * code that calls stages() runs whichever implementation was set last. The real one holds no state
 * of its own and is in place from the start.
 */
#include "app/scan_stages.h"

#include <windows.h>

#include "engine/scan.h"
#include "system/process_scan.h"
#include "system/registry_scan.h"
#include "system/services.h"
#include "system/startup_scan.h"

namespace delmo::app {

namespace {

class RealStages final : public ScanStages {
 public:
  void ScanRegistry(engine::Caption& label, bool fix, bool useless) override {
    sys::ScanRegistry(label, fix, useless);
  }
  void ScanServices(engine::Caption& label, bool delete_service) override {
    sys::ScanServices(label, delete_service);
  }
  void ScanStartupEntries(engine::Caption& label, bool scan_folders, engine::ScanOption fix_box) override {
    sys::ScanStartupEntries(label, scan_folders, fix_box);
  }
  void ScanProcesses(bool scan_modules, engine::Caption& label) override {
    sys::ScanProcesses(scan_modules, label);
  }
  void ScanDriveRoots(engine::Caption& label) override { engine::ScanDriveRoots(label); }
  void ReadRemovableRootShortcut(const std::wstring& root) override {
    engine::ReadRemovableRootShortcut(root);
  }
  void ScanFolder(const std::wstring& folder, engine::Caption& label) override {
    engine::ScanFolder(folder, label, true);
  }
  // ScanWalkFile takes no label, so the caption is set here, before the scan, to show the file
  // while it is being worked on.
  void ScanFile(const std::wstring& file, engine::Caption& label) override {
    label.SetCaption(file);
    engine::ScanWalkFile(file);
  }
  void Pause(unsigned ms) override { Sleep(ms); }
};

RealStages g_real;
ScanStages* g_stages = &g_real;

}  // namespace

ScanStages& stages() { return *g_stages; }
// Null puts the real stages back. The pointer is borrowed: the caller keeps the object alive until
// another is set.
void SetStages(ScanStages* s) { g_stages = s ? s : &g_real; }

}  // namespace delmo::app
