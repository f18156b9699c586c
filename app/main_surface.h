#pragma once

// The main window's controls as the scanners see them.

#include "controls/listview/result_list_adapter.h"
#include "controls/label/uni_label.h"
#include "engine/scan_surface.h"
#include "forms/controls.h"

namespace delmo::app {

class LabelCaption final : public engine::Caption {
 public:
  explicit LabelCaption(controls::UniLabel& label) : label_(label) {}
  // Only stores the text and invalidates: the scan sets it per file.
  void SetCaption(const std::wstring& text) override { label_.Caption(text); }

 private:
  controls::UniLabel& label_;
};

class MainSurface final : public engine::ScanSurface {
 public:
  MainSurface(controls::ucHyperListNG& lvResult, controls::ucHyperListNG& lvReg,
              controls::UniLabel& lblThreat, controls::UniLabel& lblJum, controls::UniLabel& lblReg,
              controls::UniLabel& lblFile)
      : result_(lvResult), reg_(lvReg), threat_(lblThreat), jum_(lblJum), regLabel_(lblReg),
        file_(lblFile) {}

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
