// clsSkinScrollbars: skinned scroll bars over a list. Three owner-drawn "Static" covers (no
// SS_NOTIFY, so clicks reach the list's own bars) lie over the vertical bar, the horizontal
// bar and the size box; they are painted whenever the list paints, erases or scrolls.
#pragma once

#include <windows.h>

#include <array>
#include <cstdint>
#include <memory>

#include "controls/listview/gxi_subclass.h"
#include "controls/listview/gxm_subclass.h"
#include "controls/listview/skin/render.h"
#include "controls/listview/skin/store_dc.h"

namespace delmo::controls {

// The nine part surfaces of one scroll-bar skin.
struct ScrollSkinParts {
  clsStoreDc vertTrack, vertThumb, downArrow, upArrow;
  clsStoreDc horzTrack, horzThumb, leftArrow /* HZSCLFT, right end */, rightArrow /* HZSCRT */;
  clsStoreDc sizeGrip;
};

struct ScrollMetrics {
  int cxVScroll = 17, cyVScroll = 17, cxHScroll = 17, cyHScroll = 17;
};

// Which parts a scroll code presses: 0 first arrow, 1 second arrow, 5 thumb.
struct PressedParts {
  int first = 0, second = 0, thumb = 0;
};
PressedParts PressedFor(int32_t code);

// Composes a bar of barW x barH into dc at (0, 0); thumb positions are relative to the bar.
void ComposeVertBar(HDC dc, const ScrollSkinParts& p, int barW, int barH, int thumbTop,
                    int thumbBottom, PressedParts pressed, const ScrollMetrics& m);
void ComposeHorzBar(HDC dc, const ScrollSkinParts& p, int barW, int barH, int thumbTop,
                    int thumbBottom, PressedParts pressed, const ScrollMetrics& m);

class clsSkinScrollbars : public GXISubclass {
 public:
  clsSkinScrollbars() = default;
  ~clsSkinScrollbars();
  clsSkinScrollbars(const clsSkinScrollbars&) = delete;
  clsSkinScrollbars& operator=(const clsSkinScrollbars&) = delete;

  bool Skinned = false;
  int32_t SkinStyle = 0;
  int32_t ThemeColor = -1;
  bool Active = false;
  bool UseThemeColors = false;
  int32_t Luminence() const { return luminence_; }
  void Luminence(int32_t v) { luminence_ = v; }
  float Saturation() const { return saturation_; }

  void Reset();
  // False (and nothing subclassed, no covers) unless all nine bitmaps of the skin loaded.
  bool Attach(HWND hList, HWND hControl);
  void ScrollbarAttach();
  void Resize() { PositionPartWindows(); }
  bool Visible() const { return visible_; }
  void Visible(bool v);
  void Repaint();
  void ScrollVert(bool bDown);
  void ScrollHorz(bool bRight);

  HWND VertCover() const { return hVertCover_; }
  HWND HorzCover() const { return hHorzCover_; }
  HWND SizeGrip() const { return hSizeGrip_; }
  int32_t LastVertCode() const { return lastVertCode_; }
  int32_t LastHorzCode() const { return lastHorzCode_; }
  const ScrollSkinParts* Parts() const { return parts_.get(); }

  void WndProc(bool bBefore, bool& bHandled, LRESULT& lReturn, HWND lHwnd, UINT uMsg,
               WPARAM wParam, LPARAM lParam, LONG_PTR& lParamUser) override;

 private:
  bool LoadSkin();
  void ReadScrollStyles();
  void ShowPartWindows();
  void PositionPartWindows();
  void DrawVertScrollbar(int32_t code);
  void DrawHorzScrollbar(int32_t code);
  void DrawBar(bool vertical, int32_t code);
  void StartSubclass();
  void StopSubclass();
  void Cleanup();
  bool BarInfo(LONG object, SCROLLBARINFO& info, RECT& inParent) const;

  HWND hList_ = nullptr, hControl_ = nullptr, hContainer_ = nullptr;
  HWND hVertCover_ = nullptr, hHorzCover_ = nullptr, hSizeGrip_ = nullptr;
  std::unique_ptr<ScrollSkinParts> parts_;
  std::unique_ptr<GXMSubclass> subclass_;
  ScrollMetrics metrics_;
  int32_t luminence_ = 0;
  float saturation_ = 0;
  bool vScroll_ = false, hScroll_ = false, visible_ = true, justScrolled_ = false;
  int32_t lastVertCode_ = 0, lastHorzCode_ = 0;
  LONG_PTR lastStyle_ = 0;
};

}  // namespace delmo::controls
