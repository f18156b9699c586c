#pragma once

#include <windows.h>

namespace delmo::controls {

// Where and how the drop-down menu opens for an Align value (0..7) on a w x h button: the point
// in the button's pixels and the TPM_ flags. Some alignments replace or extend the flags, and the
// caller keeps the result (so they accumulate over later showings).
struct DropDownPlacement {
  bool show = false;  // Align outside 0..7 shows no menu
  int x = 0;
  int y = 0;
  UINT flags = 0;
  bool keep_flags = false;  // write flags back as the button's menu flags
};

DropDownPlacement PlaceDropDown(int align, UINT flags, int w, int h);

}  // namespace delmo::controls
