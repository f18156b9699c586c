#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "controls/shared/gdi_owned.h"
#include "forms/user_control.h"

namespace delmo::controls {

// A drawn group frame: square or rounded outline with a fill, a soft drop shadow to the bottom
// right and a caption in a tab on the top edge. Every assignment renders the back buffer at
// once; WM_PAINT only blits it and WM_PRINTCLIENT serves it to transparent children. Children
// are clipped, repainted after each render, and shown and hidden with the frame (Visible).
class GFXFrameX : public forms::UserControl {
 public:
  GFXFrameX();
  ~GFXFrameX() override;

  // Creates the frame as a container of other controls.
  bool Create(HWND parent, int left, int top, int width, int height);

  std::int32_t FrameStyle() const { return frame_style_; }  // 0 rounded, 1 square, other: none
  void FrameStyle(std::int32_t v);
  std::int16_t ShadowOpacity() const { return shadow_opacity_; }
  void ShadowOpacity(std::int16_t v);
  bool ShowShadow() const { return show_shadow_; }
  void ShowShadow(bool v);
  std::int16_t ShadowDepth() const { return shadow_depth_; }
  void ShadowDepth(std::int16_t v);
  void Refresh();
  std::int64_t FillColour() const { return fill_colour_; }  // OLE colours
  void FillColour(std::int64_t v);
  std::int64_t BackColour() const { return back_colour_; }
  void BackColour(std::int64_t v);
  std::int32_t BackColourIs() const { return back_colour_is_; }
  void BackColourIs(std::int32_t v);
  std::int64_t BorderColour() const { return border_colour_; }
  void BorderColour(std::int64_t v);
  std::int16_t CornerDepth() const { return corner_depth_; }
  void CornerDepth(std::int16_t v);
  const std::wstring& Caption() const { return caption_; }
  void Caption(std::wstring_view v);
  const forms::FontDesc& Font() const { return font_; }
  void Font(const forms::FontDesc& f);
  bool ShowTab() const { return show_tab_; }
  void ShowTab(bool v);
  std::int32_t Alignment() const { return alignment_; }  // caption: 0 left, 1 centre, 2 right
  void Alignment(std::int32_t v);
  std::int64_t FontColour() const { return font_colour_; }
  void FontColour(std::int64_t v);
  std::int16_t TabWidthOff() const { return tab_width_off_; }
  void TabWidthOff(std::int16_t v);

  // The caption's place in twips (the frame keeps it as its caption label did).
  RECT CaptionTwips() const { return caption_tw_; }
  // The rendered surface, for tests and WM_PRINTCLIENT.
  const BackBuffer& Surface() const { return buffer_; }

  void InitProperties() override;
  void ReadProperties(const forms::PropertyBag& bag) override;
  void WriteProperties(forms::PropertyBag& bag) const override;
  void AmbientChanged(std::wstring_view name) override;
  void SysColorChanged() override { Refresh(); }

 protected:
  const wchar_t* ClassName() const override { return L"DELMO.GFXFrameX"; }
  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;

 private:
  void DrawFrame();
  void BlendShadowEdges(int top, COLORREF bg);
  COLORREF GetNeighbourPixel(int x, int y, int direction) const;

  std::int32_t frame_style_ = 1;
  std::int16_t shadow_opacity_ = 50;
  bool show_shadow_ = true;
  std::int16_t shadow_depth_ = 5;
  std::int64_t fill_colour_;
  std::int64_t back_colour_;
  std::int32_t back_colour_is_ = 0;
  std::int64_t border_colour_ = 0;
  std::int16_t corner_depth_ = 10;
  std::wstring caption_;
  forms::FontDesc font_;
  bool show_tab_ = true;
  std::int32_t alignment_ = 0;
  std::int64_t font_colour_;
  std::int16_t tab_width_off_ = 2;

  RECT caption_tw_{};  // left, top, right, bottom in twips
  GdiOwned font_handle_;
  BackBuffer buffer_;
};

}  // namespace delmo::controls
