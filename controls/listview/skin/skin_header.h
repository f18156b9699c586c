// clsSkinHeader: paints a list's column header from a four-frame skin (normal, pressed, hot,
// unused) with hot tracking and a pressed look. Inert (the header paints itself) until a skin
// loaded; the subclass stays across re-skins.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <cstdint>
#include <memory>
#include <string>

#include "controls/listview/gxi_subclass.h"
#include "controls/listview/gxm_subclass.h"
#include "controls/listview/skin/render.h"
#include "controls/listview/skin/store_dc.h"
#include "forms/font.h"

namespace delmo::controls {

class clsSkinHeader : public GXISubclass {
 public:
  clsSkinHeader();
  ~clsSkinHeader();
  clsSkinHeader(const clsSkinHeader&) = delete;
  clsSkinHeader& operator=(const clsSkinHeader&) = delete;

  // Header queries (HDM_*, wide forms).
  int32_t ColumnAlign(int32_t item) const;
  int32_t IndexFromOrder(int32_t order) const;
  int32_t ColumnCount() const;
  int32_t ColumnIcon(int32_t item) const;
  void ColumnIcon(int32_t item, int32_t image);
  int32_t ColumnOrder(int32_t item) const;
  std::wstring ColumnText(int32_t item) const;
  int32_t ColumnWidth(int32_t item) const;

  bool PaintPlain = false;
  LONG_PTR UserValue = 0;
  bool PlainItems = false;
  bool ArrowDown = false;
  int32_t TextEffect = 0;  // 0 plain, 1 shadowed, 2 raised
  int32_t ForeColor = 0x111111;
  int32_t HighliteColor = 0x676767;
  int32_t PressedColor = 0xDEDEDE;
  int32_t ThemeColor = -1;
  HIMAGELIST ImageList = nullptr;
  int32_t SkinStyle = 0;
  bool UseThemeColors = false;
  bool UseUnicode = false;  // stored; the wide forms are always used

  bool Active() const { return active_; }
  void Active(bool v) { active_ = v && surface_.hdc(); }
  int32_t Luminence() const { return luminence_; }
  void Luminence(int32_t v);
  float Saturation() const { return saturation_; }
  bool UseCustomFont() const { return useCustomFont_; }
  void UseCustomFont(bool v);
  void Font(const forms::FontDesc& f);
  HBITMAP HeaderPicture() const { return picture_.get(); }

  // Loads the skin and subclasses the list's header; Active only when the skin loaded.
  void Attach(HWND hList);
  // Before a re-skin: inactive, picture and fonts released.
  void Reset();
  void Refresh();
  HWND HeaderWindow() const { return header_; }
  int32_t FrameWidth() const { return frameWidth_; }
  int32_t FrameHeight() const { return frameHeight_; }
  // Composes the whole header (state 1 pressed or 2 hot on item hot, others frame 0) and
  // copies it to dc in one blit.
  void PaintHeader(HDC dc, int32_t state, int32_t hot);
  int32_t State() const { return state_; }
  int32_t HotItem() const { return hotItem_; }

  void WndProc(bool bBefore, bool& bHandled, LRESULT& lReturn, HWND lHwnd, UINT uMsg,
               WPARAM wParam, LPARAM lParam, LONG_PTR& lParamUser) override;

 private:
  bool InitSkin(HWND hList);
  void ReleaseSkin();
  void DrawFrame(HDC dc, const RECT& r, int32_t frame) const;
  void DrawItemContent(HDC dc, int32_t item, const RECT& r, int32_t frame);
  void Repaint();
  int32_t ItemAt(POINT pt) const;
  void StopSubclass();
  HFONT ItemFont();

  HWND list_ = nullptr, header_ = nullptr;
  OwnedBitmap picture_;
  clsStoreDc surface_;
  clsRender render_;
  std::unique_ptr<GXMSubclass> subclass_;
  bool subclassed_ = false, painting_ = false, active_ = false, buttonDown_ = false;
  bool useCustomFont_ = false;
  int32_t luminence_ = 0;
  float saturation_ = 0;
  int32_t frameWidth_ = 0, frameHeight_ = 0, iconSize_ = 16;
  int32_t state_ = 0, hotItem_ = -1;
  forms::FontDesc font_;
  HFONT itemFont_ = nullptr, boldFont_ = nullptr;
};

}  // namespace delmo::controls
