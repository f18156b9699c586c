/*
 * Plays the default system sound; MessageBeep returns without waiting for it to finish.
 */
#include "forms/beep.h"

#include <windows.h>

namespace delmo::forms {

void Beep() { MessageBeep(MB_OK); }

}  // namespace delmo::forms
