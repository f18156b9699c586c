#pragma once

namespace delmo::forms {

// The default system sound.
void Beep();

}  // namespace delmo::forms
