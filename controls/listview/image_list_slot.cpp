/*
 * Owns one image list handle and keeps it in step with the window that shows it. Init creates a
 * new list, records it with its windows, attaches it and only then frees the old one. Destroy goes
 * the other way: Detach takes the handle out of each window still showing it, then the list is
 * freed. The add calls need an Init that succeeded first.
 */
#include "controls/listview/image_list_slot.h"

namespace delmo::controls {
namespace {

// Header gives -1, which the slot >= 0 tests below use to skip the list view messages.
int ListViewSlot(ImageListSlot::Target t) {
  switch (t) {
    case ImageListSlot::Target::Normal: return LVSIL_NORMAL;
    case ImageListSlot::Target::Small: return LVSIL_SMALL;
    case ImageListSlot::Target::State: return LVSIL_STATE;
    default: return -1;
  }
}

}  // namespace

bool ImageListSlot::Init(HWND list, int32_t w, int32_t h, HWND header) {
  // Created before a member changes, so a failure leaves the previous list in place and still
  // attached.
  HIMAGELIST made = ImageList_Create(w, h, ILC_MASK | ILC_COLOR32, 0, 0);
  if (!made) return false;
  HIMAGELIST old = handle_;
  handle_ = made;
  width_ = w;
  height_ = h;
  list_ = list;
  header_ = header;
  const int slot = ListViewSlot(target_);
  if (slot >= 0 && list) {
    // Attach first, then free what it replaced: never destroy a list still attached.
    auto replaced = reinterpret_cast<HIMAGELIST>(
        SendMessageW(list, LVM_SETIMAGELIST, static_cast<WPARAM>(slot), reinterpret_cast<LPARAM>(made)));
    // When the list view hands back our own old list, it is left for the final destroy below, so
    // it is freed once.
    if (replaced && replaced != old) ImageList_Destroy(replaced);
  }
  if (target_ == Target::Header && header && old &&
      reinterpret_cast<HIMAGELIST>(SendMessageW(header, HDM_GETIMAGELIST, 0, 0)) == old)
    SendMessageW(header, HDM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(made));
  if (old) ImageList_Destroy(old);
  return true;
}

int32_t ImageListSlot::AddBitmap(HBITMAP bitmap, int32_t maskColor) {
  if (!handle_) return 0;
  return maskColor == -1 ? ImageList_Add(handle_, bitmap, nullptr)
                         : ImageList_AddMasked(handle_, bitmap, static_cast<COLORREF>(maskColor));
}

int32_t ImageListSlot::AddIcon(HICON icon) {
  if (!handle_) return 0;
  return ImageList_AddIcon(handle_, icon);
}

// A destroyed list left attached is later taken for "the list it replaced" by Init (the heap
// hands the same handle to the next list) and destroyed with it.
void ImageListSlot::Detach() const {
  const int slot = ListViewSlot(target_);
  if (slot >= 0 && list_ && IsWindow(list_) &&
      reinterpret_cast<HIMAGELIST>(SendMessageW(list_, LVM_GETIMAGELIST, static_cast<WPARAM>(slot), 0)) == handle_)
    SendMessageW(list_, LVM_SETIMAGELIST, static_cast<WPARAM>(slot), 0);
  if (target_ == Target::Header) {
    // Init may have been given no header window; the list view is then asked for its own.
    HWND header = header_ ? header_ : (list_ && IsWindow(list_) ? ListView_GetHeader(list_) : nullptr);
    if (header && IsWindow(header) &&
        reinterpret_cast<HIMAGELIST>(SendMessageW(header, HDM_GETIMAGELIST, 0, 0)) == handle_)
      SendMessageW(header, HDM_SETIMAGELIST, 0, 0);
  }
}

bool ImageListSlot::Destroy() {
  if (!handle_) return false;
  Detach();
  if (!ImageList_Destroy(handle_)) return false;
  handle_ = nullptr;
  return true;
}

}  // namespace delmo::controls
