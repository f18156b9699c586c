/*
 * Draws its own bitmap instead of taking the shared one, because the destructor deletes it; a
 * repeated Create reuses it.
 */
#include "app/row_picture.h"

#include "app/row_icons.h"

namespace delmo::app {

RowPicture::~RowPicture() {
  if (bitmap_) DeleteObject(bitmap_);
}

bool RowPicture::Create(HWND parent, int left, int top, int index) {
  if (!PictureBox::Create(parent, left, top, 16, 16)) return false;
  if (!bitmap_) bitmap_ = MakeRowIcon(index);
  SetPicture(bitmap_);
  return true;
}

}  // namespace delmo::app
