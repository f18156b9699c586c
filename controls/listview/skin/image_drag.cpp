/*
 * Runs one image-list drag at a time. StartDrag ends a running drag and begins the next one
 * hidden; the first DragDrop enters the window and remembers it in locked_ for the later
 * DragLeave.
 */
#include "controls/listview/skin/image_drag.h"

namespace delmo::controls {

void clsImageDrag::StartDrag(int32_t iImageIndex, int32_t xOffset, int32_t yOffset) {
  CompleteDrag();
  if (calls_->BeginDrag(iml_, iImageIndex, xOffset, yOffset)) {
    dragging_ = true;
    enterPending_ = true;
  }
}

void clsImageDrag::DragDrop() {
  if (!dragging_) return;
  POINT p = calls_->Cursor();
  HWND target = nullptr;
  // ImageList_DragEnter wants window, not client, coordinates: cursor (250, 130) over a parent at
  // (200, 100) gives (50, 30).
  if (parent_) {
    const RECT r = calls_->WindowRect(parent_);
    target = parent_;
    p.x -= r.left;
    p.y -= r.top;
  }
  if (enterPending_) {
    calls_->DragEnter(target, p.x, p.y);
    enterPending_ = false;
    locked_ = target;
  }
  calls_->DragMove(p.x, p.y);
}

void clsImageDrag::CompleteDrag() {
  if (!dragging_) return;
  calls_->DragLeave(locked_);
  calls_->EndDrag();
  locked_ = nullptr;
  dragging_ = false;
}

void clsImageDrag::HideDragImage(bool bState) {
  if (!dragging_) return;
  if (bState) {
    calls_->DragLeave(locked_);
    enterPending_ = true;
  } else {
    DragDrop();
  }
}

}  // namespace delmo::controls
