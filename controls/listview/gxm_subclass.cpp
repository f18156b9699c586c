/*
 * Lets client objects watch chosen messages of windows, using comctl32's subclass chain. Subclass
 * creates a record per window and hands it to the hook as reference data; AddMessage then fills
 * its before and after tables, which the hook procedure consults around the next procedure. A
 * client may unsubclass its window from inside a callback, so a record is freed only when no call
 * of its procedure is left on the stack. Misuse is reported through the log and a message box, not
 * thrown.
 */
#include "controls/listview/gxm_subclass.h"

#include <commctrl.h>

#include <algorithm>
#include <cwchar>

#include "forms/app.h"
#include "forms/prompts.h"


namespace delmo::controls {

// windows_ holds these as plain pointers. Whoever sets released deletes the record if depth is 0;
// otherwise the outermost running SubclassProc does.
struct GXMSubclass::Record {
  HWND hwnd = nullptr;
  GXISubclass* client = nullptr;
  Table before, after;
  LONG_PTR user = 0;
  int depth = 0;         // calls of this record's procedure now on the stack
  bool released = false; // UnSubclass ran; freed when depth returns to 0
  bool hooked = true;    // false once comctl32 dropped the hook at WM_NCDESTROY
};

namespace {

void CallClient(GXMSubclass::Record* r, bool before, bool& handled, LRESULT& ret, HWND h, UINT m,
                WPARAM w, LPARAM l) {
  if (!r->client) return;
  try {
    r->client->WndProc(before, handled, ret, h, m, w, l, r->user);
  } catch (...) {
    // A client's failure must not cross the window procedure: go on as if it had returned.
  }
}

LRESULT CALLBACK SubclassProc(HWND h, UINT m, WPARAM w, LPARAM l, UINT_PTR, DWORD_PTR ref) {
  auto* r = reinterpret_cast<GXMSubclass::Record*>(ref);
  // Raised before any client code runs, so an UnSubclass from inside cannot free r under this
  // frame.
  ++r->depth;
  LRESULT ret = 0;
  bool handled = false;
  if (!r->released && r->before.has(m)) CallClient(r, true, handled, ret, h, m, w, l);
  if (!handled) {
    ret = DefSubclassProc(h, m, w, l);
    // Checked again because the client or a nested message may have released the record meanwhile.
    if (!r->released && r->after.has(m)) {
      bool ignored = false;
      CallClient(r, false, ignored, ret, h, m, w, l);
    }
  }
  // From now on UnSubclass must not remove the hook, and Subclass may replace this entry if the
  // handle value is reused.
  if (m == WM_NCDESTROY) r->hooked = false;
  // r must not be touched after this line.
  if (--r->depth == 0 && r->released) delete r;
  return ret;
}

// comctl32 tells hooks apart by procedure and id, so using the engine's address lets several
// engines hook one window.
UINT_PTR HookId(const GXMSubclass* engine) { return reinterpret_cast<UINT_PTR>(engine); }

std::wstring HexUpper(UINT value) {
  wchar_t buf[16];
  std::swprintf(buf, 16, L"%X", value);
  return buf;
}

}  // namespace

// A negative count means all messages. Zero marks a deleted slot, so message 0 matches only in
// that mode.
bool GXMSubclass::Table::has(UINT uMsg) const {
  if (count < 0) return true;
  for (int32_t i = 0; i < count; ++i) {
    if (entries[static_cast<size_t>(i)] == uMsg && uMsg != 0) return true;
  }
  return false;
}

GXMSubclass::~GXMSubclass() { Terminate(); }

bool GXMSubclass::Subclass(HWND lHwnd, GXISubclass* oCallback, LONG_PTR lParamUser, bool) {
  static const std::wstring kRoutine = L"GXMSubclass";
  if (!IsWindow(lHwnd)) {
    ReportError(kRoutine, L"Invalid window handle");
    return false;
  }
  DWORD pid = 0;
  GetWindowThreadProcessId(lHwnd, &pid);
  if (pid != GetCurrentProcessId()) {
    ReportError(kRoutine, L"Window handle belongs to another process");
    return false;
  }
  started_ = true;
  auto it = std::find_if(windows_.begin(), windows_.end(),
                         [&](const auto& e) { return e.first == lHwnd; });
  if (it != windows_.end()) {
    if (it->second->hooked) {
      ReportError(kRoutine, L"Window handle is already subclassed");
      return false;
    }
    // A destroyed window's handle came back for a new window: the old entry is dead.
    Record* dead = it->second;
    windows_.erase(it);
    // If a call for the old window is still running, that call frees the record.
    dead->released = true;
    if (dead->depth == 0) delete dead;
  }
  auto* rec = new Record;
  rec->hwnd = lHwnd;
  rec->client = oCallback;
  rec->user = lParamUser;
  if (!SetWindowSubclass(lHwnd, SubclassProc, HookId(this), reinterpret_cast<DWORD_PTR>(rec))) {
    const DWORD err = GetLastError();
    delete rec;
    ReportError(kRoutine, L"SetWindowLong failed, error #" + std::to_wstring(err));
    return false;
  }
  // Recorded only once the hook stands, so windows_ never lists a window whose hooking failed.
  windows_.emplace_back(lHwnd, rec);
  return true;
}

// Reports a failed lookup itself, so callers just return on nullptr.
GXMSubclass::Record* GXMSubclass::MapHandle(HWND lHwnd) {
  if (!started_) {
    ReportError(L"MapHandle", L"Subclassing hasn't been started");
    return nullptr;
  }
  for (auto& [h, rec] : windows_) {
    if (h == lHwnd) return rec;
  }
  ReportError(L"MapHandle", L"Window handle isn't subclassed");
  return nullptr;
}

void GXMSubclass::AddMsg(UINT uMsg, Table& table) {
  if (uMsg == kAllMessages) {
    table.count = -1;
    return;
  }
  if (table.count >= Table::kCapacity) {
    ReportError(L"AddMsg", L"Message table overflow. Max message entries exceeded.");
    return;
  }
  for (int32_t i = 0; i < table.count; ++i) {
    UINT& slot = table.entries[static_cast<size_t>(i)];
    // Reuses a slot that DelMsg cleared before the table grows.
    if (slot == 0) {
      slot = uMsg;
      return;
    }
    if (slot == uMsg) return;
  }
  // Adding a single message to an all-messages table starts a list afresh: count goes from -1 to 1
  // and only that message matches.
  const int32_t next = table.count < 0 ? 0 : table.count;
  table.entries[static_cast<size_t>(next)] = uMsg;
  table.count = next + 1;
}

void GXMSubclass::DelMsg(UINT uMsg, Table& table) {
  if (uMsg == kAllMessages) {
    table.count = 0;
    return;
  }
  for (int32_t i = 0; i < table.count; ++i) {
    UINT& slot = table.entries[static_cast<size_t>(i)];
    if (slot == uMsg) {
      // The slot is cleared in place and count stays, so the entries behind it remain within reach
      // of the scans.
      slot = 0;
      return;
    }
  }
  ReportError(L"DelMsg", L"Message &H" + HexUpper(uMsg) + L" not found in table");
}

void GXMSubclass::AddMessage(HWND lHwnd, UINT uMsg, int eWhen) {
  Record* rec = MapHandle(lHwnd);
  if (!rec) return;
  // eWhen is a set of bits; a message can go into both tables in one call.
  if (eWhen & kBefore) AddMsg(uMsg, rec->before);
  if (eWhen & kAfter) AddMsg(uMsg, rec->after);
}

void GXMSubclass::DeleteMessage(HWND lHwnd, UINT uMsg, int eWhen) {
  Record* rec = MapHandle(lHwnd);
  if (!rec) return;
  if (eWhen & kBefore) DelMsg(uMsg, rec->before);
  if (eWhen & kAfter) DelMsg(uMsg, rec->after);
}

// Lets a client run the rest of the chain itself, for instance before it sets bHandled. Returns 0
// when that isn't possible.
LRESULT GXMSubclass::CallOldWndProc(HWND lHwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  Record* rec = MapHandle(lHwnd);
  // comctl32 knows the next procedure only while one of our calls for the window runs.
  if (!rec || rec->depth == 0 || !rec->hooked) return 0;
  return DefSubclassProc(lHwnd, uMsg, wParam, lParam);
}

void GXMSubclass::UnSubclass(HWND lHwnd) {
  if (!started_) {
    ReportError(L"UnSubclass", L"Window handle isn't subclassed");
    return;
  }
  Record* rec = MapHandle(lHwnd);
  if (!rec) return;
  // Set first, so calls already on the stack skip the client from here on and the last one frees
  // the record.
  rec->released = true;
  DelMsg(kAllMessages, rec->before);
  DelMsg(kAllMessages, rec->after);
  // MapHandle has just found rec in windows_, so the search cannot fail.
  windows_.erase(std::find_if(windows_.begin(), windows_.end(),
                              [&](const auto& e) { return e.second == rec; }));
  if (rec->hooked) {
    RemoveWindowSubclass(lHwnd, SubclassProc, HookId(this));
    rec->hooked = false;
  }
  if (rec->depth == 0) delete rec;
}

void GXMSubclass::Terminate() {
  while (!windows_.empty()) UnSubclass(windows_.back().first);
  // Cleared only after the loop: UnSubclass returns without erasing when started_ is false, and
  // the loop would never end.
  started_ = false;
}

LONG_PTR GXMSubclass::p_ParamUser(HWND lHwnd) {
  Record* rec = MapHandle(lHwnd);
  return rec ? rec->user : 0;
}

// The client sees the new value at its next callback, since CallClient passes the field by
// reference.
void GXMSubclass::p_ParamUser(HWND lHwnd, LONG_PTR value) {
  if (Record* rec = MapHandle(lHwnd)) rec->user = value;
}

void GXMSubclass::ReportError(const std::wstring& sRoutine, const std::wstring& sMessage) {
  ReportSubclassError(L"GXMSubclass", sRoutine, sMessage);
}

void ReportSubclassError(const std::wstring& sClass, const std::wstring& sRoutine,
                         const std::wstring& sMessage) {
  // Gives "GXMSubclass.MapHandle", for example, used in both the log entry and the box title.
  const std::wstring where = sClass + L"." + sRoutine;
  forms::App::LogEvent(where + L": " + sMessage, EVENTLOG_ERROR_TYPE);
  forms::prompts().MsgBox(nullptr, sMessage + L".", MB_OK | MB_ICONEXCLAMATION,
                          L"Error in " + where);
}

}  // namespace delmo::controls
