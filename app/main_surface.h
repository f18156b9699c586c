#pragma once

// The main window's controls as the scanners see them.

#include <functional>
#include <optional>

#include "controls/listview/result_list_adapter.h"
#include "controls/label/uni_label.h"
#include "engine/scan_surface.h"
#include "forms/controls.h"

namespace delmo::app {

// A label of the Scan panel. Before the panel is made, the last text waits and goes into the
// label once it is (Flush), as though the label had been there all along.
class LabelCaption final : public engine::Caption {
 public:
  explicit LabelCaption(controls::UniLabel& label) : label_(label) {}
  // Only stores the text and invalidates: the scan sets it per file.
  void SetCaption(const std::wstring& text) override {
    if (label_.hwnd)
      label_.Caption(text);
    else
      waiting_ = text;
  }
  void Flush() {
    if (waiting_ && label_.hwnd) label_.Caption(*waiting_);
    waiting_.reset();
  }

 private:
  controls::UniLabel& label_;
  std::optional<std::wstring> waiting_;
};

// The lists and labels live on the Scan panel: a list in use makes the panel (makePanel), a
// caption set before it exists waits for it (PanelMade).
class MainSurface final : public engine::ScanSurface {
 public:
  MainSurface(controls::ucHyperListNG& lvResult, controls::ucHyperListNG& lvReg,
              controls::UniLabel& lblThreat, controls::UniLabel& lblJum, controls::UniLabel& lblReg,
              controls::UniLabel& lblFile, const std::function<void()>& makePanel = nullptr)
      : result_(lvResult, makePanel), reg_(lvReg, makePanel), threat_(lblThreat), jum_(lblJum),
        regLabel_(lblReg), file_(lblFile) {}

  // The panel's labels exist now: captions set before take their place.
  void PanelMade() {
    for (LabelCaption* caption : {&threat_, &jum_, &regLabel_, &file_}) caption->Flush();
  }

  engine::ResultList& lvResult() override { return result_; }
  engine::ResultList& lvReg() override { return reg_; }
  engine::Caption& lblThreat() override { return threat_; }
  engine::Caption& lblJum() override { return jum_; }
  engine::Caption& lblReg() override { return regLabel_; }
  engine::Caption& lblFile() override { return file_; }
  int Option(engine::ScanOption box) const override;
  void YieldPoint() override;
  void Beep(unsigned hz, unsigned ms) override;
  void Speak(const std::wstring& text) override;

 private:
  controls::ResultListAdapter result_, reg_;
  LabelCaption threat_, jum_, regLabel_, file_;
};

}  // namespace delmo::app
