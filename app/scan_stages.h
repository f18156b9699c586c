#pragma once

// The calls the scan driver makes, one per stage, and its pauses. The real stages are the
// engine's and the system scans'; tests record the calls and skip the sleeps.

#include <string>

#include "engine/scan_surface.h"

namespace delmo::app {

struct ScanStages {
  virtual ~ScanStages() = default;
  virtual void ScanRegistry(engine::Caption& label, bool fix, bool useless) = 0;
  virtual void ScanServices(engine::Caption& label, bool delete_service) = 0;
  virtual void ScanStartupEntries(engine::Caption& label, bool scan_folders,
                                  engine::ScanOption fix_box) = 0;
  virtual void ScanProcesses(bool scan_modules, engine::Caption& label) = 0;
  virtual void ScanDriveRoots(engine::Caption& label) = 0;
  virtual void ReadRemovableRootShortcut(const std::wstring& root) = 0;
  virtual void ScanFolder(const std::wstring& folder, engine::Caption& label) = 0;
  // A file that is a target of its own (the Explorer verb on a file).
  virtual void ScanFile(const std::wstring& file, engine::Caption& label) = 0;
  // The pause between system stages: a plain sleep that delivers no clicks.
  virtual void Pause(unsigned ms) = 0;
};

ScanStages& stages();
// Installs s (not owned); nullptr restores the real stages.
void SetStages(ScanStages* s);

}  // namespace delmo::app
