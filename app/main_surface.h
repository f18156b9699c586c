#pragma once

// The main window's controls as the scanners see them.

#include <cstdint>
#include <functional>
#include <optional>

#include "controls/listview/result_list_adapter.h"
#include "controls/label/uni_label.h"
#include "engine/scan_surface.h"
#include "forms/controls.h"

namespace delmo::app {

// How often the labels a walk sets per file (the path in hand, the count) are drawn: a caption
// set costs ~40 us under Wine, two per file were a sixth of a scan, and nobody reads faster.
inline constexpr std::int64_t kPerFileCaptionPaceMs = 40;

// A label of the Scan panel. Before the panel is made, the last text waits and goes into the
// label once it is (Flush), as though the label had been there all along. A paced label keeps
// the latest text and draws it at most once per pace, then and there; Flush draws it at once.
// A label that is set only once it has something to tell (shows) is shown with its text.
class LabelCaption final : public engine::Caption {
 public:
  explicit LabelCaption(controls::UniLabel& label, std::int64_t pace_ms = 0, bool shows = false)
      : label_(label), pace_ms_(pace_ms), shows_(shows) {}
  void SetCaption(const std::wstring& text) override {
    waiting_ = text;
    if (Due()) Flush();
  }
  // Draws a waiting text whose pace has come (a long file keeps its name from waiting).
  void CatchUp() {
    if (waiting_ && Due()) Flush();
  }
  void Flush();

 private:
  bool Due() const;

  controls::UniLabel& label_;
  std::int64_t pace_ms_;
  bool shows_;
  std::int64_t drawn_at_ = 0;  // performance counter
  std::optional<std::wstring> waiting_;
};

// The lists and labels live on the Scan panel: a list in use makes the panel (makePanel), a
// caption set before it exists waits for it (PanelMade).
class MainSurface final : public engine::ScanSurface {
 public:
  MainSurface(controls::ucHyperListNG& lvResult, controls::ucHyperListNG& lvReg,
              controls::UniLabel& lblThreat, controls::UniLabel& lblJum, controls::UniLabel& lblReg,
              controls::UniLabel& lblNotRead, controls::UniLabel& lblFile,
              const std::function<void()>& makePanel = nullptr)
      : result_(lvResult, makePanel), reg_(lvReg, makePanel), threat_(lblThreat),
        jum_(lblJum, kPerFileCaptionPaceMs), regLabel_(lblReg), notRead_(lblNotRead, 0, true),
        file_(lblFile, kPerFileCaptionPaceMs) {}

  // The panel's labels exist now: captions set before take their place. Also the end of a
  // stage or of a walk: the paced labels show their latest text.
  void PanelMade() { FlushCaptions(); }
  void FlushCaptions() {
    for (LabelCaption* caption : {&threat_, &jum_, &regLabel_, &notRead_, &file_}) caption->Flush();
  }

  engine::ResultList& lvResult() override { return result_; }
  engine::ResultList& lvReg() override { return reg_; }
  engine::Caption& lblThreat() override { return threat_; }
  engine::Caption& lblJum() override { return jum_; }
  engine::Caption& lblReg() override { return regLabel_; }
  engine::Caption& lblNotRead() override { return notRead_; }
  engine::Caption& lblFile() override { return file_; }
  int Option(engine::ScanOption box) const override;
  void YieldPoint() override;
  void Beep(unsigned hz, unsigned ms) override;
  void Speak(const std::wstring& text) override;

 private:
  controls::ResultListAdapter result_, reg_;
  LabelCaption threat_, jum_, regLabel_, notRead_, file_;
};

}  // namespace delmo::app
