#pragma once

// A 16x16 picture box showing one of the result lists' row pictures, which it owns.

#include <windows.h>

#include "forms/controls.h"

namespace delmo::app {

class RowPicture : public forms::PictureBox {
 public:
  RowPicture() = default;
  ~RowPicture() override;
  bool Create(HWND parent, int left, int top, int index);
  HBITMAP Picture() const { return bitmap_; }

 private:
  HBITMAP bitmap_{};
};

}  // namespace delmo::app
