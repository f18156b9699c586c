/*
 * Draws the scan labels at their pace and passes the scanners' other requests on to the forms;
 * YieldPoint first lets the two paced labels catch up, so a waiting text is not held back until
 * the next SetCaption.
 */
#include "app/main_surface.h"

#include "app/frm_option.h"
#include "forms/clock.h"
#include "forms/speaker.h"
#include "forms/yield.h"

namespace delmo::app {

void LabelCaption::Flush() {
  if (!waiting_ || !label_.hwnd) return;
  label_.Caption(*waiting_);
  if (shows_) label_.SetVisible(true);
  if (pace_ms_ > 0) label_.DrawNow();  // a paced label is drawn at its pace, not at the next pump
  waiting_.reset();
  drawn_at_ = forms::CounterNow();
}

bool LabelCaption::Due() const {
  if (pace_ms_ == 0) return true;
  // At 10,000,000 counts per second this is 10,000, so a 40 ms pace is due after 400,000 counts.
  static const std::int64_t ticks_per_ms = forms::CounterPerSecond() / 1000;
  return forms::CounterNow() - drawn_at_ >= pace_ms_ * ticks_per_ms;
}

int MainSurface::Option(engine::ScanOption box) const { return forms::Instance<frmOption>().Option(box); }
void MainSurface::YieldPoint() {
  jum_.CatchUp();
  file_.CatchUp();
  forms::YieldPoint();
}
void MainSurface::Beep(unsigned hz, unsigned ms) { ::Beep(hz, ms); }
void MainSurface::Speak(const std::wstring& text) { forms::speaker().Speak(text); }

}  // namespace delmo::app
