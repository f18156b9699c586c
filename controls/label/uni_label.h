#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "controls/shared/gdi_owned.h"
#include "forms/user_control.h"

namespace delmo::controls {

// A label that shows any UTF-16 caption. Setting Caption only stores the text and invalidates
// (a scan sets it per file); the text is drawn at the next WM_PAINT, double-buffered, over the
// back colour or, when transparent, over the container's own pixels. The window text is the
// caption, so automation and screen readers can read it.
class UniLabel : public forms::UserControl {
 public:
  UniLabel();
  ~UniLabel() override;

  // Properties; the getter and the setter share the name.
  std::int32_t Alignment() const { return alignment_; }  // 0 left, 2 centred, other values right
  void Alignment(std::int32_t v);
  bool AutoSize() const { return auto_size_; }
  void AutoSize(bool v);
  std::int64_t BackColor() const { return back_color_; }  // OLE colour
  void BackColor(std::int64_t v);
  std::int32_t BackStyle() const { return back_style_; }  // 1 opaque, 0 transparent
  void BackStyle(std::int32_t v);
  const std::wstring& Caption() const { return caption_; }
  void Caption(std::wstring_view text);
  // Draws the label at once through a DC of its own window and takes it off the update region,
  // instead of waiting for the next WM_PAINT: under Wine that BeginPaint cycle costs over twice
  // as much. For a caption set at a steady pace (a scan's progress line). A hidden label keeps
  // its pending paint.
  void DrawNow();
  bool DesignTimeSafe() const { return design_time_safe_; }
  void DesignTimeSafe(bool) {}  // run mode: the assignment does nothing
  const forms::FontDesc& Font() const { return font_; }
  void Font(const forms::FontDesc& f);
  bool FontBold() const { return font_.Bold; }
  void FontBold(bool v);
  bool FontItalic() const { return font_.Italic; }
  void FontItalic(bool v);
  const std::wstring& FontName() const { return font_.Name; }
  void FontName(std::wstring_view v);
  float FontSize() const { return font_.Size; }
  void FontSize(float v);
  bool FontStrikethru() const { return font_.Strikethrough; }
  void FontStrikethru(bool v);
  bool FontUnderline() const { return font_.Underline; }
  void FontUnderline(bool v);
  std::int64_t ForeColor() const { return fore_color_; }
  void ForeColor(std::int64_t v);
  const forms::PictureRef& MouseIcon() const { return mouse_icon_; }
  void MouseIcon(const forms::PictureRef& icon);
  bool MouseOver() const { return mouse_over_; }
  std::int16_t MousePointer() const { return mouse_pointer_; }
  void MousePointer(std::int16_t v);
  std::uint8_t PaddingBottom() const { return padding_bottom_; }
  void PaddingBottom(std::uint8_t v);
  std::uint8_t PaddingLeft() const { return padding_left_; }
  void PaddingLeft(std::uint8_t v);
  std::uint8_t PaddingRight() const { return padding_right_; }
  void PaddingRight(std::uint8_t v);
  std::uint8_t PaddingTop() const { return padding_top_; }
  void PaddingTop(std::uint8_t v);
  bool RightToLeft() const { return right_to_left_; }
  void RightToLeft(bool v);
  void SetColor(std::int64_t back_color, std::int64_t fore_color);
  void SetPadding(std::uint8_t left, std::uint8_t top, std::uint8_t right, std::uint8_t bottom);
  bool UseEvents() const { return use_events_; }
  void UseEvents(bool v) { use_events_ = v; }
  bool UseMnemonic() const { return use_mnemonic_; }
  void UseMnemonic(bool v);
  bool WordWrap() const { return word_wrap_; }
  void WordWrap(bool v);
  // The font object's change notice: repaints with the font handle it has.
  void FontChanged(std::wstring_view property_name);

  // The access key in upper case, 0 for none.
  wchar_t AccessKey() const { return access_key_; }
  // DrawText flags in use.
  UINT DrawFlags() const { return draw_flags_; }

  // Events (raised only with UseEvents, except Click(-1) for the access key). Button: 1 left,
  // 2 right, 4 middle, added up; Shift: 1 Shift, 2 Ctrl; X and Y in the container's scale
  // (its ambient ScaleUnits: twips on our forms and frames).
  std::function<void()> Change;
  std::function<void(int button)> Click;
  std::function<void(int button)> DblClick;
  std::function<void(int button, int shift, float x, float y)> MouseDown;
  std::function<void()> MouseEnter;
  std::function<void()> MouseLeave;
  std::function<void(int button, int shift, float x, float y)> MouseMove;
  std::function<void(int button, int shift, float x, float y)> MouseUp;

  void InitProperties() override;
  void ReadProperties(const forms::PropertyBag& bag) override;
  void WriteProperties(forms::PropertyBag& bag) const override;
  void AmbientChanged(std::wstring_view name) override;
  void SysColorChanged() override;
  std::wstring AccessKeys() const override;
  void AccessKeyPress(wchar_t key) override;

 protected:
  const wchar_t* ClassName() const override { return L"DELMO.UniLabel"; }
  UINT ClassStyle() const override { return CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW; }
  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;
  void Created() override;

 private:
  bool Transparent() const { return back_style_ == 0; }
  void SetUp();  // after the properties were read or initialised
  void ResolveColors();
  void CreateLabelFont();
  void BuildDrawFlags();
  void Refresh();  // AutoSizeLabel with AutoSize, else Redraw
  void AutoSizeLabel();
  void Redraw();
  void Render();  // background and text into the back buffer
  bool DrawInto(HDC dc);  // Render, then the whole client area onto dc; false without a buffer
  void OnMouse(UINT msg, WPARAM wp, LPARAM lp);
  bool SetCursorShape();
  template <class F, class... A>
  bool Raise(const F& event, A... args);

  std::int32_t alignment_ = 3;
  bool auto_size_ = false;
  std::int64_t back_color_;
  std::int32_t back_style_ = 1;
  std::wstring caption_;
  bool design_time_safe_ = true;
  forms::FontDesc font_;
  std::int64_t fore_color_;
  forms::PictureRef mouse_icon_;
  std::int16_t mouse_pointer_ = 0;
  std::uint8_t padding_bottom_ = 0, padding_left_ = 0, padding_right_ = 0, padding_top_ = 0;
  bool right_to_left_ = false;
  bool use_events_ = true;
  bool use_mnemonic_ = true;
  bool word_wrap_ = false;

  bool mouse_over_ = false;
  int scale_mode_ = 1;  // the container's, for mouse coordinates
  COLORREF back_rgb_ = 0;
  COLORREF fore_rgb_ = 0;
  UINT draw_flags_ = DT_RIGHT | DT_SINGLELINE;
  wchar_t access_key_ = 0;
  bool in_auto_size_ = false;
  GdiOwned font_handle_;
  BackBuffer buffer_;
};

}  // namespace delmo::controls
