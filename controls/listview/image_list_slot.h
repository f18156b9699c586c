// One of the control's four image lists (header, large, small, state): made empty, attached
// to the list or kept for the header, and destroyed by the control (the list shares them).
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <cstdint>

namespace delmo::controls {

class ImageListSlot {
 public:
  enum class Target { Header, Normal, Small, State };
  explicit ImageListSlot(Target target) : target_(target) {}
  ~ImageListSlot() { Destroy(); }
  ImageListSlot(const ImageListSlot&) = delete;
  ImageListSlot& operator=(const ImageListSlot&) = delete;

  // Makes a new empty list of w x h, attaches it, then destroys the list it replaced, and also
  // a replaced list that was not ours (the list view's own check boxes). The header list is
  // attached by ColumnAdd, or here when the header already uses the list it replaces.
  // False when ImageList_Create fails.
  bool Init(HWND list, int32_t w, int32_t h, HWND header = nullptr);
  // -1 lMaskColor adds without a mask. -1 on failure, 0 without a list.
  int32_t AddBitmap(HBITMAP bitmap, int32_t maskColor);
  int32_t AddIcon(HICON icon);
  // Detaches the list from the list view and header still showing it, then destroys it.
  // True when a list was destroyed.
  bool Destroy();

  HIMAGELIST Handle() const { return handle_; }
  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }

 private:
  void Detach() const;

  Target target_;
  HIMAGELIST handle_ = nullptr;
  HWND list_ = nullptr;    // where Init attached it
  HWND header_ = nullptr;
  int32_t width_ = 16, height_ = 16;
};

}  // namespace delmo::controls
