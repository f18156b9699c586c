// clsImageDrag: the image lists' translucent drag image following the cursor while rows are
// dragged. Idle; dragging with the image hidden; dragging with the image shown.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <cstdint>

namespace delmo::controls {

// The five image-list drag calls and the two position reads, replaceable by a recorder.
class DragImageCalls {
 public:
  virtual ~DragImageCalls() = default;
  virtual bool BeginDrag(HIMAGELIST iml, int index, int dx, int dy) { return ImageList_BeginDrag(iml, index, dx, dy); }
  virtual void EndDrag() { ImageList_EndDrag(); }
  virtual void DragEnter(HWND h, int x, int y) { ImageList_DragEnter(h, x, y); }
  virtual void DragMove(int x, int y) { ImageList_DragMove(x, y); }
  virtual void DragLeave(HWND h) { ImageList_DragLeave(h); }
  virtual POINT Cursor() {
    POINT p{};
    GetCursorPos(&p);
    return p;
  }
  virtual RECT WindowRect(HWND h) {
    RECT r{};
    GetWindowRect(h, &r);
    return r;
  }
};

class clsImageDrag {
 public:
  explicit clsImageDrag(DragImageCalls* calls = nullptr) : calls_(calls ? calls : &system_) {}
  ~clsImageDrag() { CompleteDrag(); }
  clsImageDrag(const clsImageDrag&) = delete;
  clsImageDrag& operator=(const clsImageDrag&) = delete;

  void hImagelist(HIMAGELIST iml) { iml_ = iml; }
  void Parent(HWND h) { parent_ = h; }
  void StartDrag(int32_t iImageIndex, int32_t xOffset = 0, int32_t yOffset = 0);
  // Moves the image to the cursor (shows it first when pending); called for every move.
  void DragDrop();
  // The image leaves its window before the drag ends: ending first left it painted.
  void CompleteDrag();
  void HideDragImage(bool bState);
  bool Dragging() const { return dragging_; }

 private:
  DragImageCalls system_;
  DragImageCalls* calls_;
  HIMAGELIST iml_ = nullptr;
  HWND parent_ = nullptr, locked_ = nullptr;
  bool dragging_ = false, enterPending_ = false;
};

}  // namespace delmo::controls
