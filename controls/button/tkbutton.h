#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <string_view>

#include "controls/button/button_model.h"
#include "controls/shared/gdi_owned.h"
#include "forms/controls.h"
#include "forms/user_control.h"

namespace delmo::controls {

// The owner-drawn push, toggle and option button. It renders into a back buffer that WM_PAINT
// only blits; every change that shows calls Redraw, which paints at once (no pump), so a
// caption set inside a long Click handler is on screen before the handler goes on.
class tkbutton : public forms::UserControl {
 public:
  tkbutton();
  ~tkbutton() override;

  // Events. By-reference arguments of the old interface are passed by value.
  std::function<void()> Click;
  std::function<void()> DblClick;
  std::function<void()> MouseEnter;  // every move over the button, not only the first
  std::function<void()> MouseLeave;
  std::function<void(int button, int shift, float x, float y)> MouseMove;  // never raised
  std::function<void(int button, int shift, float x, float y)> MouseUp;
  std::function<void(int button, int shift, float x, float y)> MouseDown;
  std::function<void(int key_code, int shift)> KeyDown;
  std::function<void(int key_code, int shift)> KeyUp;  // Space only
  std::function<void(int key_ascii)> KeyPress;

  // The messages the button follows after default handling: WM_MOUSELEAVE, WM_THEMECHANGED,
  // WM_SYSCOLORCHANGE of its own window and the parent form's WM_ACTIVATE. bBefore is always
  // false; lReturn is left as the window's own procedure set it.
  void Subclass_WndProc(bool bBefore, bool& bHandled, LRESULT& lReturn, HWND& lHwnd, UINT& uMsg, WPARAM& wParam,
                        LPARAM& lParam);
  // Attaches a drop-down menu shown on a press (Align 0..7, TPM_ flags, the item shown bold or
  // 0). With a menu attached the button raises no Click, MouseDown, MouseUp or DblClick.
  void SetPopupMenu(forms::Menu* menu, long align = 0, UINT flags = 0, UINT default_item = 0);
  void UnsetPopupMenu();
  bool OpenWebsite(std::wstring_view address);
  void About();

  // Properties, in the order they are stored.
  OleColor BackColor() const { return m_.BackColor; }
  void SetBackColor(OleColor c);
  long ButtonStyle() const { return m_.ButtonStyle; }
  void SetButtonStyle(long style);
  const std::wstring& Caption() const { return m_.Caption; }
  void SetCaption(std::wstring_view caption);
  long CaptionAlign() const { return m_.CaptionAlign; }
  void SetCaptionAlign(long align);
  long DropDownSymbol() const { return m_.DropDownSymbol; }
  void SetDropDownSymbol(long symbol);
  bool DropDownSeparator() const { return m_.DropDownSeparator; }
  void SetDropDownSeparator(bool on);
  long DisabledPictureMode() const { return m_.DisabledPictureMode; }
  void SetDisabledPictureMode(long mode);
  // The window's own enabled state and the drawn one stay together, whichever reference or
  // EnableWindow call changed it.
  bool Enabled() const override { return m_.Enabled; }
  void SetEnabled(bool enabled) override;
  const forms::FontDesc& Font() const { return m_.Font; }
  void SetFont(const forms::FontDesc& font);
  OleColor ForeColor() const { return m_.ForeColor; }
  void SetForeColor(OleColor c);
  OleColor ForeColorHover() const { return m_.ForeColorHover; }
  void SetForeColorHover(OleColor c);
  bool HandPointer() const { return hand_pointer_; }
  void SetHandPointer(bool on);
  OleColor MaskColor() const { return m_.MaskColor; }
  void SetMaskColor(OleColor c);
  long Mode() const { return m_.Mode; }
  void SetMode(long mode);
  const forms::PictureRef& MouseIcon() const { return mouse_icon_; }
  void SetMouseIcon(const forms::PictureRef& icon);
  int MousePointer() const { return mouse_pointer_; }
  void SetMousePointer(int pointer);
  const forms::PictureRef& PictureNormal() const { return m_.PictureNormal; }
  void SetPictureNormal(const forms::PictureRef& picture);
  const forms::PictureRef& PictureHot() const { return m_.PictureHot; }
  void SetPictureHot(const forms::PictureRef& picture);
  const forms::PictureRef& PictureDown() const { return m_.PictureDown; }
  void SetPictureDown(const forms::PictureRef& picture);
  long PictureAlign() const { return m_.PictureAlign; }
  void SetPictureAlign(long align);
  bool PictureShadow() const { return m_.PictureShadow; }
  void SetPictureShadow(bool on);
  long PictureEffectOnOver() const { return m_.PictureEffectOnOver; }
  void SetPictureEffectOnOver(long effect);
  long PictureEffectOnDown() const { return m_.PictureEffectOnDown; }
  void SetPictureEffectOnDown(long effect);
  bool PicturePushOnHover() const { return m_.PicturePushOnHover; }
  void SetPicturePushOnHover(bool on);
  std::uint8_t PictureOpacity() const { return m_.PictureOpacity; }
  void SetPictureOpacity(std::uint8_t opacity);
  std::uint8_t PictureOpacityOnOver() const { return m_.PictureOpacityOnOver; }
  void SetPictureOpacityOnOver(std::uint8_t opacity);
  bool RightToLeft() const { return m_.RightToLeft; }
  void SetRightToLeft(bool on);
  long CaptionEffects() const { return m_.CaptionEffects; }
  void SetCaptionEffects(long effects);
  bool ShowFocusRect() const { return m_.ShowFocusRect; }
  void SetShowFocusRect(bool on);
  bool UseMaskColor() const { return m_.UseMaskColor; }
  void SetUseMaskColor(bool on);
  bool Value() const { return m_.Value; }
  void SetValue(bool value);
  const std::wstring& TooltipTitle() const { return tooltip_title_; }
  void SetTooltipTitle(std::wstring_view title);
  const std::wstring& ToolTip() const { return tooltip_; }
  void SetToolTip(std::wstring_view text);
  OleColor TooltipBackColor() const { return tooltip_back_; }
  void SetTooltipBackColor(OleColor c);
  long ToolTipIcon() const { return tooltip_icon_; }
  void SetToolTipIcon(long icon);
  long ToolTipType() const { return tooltip_type_; }
  void SetToolTipType(long type);
  long ColorScheme() const { return m_.ColorScheme; }
  void SetColorScheme(long scheme);

  // Renders the back buffer from the model and shows it now.
  void Redraw();
  // What the painters see, run-time state included (mButtonState and the flags).
  const ButtonModel& Model() const { return m_; }
  // The button's own tooltip window, made the first time it turns hot.
  HWND TooltipWindow() const { return tooltip_hwnd_; }

  void InitProperties() override;
  void ReadProperties(const forms::PropertyBag& bag) override;
  void WriteProperties(forms::PropertyBag& bag) const override;
  void AmbientChanged(std::wstring_view name) override;
  void FormActivated(bool active) override;
  void SysColorChanged() override;
  std::wstring AccessKeys() const override;
  void AccessKeyPress(wchar_t key) override;

 protected:
  const wchar_t* ClassName() const override { return L"DELMO.tkbutton"; }
  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;
  void Created() override;

 private:
  // An assignment that shows: store, then repaint.
  template <class T, class V>
  void Store(T& field, const V& value) {
    field = value;
    Redraw();
  }

  // Mouse and keyboard (button_input.cpp).
  void OnMouseMove(LPARAM lp);
  void OnMouseDown(int button, int shift, float x, float y);
  void OnMouseUp(int button, int shift, float x, float y);
  void OnDoubleClick();
  void OnKeyDown(int key, int shift, bool repeat);
  void OnKeyUp(int key, int shift);
  void OnCaptureLost();
  void OnSetFocus();
  void OnKillFocus();
  void OnMouseLeave();
  void PerformClick();  // BM_CLICK
  bool FinishPress();   // Value of the mode, state 0, repaint, Click; false when the button died
  void UncheckSiblings();
  bool CursorOverButton(POINT screen) const;
  void SetState(int state);
  void ReleaseOwnCapture();
  void FocusNeighbour(bool previous);

  // Tooltip, drop-down menu and cursor (button_popup.cpp).
  void ShowToolTip();
  void RemakeToolTip();
  void DestroyToolTip();
  bool ShowDropDownMenu();  // false when the button died
  bool SetCursorShape();
  void LoadHandCursor();

  // Region, theme, back buffer (tkbutton.cpp).
  bool Render();  // the back buffer only
  void ApplyButtonRegion();
  void RefreshTheme();
  void SetUp();  // after the properties were read or initialised
  void Resize();
  void Paint();
  void UpdateAccessKey();
  void RemakeFont();

  ButtonModel m_;

  // Properties kept outside the model (the painters never read them).
  bool hand_pointer_ = false;
  int mouse_pointer_ = 0;
  forms::PictureRef mouse_icon_;
  std::wstring tooltip_title_;
  std::wstring tooltip_;
  OleColor tooltip_back_ = kOleInfoBackground;
  long tooltip_icon_ = 0;
  long tooltip_type_ = 0;

  // Run-time fields.
  HCURSOR hand_cursor_{};
  HWND tooltip_hwnd_{};
  forms::Menu* popup_menu_ = nullptr;
  UINT default_item_ = 0;
  long menu_align_ = 0;
  UINT menu_flags_ = 0;
  bool menu_showing_ = false;
  bool menu_open_ = false;
  int last_button_ = 0;
  int last_shift_ = 0;
  float last_x_ = 0;
  float last_y_ = 0;
  bool releasing_capture_ = false;
  // A left press that began on the button and is still ours: losing the focus or the capture
  // voids it, and a release then clicks nothing.
  bool left_press_live_ = false;

  HFONT font_{};
  BackBuffer buffer_;
};

}  // namespace delmo::controls
