#include "app/main_surface.h"

#include "app/frm_option.h"
#include "forms/speaker.h"
#include "forms/yield.h"

namespace delmo::app {

int MainSurface::Option(engine::ScanOption box) const { return forms::Instance<frmOption>().Option(box); }
void MainSurface::YieldPoint() { forms::YieldPoint(); }
void MainSurface::Beep(unsigned hz, unsigned ms) { ::Beep(hz, ms); }
void MainSurface::Speak(const std::wstring& text) { forms::speaker().Speak(text); }

}  // namespace delmo::app
