// Answers of the owner-data list's display-info requests (LVN_GETDISPINFOW/A): texts, icons,
// the check-box state image and the ghost mark, read from the model through the row map.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <cstdint>
#include <functional>
#include <string>

#include "controls/listview/core/list_model.h"

namespace delmo::controls {

// The control's properties that shape an answer.
struct DisplaySettings {
  bool checkBoxes = false;
  bool enabled = true;
  bool subItemImages = false;
  int32_t viewMode = 1;  // 0 icon, 1 report, 2 small icon, 3 list
  int32_t itemIndent = 0;
};

// ListMode 1: the host's eHIndirect(data row, column, mask, text, image). Its handler must not
// change the row count or yield.
using IndirectRequest = std::function<void(int32_t row, int32_t subItem, uint32_t mask,
                                           std::wstring& text, int32_t& image)>;

struct DisplaySource {
  const ListModel& model;
  DisplaySettings settings;
  const IndirectRequest* indirect = nullptr;  // not copied: asked once per visible cell
};

// Bounded copies: nothing is written for a null buffer or a capacity <= 0; otherwise the text
// is cut to fit with its NUL (never inside a surrogate pair or a double-byte character).
void CopyTextBounded(const std::wstring& text, wchar_t* buffer, int capacity);
void CopyTextBounded(const std::wstring& text, char* buffer, int capacity, UINT codePage);

void HandleGetDispInfoW(NMLVDISPINFOW& info, const DisplaySource& source);
// The same for the ANSI form; texts are converted to codePage (the system's by default).
void HandleGetDispInfoA(NMLVDISPINFOA& info, const DisplaySource& source, UINT codePage = CP_ACP);

}  // namespace delmo::controls
