/*
 * Keeps the process-wide pointer through which scanners reach their output, and falls back to a
 * do-nothing object while no surface is installed. The installed surface is not owned, so it must
 * be uninstalled before it is destroyed.
 */
#include "engine/scan_surface.h"

namespace delmo::engine {
namespace {

class NullCaption final : public Caption {
 public:
  void SetCaption(const std::wstring&) override {}
};

// One list and one caption can serve every accessor because neither keeps anything.
class NullSurface final : public ScanSurface {
 public:
  ResultList& lvResult() override { return list_; }
  ResultList& lvReg() override { return list_; }
  Caption& lblThreat() override { return caption_; }
  Caption& lblJum() override { return caption_; }
  Caption& lblReg() override { return caption_; }
  Caption& lblNotRead() override { return caption_; }
  Caption& lblFile() override { return caption_; }
  int Option(ScanOption) const override { return 0; }
  void YieldPoint() override {}
  void Beep(unsigned, unsigned) override {}
  void Speak(const std::wstring&) override {}

 private:
  DiscardingList list_;
  NullCaption caption_;
};

// Built on first use, so a call during static initialisation also gets a constructed object.
NullSurface& Empty() {
  static NullSurface surface;
  return surface;
}

ScanSurface* g_surface = nullptr;

}  // namespace

ScanSurface& Surface() { return g_surface ? *g_surface : Empty(); }

ScanSurface* SetSurface(ScanSurface* surface) {
  ScanSurface* previous = g_surface;
  g_surface = surface;
  return previous;
}

}  // namespace delmo::engine
