// clsXPHeader: paints a list's header with the visual style's "Header" class into a
// transparent "Static" cover over it; clsXPStyle: the themed part, text, icon and edge
// drawing it uses.
#pragma once

#include <windows.h>
#include <commctrl.h>
#include <uxtheme.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "controls/listview/gxi_subclass.h"
#include "controls/listview/gxm_subclass.h"

namespace delmo::controls {

// OpenThemeData, replaceable so a test can answer "no theme".
using OpenThemeFn = std::function<HTHEME(HWND, const wchar_t*)>;
OpenThemeFn& ThemeOpener();

class clsXPStyle {
 public:
  HWND ParentHwnd = nullptr;
  HDC hdc = nullptr;
  std::wstring Class = L"Header";
  int32_t State = 1, Top = 0, Height = 0, Left = 0, Width = 0, PartID = 1;
  std::wstring Text;
  int32_t TextAlign = 0;
  int32_t IconIndex = -1;
  HIMAGELIST ImlHwnd = nullptr;

  static bool IsXPThemed() { return IsAppThemed() != FALSE; }
  std::wstring ThemeName();
  void DrawPart();
  bool UxDrawPart(bool bPaintParent = false);
  bool UxDrawIcon(int32_t lIndex = 0);
  bool UxDrawText(const std::wstring& sText, int32_t lOffset, DWORD eFlags, bool bFit = false);
  bool UxDrawEdge(UINT eEdge, UINT eFlags);
  const RECT& PartRect() const { return part_; }

 private:
  RECT part_{};
  std::wstring themeName_;
};

class clsXPHeader : public GXISubclass {
 public:
  clsXPHeader();
  ~clsXPHeader() { Cleanup(); }
  clsXPHeader(const clsXPHeader&) = delete;
  clsXPHeader& operator=(const clsXPHeader&) = delete;

  bool Active() const { return active_; }
  bool UseUnicode = false;  // stored; the wide forms are always used
  int32_t ColumnIcon(int32_t lColumn) const;
  int32_t ColumnWidth(int32_t lColumn) const;
  bool InitImlHeader();
  // False (the new cover destroyed, nothing subclassed) when no "Header" theme opens.
  bool Attach(HWND hList, HWND hParent);
  void Reset() { Cleanup(); }
  HWND Cover() const { return hCover_; }
  int32_t PaintState() const { return paintState_; }
  int32_t HotItem() const { return hotItem_; }
  // Paints every item into dc (the cover's DC in use): state for the hot item, 1 for others.
  void PaintHeader(HDC dc, int32_t state, int32_t hot);

  void WndProc(bool bBefore, bool& bHandled, LRESULT& lReturn, HWND lHwnd, UINT uMsg,
               WPARAM wParam, LPARAM lParam, LONG_PTR& lParamUser) override;

 private:
  int32_t ColumnCount() const;
  int32_t ColumnAlign(int32_t i) const;
  std::wstring ColumnText(int32_t i) const;
  int32_t HitTestCursor() const;
  void PositionCoverWindow();
  void ShowCoverWindow(bool show);
  void Cleanup();

  HWND hList_ = nullptr, hHeader_ = nullptr, hParent_ = nullptr, hCover_ = nullptr;
  HIMAGELIST hImlHeader_ = nullptr;
  std::unique_ptr<GXMSubclass> subclass_;
  clsXPStyle style_;
  bool subclassed_ = false, active_ = false, inPaint_ = false, buttonDown_ = false;
  int32_t paintState_ = 0, hotItem_ = -1;
};

}  // namespace delmo::controls
