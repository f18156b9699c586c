#pragma once

#include <windows.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace delmo::forms {

// Base of every window the forms layer wraps. Positions and sizes are pixels in the parent's
// client area. The object owns its window (destroyed with the object) and must live as long.
class Control {
 public:
  Control() = default;
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;
  virtual ~Control();

  HWND hwnd{};

  void SetVisible(bool visible);
  bool Visible() const;
  // Virtual so that a control which draws its own disabled look (tkbutton) follows one path,
  // whatever the reference it is reached through.
  virtual void SetEnabled(bool enabled);
  virtual bool Enabled() const;
  void Move(int left, int top, int width, int height);
  void Refresh();  // repaints now, children included
  void SetFocus();

  // The object of a window made by this layer, or nullptr.
  static Control* FromHwnd(HWND h);

  // A message the control's parent received about the control (WM_COMMAND, WM_NOTIFY,
  // WM_CTLCOLOR*); nothing means "not handled". Forms and containers route these here.
  virtual std::optional<LRESULT> OnReflected(UINT msg, WPARAM wp, LPARAM lp);

  // Access keys (lower case) that Alt+key on the form sends to AccessKeyPress.
  virtual std::wstring AccessKeys() const { return {}; }
  virtual void AccessKeyPress(wchar_t /*key*/) {}

 protected:
  // Creates a child window of a system class (or ours) and links it to this object.
  bool CreateChild(HWND parent, const wchar_t* window_class, std::wstring_view text, DWORD style,
                   DWORD ex_style, int left, int top, int width, int height);
  void Attach(HWND h);  // links h to this object
  void Detach();        // unlinks hwnd, which stays
};

// The default background of forms and labels.
COLORREF ButtonFace();

// Reflection helper for routing: sends a child's WM_COMMAND / WM_NOTIFY / WM_CTLCOLOR* to the
// child's object. Containers call it first, then pass what stays unhandled to their parent.
std::optional<LRESULT> RouteToChild(UINT msg, WPARAM wp, LPARAM lp);
bool IsReflectedMessage(UINT msg);

// A solid brush made on first use and remade when its colour changes.
class SolidBrush {
 public:
  explicit SolidBrush(COLORREF c) : color_(c) {}
  SolidBrush(const SolidBrush&) = delete;
  SolidBrush& operator=(const SolidBrush&) = delete;
  ~SolidBrush();
  COLORREF color() const { return color_; }
  void set(COLORREF c);
  HBRUSH get();

 private:
  COLORREF color_;
  HBRUSH brush_{};
};

// A caption of our own class: setting it only stores the text and invalidates, so a scan that
// writes a label per file costs no drawing; the text is painted at the next pump.
class Label : public Control {
 public:
  // align: SS_LEFT, SS_CENTER or SS_RIGHT.
  bool Create(HWND parent, int left, int top, int width, int height, std::wstring_view caption = {},
              DWORD align = SS_LEFT);
  void SetCaption(std::wstring_view caption);  // Change fires when the text differs
  const std::wstring& Caption() const { return caption_; }
  void SetForeColor(COLORREF c);
  COLORREF ForeColor() const { return fore_; }
  void SetBackColor(COLORREF c);
  COLORREF BackColor() const { return back_.color(); }
  std::function<void()> Change;
  std::function<void()> Click;

 private:
  static LRESULT CALLBACK Proc(HWND, UINT, WPARAM, LPARAM);
  void Paint(HDC dc);
  std::wstring caption_;
  UINT format_ = DT_LEFT;
  COLORREF fore_ = GetSysColor(COLOR_BTNTEXT);
  SolidBrush back_{ButtonFace()};
  HFONT font_{};
};

// A three-state check box: 0 unchecked, 1 checked, 2 grayed. Click fires only when the value
// changes, whether the user or the code changed it.
class CheckBox : public Control {
 public:
  bool Create(HWND parent, int left, int top, int width, int height, std::wstring_view caption,
              int value = 0);
  int Value() const { return value_; }
  void SetValue(int value);  // values outside 0..2 are ignored
  void SetCaption(std::wstring_view caption);
  void SetForeColor(COLORREF c);
  void SetBackColor(COLORREF c);
  std::function<void()> Click;
  std::optional<LRESULT> OnReflected(UINT msg, WPARAM wp, LPARAM lp) override;
  std::wstring AccessKeys() const override;
  void AccessKeyPress(wchar_t key) override;

 private:
  void UserToggle();
  int value_ = 0;
  COLORREF fore_ = GetSysColor(COLOR_BTNTEXT);
  SolidBrush back_{ButtonFace()};
};

class TextBox : public Control {
 public:
  bool Create(HWND parent, int left, int top, int width, int height, bool multi_line = false,
              bool read_only = false);
  std::wstring Text() const;
  void SetText(std::wstring_view text);
  std::wstring SelText() const;
  void SetSelText(std::wstring_view text);  // replaces the selection (inserts at the caret)
  void SetSel(int start, int length);
  std::function<void()> Change;
  std::optional<LRESULT> OnReflected(UINT msg, WPARAM wp, LPARAM lp) override;
};

class ListBox : public Control {
 public:
  bool Create(HWND parent, int left, int top, int width, int height);
  void AddItem(std::wstring_view text);
  void RemoveItem(int index);
  void Clear();
  int ListCount() const;
  int ListIndex() const;  // -1: none selected
  void SetListIndex(int index);
  std::wstring List(int index) const;  // "" outside the list
  std::function<void()> Click;
  std::optional<LRESULT> OnReflected(UINT msg, WPARAM wp, LPARAM lp) override;
};

// A container: a captioned group frame (Frame) or a plain surface with an optional picture
// (PictureBox). Both pass their children's WM_COMMAND, WM_NOTIFY and WM_CTLCOLOR* to their
// own parent, so the form sees every control it holds.
class Container : public Control {
 public:
  void SetBackColor(COLORREF c);
  COLORREF BackColor() const { return back_; }

 protected:
  bool CreateContainer(HWND parent, int left, int top, int width, int height, std::wstring_view caption,
                       bool framed);
  virtual void Paint(HDC dc, const RECT& client);
  COLORREF back_ = ButtonFace();
  bool framed_ = false;

 private:
  static LRESULT CALLBACK Proc(HWND, UINT, WPARAM, LPARAM);
};

class Frame : public Container {
 public:
  bool Create(HWND parent, int left, int top, int width, int height, std::wstring_view caption = {});
  void SetCaption(std::wstring_view caption);
};

class PictureBox : public Container {
 public:
  bool Create(HWND parent, int left, int top, int width, int height);
  void SetPicture(HBITMAP picture);  // not owned; drawn at the top left
  std::function<void()> Click;

 protected:
  void Paint(HDC dc, const RECT& client) override;

 private:
  HBITMAP picture_{};
  friend class Container;
};

// Tabs over pages: each tab shows its own controls and hides the others'.
class TabStrip : public Control {
 public:
  bool Create(HWND parent, int left, int top, int width, int height);
  void AddTab(std::wstring_view caption, std::vector<Control*> page);
  int SelectedIndex() const;
  void Select(int index);  // shows that page; Click fires when the tab changes
  std::function<void()> Click;
  std::optional<LRESULT> OnReflected(UINT msg, WPARAM wp, LPARAM lp) override;

 private:
  void ShowPage(int index);
  std::vector<std::vector<Control*>> pages_;
};

// Ticks on this thread's message loop while enabled. A Tick does not run inside itself.
class Timer {
 public:
  Timer() = default;
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;
  ~Timer();
  void SetInterval(UINT ms);  // 0 stops it, as in the old runtime
  UINT Interval() const { return interval_; }
  void SetEnabled(bool enabled);
  bool Enabled() const { return enabled_; }
  std::function<void()> Tick;

 private:
  void Apply();
  static HWND Window();  // message-only window that receives every timer's WM_TIMER
  static LRESULT CALLBACK Proc(HWND, UINT, WPARAM, LPARAM);
  UINT interval_ = 0;
  bool enabled_ = false;
  bool running_ = false;
};

// A popup menu. Item ids are unique in the process; a form's WM_COMMAND with a menu id runs
// the item's handler (Menu::Dispatch).
class Menu {
 public:
  Menu();
  Menu(const Menu&) = delete;
  Menu& operator=(const Menu&) = delete;
  ~Menu();
  HMENU handle() const { return menu_; }

  UINT Add(std::wstring_view caption, std::function<void()> handler, Menu* sub = nullptr);
  void AddSeparator();
  void SetChecked(UINT id, bool checked);
  void SetItemEnabled(UINT id, bool enabled);

  // Shows the menu at the cursor for owner (foreground first) and runs the chosen handler.
  void Popup(HWND owner);

  // Runs the handler of a menu id; false when no menu owns it.
  static bool Dispatch(UINT id);

  // Test seam: replaces TrackPopupMenuEx; returns the chosen id or 0. nullptr restores it.
  using PopupSeam = std::function<UINT(HMENU menu, HWND owner)>;
  static void SetPopupSeam(PopupSeam seam);

 private:
  HMENU menu_{};
  std::vector<UINT> ids_;
};

}  // namespace delmo::forms
