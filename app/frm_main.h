#pragma once

#include "forms/form.h"

namespace delmo::app {

// The start-up window: fixed size, no sizing border or maximise box. It cannot be closed from
// its title bar; the program ends through its exit commands (ExitRequested, then App::End).
class frmMain : public forms::Form {
 public:
  frmMain();

  bool ExitRequested = false;

  LRESULT OnMessage(UINT msg, WPARAM wp, LPARAM lp) override;
};

}  // namespace delmo::app
