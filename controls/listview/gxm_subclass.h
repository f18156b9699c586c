#pragma once

#include <windows.h>

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "controls/listview/gxi_subclass.h"

namespace delmo::controls {

// Lets an object see chosen messages of windows of its own thread before and/or after their
// own procedure. Built on comctl32's window subclassing: one hook per engine and window
// (engines on one window chain, latest first), two message tables per window, and a record
// that outlives an UnSubclass issued from inside one of its own calls until the outermost
// call has returned. Every failure is reported (event log and message box) and ends the
// operation with no change; nothing is thrown.
class GXMSubclass {
 public:
  static constexpr UINT kAllMessages = static_cast<UINT>(-1);
  // eWhen bits of AddMessage and DeleteMessage.
  static constexpr int kBefore = 1;
  static constexpr int kAfter = 2;

  GXMSubclass() = default;
  ~GXMSubclass();
  GXMSubclass(const GXMSubclass&) = delete;
  GXMSubclass& operator=(const GXMSubclass&) = delete;

  // bIdeSafety is accepted for callers' sake; there is no development-environment state.
  bool Subclass(HWND lHwnd, GXISubclass* oCallback, LONG_PTR lParamUser = 0,
                bool bIdeSafety = false);
  void AddMessage(HWND lHwnd, UINT uMsg, int eWhen = kBefore);
  void DeleteMessage(HWND lHwnd, UINT uMsg, int eWhen = kBefore);
  // The window's previous procedure; only meaningful inside a client call for that window.
  LRESULT CallOldWndProc(HWND lHwnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
  void UnSubclass(HWND lHwnd);
  // Unsubclasses every window, last first, and returns the engine to its first state.
  void Terminate();

  LONG_PTR p_ParamUser(HWND lHwnd);
  void p_ParamUser(HWND lHwnd, LONG_PTR value);

  // One message table: count 0 none, -1 every message, 1..32 entries (0 = freed slot).
  struct Table {
    static constexpr int kCapacity = 32;
    int32_t count = 0;
    std::array<UINT, kCapacity> entries{};
    bool has(UINT uMsg) const;
  };
  struct Record;

 private:
  Record* MapHandle(HWND lHwnd);
  void AddMsg(UINT uMsg, Table& table);
  void DelMsg(UINT uMsg, Table& table);
  static void ReportError(const std::wstring& sRoutine, const std::wstring& sMessage);

  bool started_ = false;                            // the window map exists
  std::vector<std::pair<HWND, Record*>> windows_;  // in subclassing order
};

// How the subclassing classes report a failure: the line "<class>.<routine>: <message>" in
// the program's event log, and a message box "<message>." with the exclamation icon and OK,
// titled "Error in <class>.<routine>".
void ReportSubclassError(const std::wstring& sClass, const std::wstring& sRoutine,
                         const std::wstring& sMessage);

}  // namespace delmo::controls
