// A form shown in the foreground at a fixed place (input goes to it through tests/support/input.h).
#pragma once

#include <windows.h>

#include "tests/forms/test_form.h"
#include "tests/support/input.h"
#include "tests/support/pump.h"

namespace delmo::testing {

struct ShownForm {
  forms::testing::TestForm form;
  ShownForm() {
    form.LoadForm();
    SetWindowPos(form.hwnd, HWND_TOP, 40, 40, 420, 320, SWP_NOACTIVATE);
    form.Show();
    SetForegroundWindow(form.hwnd);
    PumpUntilIdle();
  }
  ~ShownForm() { form.Hide(); }
};

// Whether the process can still create a GDI object (Wine's GetGuiResources always says 0,
// so a leak shows as creation failing once ~65,500 objects are alive).
inline bool CanCreateGdiObject() {
  HBRUSH probe = CreateSolidBrush(RGB(1, 2, 3));
  if (!probe) return false;
  DeleteObject(probe);
  return true;
}

}  // namespace delmo::testing
