#include "engine/scan_surface.h"

namespace delmo::engine {
namespace {

class NullList final : public ResultList {
 public:
  long count() const override { return 0; }
  void ItemAdd(long, const std::wstring&, const std::wstring&, long, long) override {}
  void SubItemsAdd(long, long, const std::wstring&) override {}
  std::wstring ItemText(long) const override { return {}; }
  std::wstring SubItemText(long, long) const override { return {}; }
  void SetSubItemText(long, long, const std::wstring&) override {}
  long ItemIcon(long) const override { return 0; }
  void SetItemIcon(long, long) override {}
  bool ItemGhosted(long) const override { return false; }
  void SetItemGhosted(long, bool) override {}
};

class NullCaption final : public Caption {
 public:
  void SetCaption(const std::wstring&) override {}
};

class NullSurface final : public ScanSurface {
 public:
  ResultList& lvResult() override { return list_; }
  ResultList& lvReg() override { return list_; }
  Caption& lblThreat() override { return caption_; }
  Caption& lblJum() override { return caption_; }
  Caption& lblReg() override { return caption_; }
  Caption& lblFile() override { return caption_; }
  int Option(ScanOption) const override { return 0; }
  void YieldPoint() override {}
  void Beep(unsigned, unsigned) override {}
  void Speak(const std::wstring&) override {}

 private:
  NullList list_;
  NullCaption caption_;
};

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
